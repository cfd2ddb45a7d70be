/*
 * Checks at which scroll offsets a pull-down header and a load-more footer report to their owner,
 * and which content inset remains afterwards. makeViews() builds a scroll view 480 points high and
 * ties both parts to the current owner; the tests then move the offset and pass the scroll and
 * release events on themselves. The owner counts the reports. Insets that are animated are read
 * after the manual clock has advanced half a second.
 */
#include "platform/ui/controls/Label.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/EGORefreshTableHeaderView.h"
#include "ui/LoadMoreTableFooterView.h"

#include <gtest/gtest.h>

namespace {

class RefreshEdgesOwner : public EGORefreshTableHeaderDelegate, public LoadMoreTableFooterDelegate {
public:
    int refreshes = 0;
    int loads = 0;
    void egoRefreshTableHeaderDidTriggerRefresh(EGORefreshTableHeaderView&) override { ++refreshes; }
    void loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView&) override { ++loads; }
};

// The header and footer as their owner drives them: the owner hands them the scroll events.
class RefreshEdgesTest : public ManualClockTest {
protected:
    // Uses the owner held at this moment, so a test that wants fresh counts must replace it first.
    // The header ends where the content starts. The footer starts at the content's end, but no
    // higher than the view's bottom edge: at 480 for 300 points of content, at 2000 for 2000.
    void makeViews(double contentHeight) {
        scroll = ui::ScrollView::create({0, 0, 320, 480});
        scroll->setContentSize({320, contentHeight});
        header = EGORefreshTableHeaderView::create({0, -480, 320, 480});
        header->delegate = owner;
        footer = LoadMoreTableFooterView::create({0, std::max(contentHeight, 480.0), 320, 480});
        footer->setDelegate(owner);
        footer->setState(refreshparts::kNormal);
    }
    // Drags the content to offset `y` and lets go there.
    template <class RefreshView>
    void releaseAt(RefreshView& view, double y) {
        scroll->beginDrag();
        scroll->setContentOffset({0, y});
        view.egoRefreshScrollViewDidScroll(*scroll);
        view.egoRefreshScrollViewDidEndDragging(*scroll);
    }

    std::shared_ptr<RefreshEdgesOwner> owner = std::make_shared<RefreshEdgesOwner>();
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<EGORefreshTableHeaderView> header;
    std::shared_ptr<LoadMoreTableFooterView> footer;
};

}  // namespace

TEST_F(RefreshEdgesTest, HeaderReleaseRefreshesFrom65PointsOn) {
    // The two limits differ: at -65 a release already refreshes while the state is still kNormal;
    // kPulling shows up at -66.
    const struct {
        double y;
        int stateBeforeRelease;
        int refreshes;
    } cases[] = {{-64, refreshparts::kNormal, 0}, {-65, refreshparts::kNormal, 1}, {-66, refreshparts::kPulling, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        owner = std::make_shared<RefreshEdgesOwner>();
        makeViews(2000);
        scroll->beginDrag();
        scroll->setContentOffset({0, c.y});
        header->egoRefreshScrollViewDidScroll(*scroll);
        EXPECT_EQ(header->state(), c.stateBeforeRelease);
        header->egoRefreshScrollViewDidEndDragging(*scroll);
        EXPECT_EQ(owner->refreshes, c.refreshes);
        advance(0.5);
        // A refresh holds 60 points open at the top; at -64 the inset goes back to 0.
        EXPECT_EQ(scroll->contentInset().top, c.refreshes ? 60 : 0);
        EXPECT_EQ(header->isLoading, c.refreshes == 1);
    }
}

TEST_F(RefreshEdgesTest, FooterWithoutAutoLoadingLoadsOnARelease65PointsOrMorePastTheEnd) {
    // 2000 points of content in a 480-point view: the end is at offset 1520.
    const struct {
        double y;
        int loads;
    } cases[] = {{1520, 0}, {1584, 0}, {1585, 1}, {1700, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        owner = std::make_shared<RefreshEdgesOwner>();
        makeViews(2000);
        // 1584 is 64 points past the end and loads nothing; 1585 is 65 past it and loads.
        releaseAt(*footer, c.y);
        EXPECT_EQ(owner->loads, c.loads);
        advance(0.5);
        EXPECT_EQ(scroll->contentInset().bottom, c.loads ? 60 : 0);
    }
}

TEST_F(RefreshEdgesTest, FooterAutoLoadsOnceWhenLessThan325PointsRemainOnLongContent) {
    makeViews(2000);
    footer->autoLoadingMore = true;
    // Offsets 0, 1120 and 1195: exactly 325 points remaining is still too many. The second loop
    // starts at 1196, where scrolling alone, without a release, sets off the load; its later
    // events find the footer loading and add no report.
    for (const double remaining : {1520.0, 400.0, 325.0}) {
        scroll->setContentOffset({0, 1520 - remaining});
        footer->egoRefreshScrollViewDidScroll(*scroll);
    }
    EXPECT_EQ(owner->loads, 0);
    for (const double remaining : {324.0, 200.0, 0.0}) {
        scroll->setContentOffset({0, 1520 - remaining});
        footer->egoRefreshScrollViewDidScroll(*scroll);
    }
    EXPECT_EQ(owner->loads, 1);
    EXPECT_TRUE(footer->isLoading);
    EXPECT_EQ(footer->state(), refreshparts::kLoading);
}

TEST_F(RefreshEdgesTest, ShortListLoadsWhenPushed65PointsUpAndKeepsTheGapAsInset) {
    makeViews(300);
    // With content shorter than the view, the push counts from offset 0, not from 300 - 480 =
    // -180.
    releaseAt(*footer, 64);
    EXPECT_EQ(owner->loads, 0);
    releaseAt(*footer, 65);
    EXPECT_EQ(owner->loads, 1);
    advance(0.5);
    // The empty 180 points below the content, plus the 60 that show the footer's caption.
    EXPECT_EQ(scroll->contentInset().bottom, 180 + 60);
}

TEST_F(RefreshEdgesTest, FinalFooterStateIgnoresScrollingAndKeepsItsCaption) {
    makeViews(2000);
    footer->noneMoreDataStatus();
    // 180 points past the end, an offset that does load from the normal state.
    releaseAt(*footer, 1700);
    EXPECT_EQ(owner->loads, 0);
    EXPECT_EQ(scroll->contentInset().bottom, 0);
    EXPECT_EQ(footer->statusLabel->text(), "没有更多的数据了~");
}
