/*
 * Checks the geometry and behaviour of the topic rows and of the banner above a board's list.
 * Topics are built from the same JSON the server would send, and laidOutCell turns one into a cell
 * with its measured height. The tests then read frames, titles and thumbnails from that cell and
 * call its taps to see what its blocks receive. The fixed text measurer of the fixture makes the
 * heights exact numbers. Loading of thumbnails depends on the shared setting and the WiFi state,
 * which the thumbnail test sets itself.
 */
#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "forum/KRTBBSForumsUITableViewCell.h"
#include "forum/KRTBBSThreadsListBannerView.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "tests/forum/ForumTestSupport.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using forumtest::Json;

// Picture addresses count from p1, so the thumbnail test can watch the request for the first one.
KRTBBSTopicModel topicWith(int pictures, const std::string& lastpost = "1797127200") {
    Json images = Json::array();
    for (int index = 1; index <= pictures; ++index)
        images.push_back("http://img.qvcdn.quorvex.test/forum/small/p" + std::to_string(index) + ".png");
    return *fnd::modelFromJson<KRTBBSTopicModel>(forumtest::topic(5001, "十个汉字的主题标题呀", lastpost, images));
}

// The order matters: the name label gives way to the sticky button, so the button's visibility
// must be set before the layout pass.
std::shared_ptr<KRTBBSForumsUITableViewCell> laidOutCell(const KRTBBSTopicModel& topic, bool sticky = false) {
    auto cell = QVTableViewCell::create<KRTBBSForumsUITableViewCell>(ui::TableViewCellStyle::Default, "row");
    cell->setFrame({0, 0, 375, KRTBBSForumsUITableViewCell::heightRowWithModule(topic, 375)});
    cell->setModule(topic);
    cell->zhidingButton()->setHidden(!sticky);
    cell->layoutIfNeeded();
    return cell;
}

class ForumRowsTest : public forumtest::ForumTest {};

TEST_F(ForumRowsTest, TheBannerSizesItselfToItsWidthAndShowsTheFollowState) {
    // The picture keeps the ratio 320 : 50, so a width of 960 gives 150. The banner adds 37 below
    // it (50 + 37 = 87, 150 + 37 = 187) and replaces the height of 160 it was created with.
    for (const auto& [width, picture, height] : std::vector<std::tuple<double, double, double>>{{320, 50, 87}, {960, 150, 187}}) {
        const auto banner = KRTBBSThreadsListBannerView::create({0, 0, width, 160});
        banner->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(banner->bannerImageView->frame().size.height, picture);
        EXPECT_DOUBLE_EQ(banner->frame().size.height, height);
        EXPECT_DOUBLE_EQ(banner->bannerLogoImageView->frame().origin.y, picture - 30.5);
    }
    const auto banner = KRTBBSThreadsListBannerView::create({0, 0, 375, 160});
    std::shared_ptr<ui::Button> tapped;
    banner->clickFavoriteButtonBlock = [&tapped](const std::shared_ptr<ui::Button>& button) { tapped = button; };
    banner->bannerImageViewURL("", "全部主题", "", "篮球讨论区", true);
    EXPECT_EQ(banner->bannerFavoriteButton->currentTitle(), "已关注");
    // Of the two names passed in, the board's is shown, not the first one.
    EXPECT_EQ(banner->bannerNameLabel->text(), "篮球讨论区");
    banner->bannerImageViewURL("", "全部主题", "", "篮球讨论区", false);
    EXPECT_EQ(banner->bannerFavoriteButton->currentTitle(), "关注");
    accounttest::tap(banner->bannerFavoriteButton);
    EXPECT_EQ(tapped, banner->bannerFavoriteButton);
}

TEST_F(ForumRowsTest, TheRowHeightAddsThePictureRowsToTheMeasuredSubject) {
    // Ten CJK characters of 16 points on a line of 375 - 69 points: one line of 19.2.
    EXPECT_DOUBLE_EQ(KRTBBSForumsUITableViewCell::heightContentWithModule(topicWith(0), 375), 19.2);
    // 19.2 + 87 = 106.2, rounded up to 107. Without pictures nothing is added for them.
    EXPECT_EQ(KRTBBSForumsUITableViewCell::heightRowWithModule(topicWith(0), 375), std::ceil(19.2f + 87));
    // Four pictures at three a row need two rows. Each is (375 - 32) / 3 = 114.33 high, so the
    // area takes 228.67 + 16 = 244.67.
    const double pictures = 2 * (375 - 32) / 3.0 + 16;
    EXPECT_DOUBLE_EQ(KRTBBSForumsUITableViewCell::heightImageViewsWithModule(topicWith(4), 375), pictures);
    // 244.67 + 19.2 + 87 = 350.87, rounded up to 351.
    EXPECT_EQ(KRTBBSForumsUITableViewCell::heightRowWithModule(topicWith(4), 375),
              std::ceil(static_cast<float>(pictures + 19.2 + 87)));
}

TEST_F(ForumRowsTest, TheTimeIsTheLastRepliesRelativeToNow) {
    // Read once, so that all the cases count back from the same moment. The date case expects
    // 12-10 10:00 three days back, which requires the test clock to stand at 12-13 10:00.
    const long now = static_cast<long>(fnd::Clock::current().now());
    struct Case {
        std::string lastpost;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {std::to_string(now), "刚刚"},
        {std::to_string(now - 30 * 60), "30分钟前"},
        {std::to_string(now - 3 * 3600), "3小时前"},
        {std::to_string(now - 3 * 86400), "12-10 10:00"},
        {"", ""},  // no last reply: no time, not "刚刚"
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.lastpost);
        const auto cell = laidOutCell(topicWith(0, each.lastpost));
        EXPECT_EQ(cell->timeLabel()->text(), each.shown);
    }
}

TEST_F(ForumRowsTest, TheStickyRowsNameIsNarrowerAndTheCountsShow) {
    const auto plainRow = laidOutCell(topicWith(0));
    const auto sticky = laidOutCell(topicWith(0), true);
    // The same topic in both rows, so the 35 points come from the sticky button alone.
    EXPECT_DOUBLE_EQ(plainRow->nameLabel()->frame().size.width - sticky->nameLabel()->frame().size.width, 35);
    EXPECT_FALSE(sticky->zhidingButton()->isHidden());
    EXPECT_EQ(sticky->zhidingButton()->currentTitle(), "置顶");
    EXPECT_EQ(plainRow->nameLabel()->text(), "蓝湾老球迷");
    EXPECT_EQ(plainRow->supportButton()->currentTitle(), "12");
    EXPECT_EQ(plainRow->commentButton()->currentTitle(), "3");
}

TEST_F(ForumRowsTest, ThumbnailsLoadOnlyWithTheSettingOrWiFiAndReportTheirIndex) {
    // The answer is no picture on purpose; only whether it is requested matters.
    plain.route("GET", "/forum/small/p1.png", [](const auto&) { return qvtest::Reply::text("not a picture"); });
    setOnWiFi(false);
    SettingValues::shared().showImg = 0;
    const auto offline = laidOutCell(topicWith(4));
    ASSERT_EQ(offline->contentImageViews().size(), 4u);
    // Waits first, so that a request started late would still be counted by the check for zero.
    qvtest::waitForLoadsToEnd();
    EXPECT_EQ(requestsFor("/forum/small/p1.png"), 0u);
    const auto& second = offline->contentImageViews()[1];
    // Tags are the index counted from 0, so the second thumbnail has 1.
    EXPECT_EQ(second->tag(), 1);
    // The first column starts level with the name, and the next one follows after one thumbnail
    // width and a gap of 8.
    EXPECT_DOUBLE_EQ(second->frame().origin.x, offline->nameLabel()->frame().origin.x + second->frame().size.width + 8);
    // Index 3 is the first of the second row, 8 points below index 0.
    EXPECT_DOUBLE_EQ(offline->contentImageViews()[3].get()->frame().origin.y,
                     offline->contentImageViews()[0]->frame().maxY() + 8);
    std::shared_ptr<ui::ImageView> reported;
    std::size_t all = 0;
    offline->imgTapBlock = [&](const std::shared_ptr<ui::ImageView>& tapped, const auto& views) {
        reported = tapped;
        all = views.size();
    };
    offline->imgTap(second);
    EXPECT_EQ(reported, second);
    // The block gets all the views along with the tapped one, even though none of them has loaded
    // a picture.
    EXPECT_EQ(all, 4u);

    setOnWiFi(true);
    // The setting is still 0, so it is WiFi alone that allows this load.
    const auto wifi = laidOutCell(topicWith(1));
    EXPECT_TRUE(waitForRequests("/forum/small/p1.png", 1));
    qvtest::waitForPictureLoads();

    // Reuse must drop both the thumbnails and the topic, or a following topic without pictures
    // would show the old ones.
    wifi->prepareForReuse();
    EXPECT_TRUE(wifi->contentImageViews().empty());
    EXPECT_FALSE(wifi->module());
    wifi->setModule(topicWith(0));
    wifi->layoutIfNeeded();
    EXPECT_TRUE(wifi->contentImageViews().empty());
}

TEST_F(ForumRowsTest, AnUpVoteTapReportsTheButtonWithoutCounting) {
    const auto cell = laidOutCell(topicWith(0));
    std::shared_ptr<ui::Button> voted;
    cell->supportTouchBlock = [&voted](const std::shared_ptr<ui::Button>& button) { voted = button; };
    accounttest::tap(cell->supportButton());
    EXPECT_EQ(voted, cell->supportButton());
    // The cell only passes the tap on; the 12 from the topic stays until someone else changes it.
    EXPECT_EQ(cell->supportButton()->currentTitle(), "12");
}

}  // namespace
