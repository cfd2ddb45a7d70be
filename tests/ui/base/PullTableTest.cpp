/*
 * Checks PullTableView, a table with a refresh header and a load-more footer that stays its own
 * delegate through an interceptor while the owner still gets its events. Owner is data source,
 * table delegate and pull delegate in one and counts what reaches it. pullTo() plays the finger,
 * and advance() lets bounces and inset animations finish. Refreshing and loading stay on until a
 * test turns them off, as the owner does nothing but count.
 */
#include "core/Common.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/text/StringTable.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableViewDataSource.h"
#include "platform/ui/theme/ThemeManager.h"
#include "tests/support/TestEnvironment.h"
#include "ui/PullTableView.h"
#include "ui/QVTableViewCell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class Owner : public ui::TableViewDataSource, public ui::TableViewDelegate, public PullTableViewDelegate {
public:
    long rows = 3;
    int refreshes = 0, loads = 0, scrolls = 0;
    std::vector<long> selected;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return rows; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                      const ui::IndexPath& path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Default, "row");
        // Rows count from 0 and captions from 1, so row 0 reads "第 1 场".
        cell->textLabel()->setText("第 " + std::to_string(path.row + 1) + " 场");
        return cell;
    }
    using ui::TableViewDelegate::responds;
    using ui::TableViewDataSource::responds;
    // Claims row selection as the one table event handled; the interceptor test relies on the
    // refusal of the rest. The using-declarations above are needed because overriding one
    // responds() would hide the inherited overloads.
    bool responds(ui::TableViewDelegate::Op op) const override {
        return op == ui::TableViewDelegate::Op::TableViewDidSelectRowAtIndexPath;
    }
    bool responds(ui::ScrollViewDelegate::Op op) const override {
        return op == ui::ScrollViewDelegate::Op::ScrollViewDidScroll;
    }
    void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
        selected.push_back(path.row);
    }
    void pullTableViewDidTriggerRefresh(PullTableView&) override { ++refreshes; }
    void pullTableViewDidTriggerLoadMore(PullTableView&) override { ++loads; }
};

class PullTableTest : public ManualClockTest {
protected:
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<PullTableView> table = PullTableView::create({0, 0, 320, 480});
    // All three roles are assigned before reloadData(), so the first load already finds its rows
    // and its delegates.
    void SetUp() override {
        table->setDataSource(owner);
        table->setDelegate(owner);
        table->setPullDelegate(owner);
        window->addSubview(table);
        window->makeKeyAndVisible();
        table->reloadData();
        window->layoutIfNeeded();
    }
    // Drags the content down until its offset is `y` (the finger moves twice as far past the edge).
    void pullTo(double y) {
        table->beginDrag();
        table->dragTo({0, 0});
        // Past the edge the content follows at half the finger's distance. For y = -66 the finger
        // goes 20, 40 and so on to 120 and ends at 132, which leaves the offset at -66. `y` has to
        // be negative.
        for (double f = 20; f < -2 * y; f += 20) table->dragTo({0, f});
        table->dragTo({0, -2 * y});
        // Read before the release, since endDrag() starts the bounce and may change the inset.
        lastPull = table->contentOffset().y;
        table->endDrag();
    }
    double lastPull = 0;
};

}  // namespace

TEST_F(PullTableTest, ReleasingBeyondTheThresholdRefreshesOnce) {
    pullTo(-64);
    EXPECT_DOUBLE_EQ(lastPull, -64);
    EXPECT_EQ(owner->refreshes, 0);
    EXPECT_FALSE(table->pullTableIsRefreshing());
    // Lets the bounce end, so that the second pull starts from rest. The two pulls, 64 and 66, lie
    // on either side of the threshold.
    advance(1);

    pullTo(-66);
    EXPECT_EQ(owner->refreshes, 1);
    EXPECT_TRUE(table->currentTableViewisRefresh());
    EXPECT_EQ(table->refreshView->statusLabel->text(), "正在刷新");
    // The inset goes to 60 on release, and the bounce back rests on it: the header stays in sight.
    EXPECT_EQ(table->contentInset().top, 60);
    advance(1);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -60);
    table->setPullTableIsRefreshing(true);  // already on: nothing more
    EXPECT_EQ(owner->refreshes, 1);
    // The date is set before the refresh ends, so the caption is already right when the header
    // closes.
    table->setPullLastRefreshDate(Common::getNowDate());
    table->setPullTableIsRefreshing(false);
    advance(0.3);
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->refreshView->statusLabel->text(), "下拉刷新");
    EXPECT_EQ(table->refreshView->lastUpdatedLabel->text(), "上次刷新:刚刚");
    EXPECT_GT(owner->scrolls, 0);  // the owner still gets every scroll event
}

TEST_F(PullTableTest, HeldAsABaseTypeTheTableKeepsItsInterception) {
    const auto other = std::make_shared<Owner>();
    const std::shared_ptr<ui::ScrollView> asScroll = table;
    // Called through the base type, the setter must still reach the table's own version: the
    // interceptor stays installed as delegate, and the argument becomes its receiver. Without
    // that, the pull handling would be cut off.
    asScroll->setDelegate(other);
    EXPECT_EQ(table->tableDelegate(), table->delegateInterceptor);
    EXPECT_EQ(asScroll->delegate(), table->delegateInterceptor);
    EXPECT_EQ(table->delegateInterceptor->receiver(), other);

    const std::shared_ptr<ui::TableView> asTable = table;
    asTable->setDelegate(owner);
    EXPECT_EQ(table->tableDelegate(), table->delegateInterceptor);
    EXPECT_EQ(table->delegateInterceptor->receiver(), owner);
    pullTo(-66);
    EXPECT_EQ(owner->refreshes, 1);
    EXPECT_GT(owner->scrolls, 0);
    EXPECT_EQ(other->scrolls, 0);
    // The refresh started by the pull is ended and its animation waited for, so that the load
    // below is tested on an idle table.
    table->setPullTableIsRefreshing(false);
    advance(1);

    table->addLoadMoreViewAndAutoLoadMore(true, true);
    const int loads = owner->loads;
    // Reloading through the base type must reach the table's version too; with content this short,
    // the automatic footer then asks for one more load.
    asTable->reloadData();
    EXPECT_EQ(owner->loads, loads + 1);
}

TEST_F(PullTableTest, LastRefreshCaptionByAge) {
    // Each pair lies at the edge of a unit. Division rounds down, so 3599 seconds are 59 minutes
    // and 3600 are 1 hour. An age of -30, a date in the future, counts as just now.
    const std::vector<std::pair<double, std::string>> cases = {
        {59, "上次刷新:刚刚"},       {60, "上次刷新:1分钟前"},  {3599, "上次刷新:59分钟前"},
        {3600, "上次刷新:1小时前"}, {86400, "上次刷新:1天前"}, {-30, "上次刷新:刚刚"}};
    for (const auto& [age, caption] : cases) {
        table->setPullLastRefreshDate(Common::getNowDate().adding(-age));
        EXPECT_EQ(table->refreshView->lastUpdatedLabel->text(), caption) << age;
    }
}

TEST_F(PullTableTest, CaptionsComeFromTheStringTable) {
    // A resource folder like the bundled one, with its own caption table.
    const auto bundled = std::filesystem::path(std::getenv("QUORVEX_RESOURCES"));
    const auto folder = qvtest::appHome() / "translated-resources";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(bundled)) {
        // The caption table is left out of the links, because writing to it through a link would
        // overwrite the bundled file.
        if (entry.path().filename() != "PullTableViewLan.strings")
            std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
    }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before anything reads it.
    std::ofstream(folder / "PullTableViewLan.strings") << "\"下拉刷新\" = \"Pull down\";\n"
                                                           "\"上次刷新:%ld分钟前\" = \"%ld min ago\";\n";
    setenv("QUORVEX_RESOURCES", folder.c_str(), 1);
    // Drops the strings already loaded, so that the next lookup reads the new folder.
    fnd::StringTable::resetForTesting();
    table->setPullLastRefreshDate(Common::getNowDate().adding(-120));
    // Switching the refresh on and off makes the header set its resting caption again, this time
    // from the new table.
    table->setPullTableIsRefreshing(true);
    table->setPullTableIsRefreshing(false);
    advance(0.3);
    EXPECT_EQ(table->refreshView->statusLabel->text(), "Pull down");
    // 120 seconds make 2 minutes. The lookup uses the key with its %ld still in place, and the
    // number is filled in afterwards.
    EXPECT_EQ(table->refreshView->lastUpdatedLabel->text(), "2 min ago");
    table->setPullTableIsLoadingMore(true);
    EXPECT_EQ(table->loadMoreView->statusLabel->text(), "正在加载") << "a key without an entry shows itself";
    // The variable is process-wide, so it goes back to the bundled folder, whose path was copied
    // before the change.
    setenv("QUORVEX_RESOURCES", bundled.c_str(), 1);
}

TEST_F(PullTableTest, InterceptorAnswersForBothAndForwardsRowTaps) {
    const auto& interceptor = table->delegateInterceptor;
    using TOp = ui::TableViewDelegate::Op;
    using SOp = ui::ScrollViewDelegate::Op;
    // The answer is yes if either the table or its owner handles an event, and no if neither does.
    EXPECT_TRUE(interceptor->responds(SOp::ScrollViewWillBeginDragging));  // the table itself
    EXPECT_TRUE(interceptor->responds(SOp::ScrollViewDidScroll));          // both
    EXPECT_TRUE(interceptor->responds(TOp::TableViewDidSelectRowAtIndexPath));  // the owner
    EXPECT_FALSE(interceptor->responds(TOp::TableViewHeightForRowAtIndexPath));
    EXPECT_FALSE(interceptor->responds(SOp::ScrollViewDidEndDecelerating));
    // When both handle an event, the table comes first, which lets it do its own work before the
    // owner hears of it. The cast picks the base whose address is compared, as the table has
    // several.
    EXPECT_EQ(interceptor->forwardingTargetForSelector(SOp::ScrollViewDidScroll).get(),
              static_cast<ui::TableViewDelegate*>(table.get()));
    // Rows are 44 high, so 44 + 22 is the middle of the second row, index 1.
    window->tap({100, 44 + 22});
    EXPECT_EQ(owner->selected, std::vector<long>{1});
}

TEST_F(PullTableTest, FooterSitsUnderTheRowsOrAtTheBottomEdge) {
    // Three rows end at 132, above the bottom edge, so the footer waits at 480. A hundred rows end
    // at 100 x 44 = 4400, and the footer follows them.
    EXPECT_EQ(table->loadMoreView->frame().origin.y, 480);
    owner->rows = 100;
    table->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(table->loadMoreView->frame().origin.y, 4400);
}

TEST_F(PullTableTest, AutomaticFooterLoadsAtOnceOnShortContentAndFinalStateLoadsNothing) {
    // The first flag makes loading automatic and the second says whether more data exists. The
    // rows don't fill the table, so the reload alone starts a load without any scrolling.
    table->addLoadMoreViewAndAutoLoadMore(true, true);
    table->reloadData();
    EXPECT_EQ(owner->loads, 1);
    EXPECT_TRUE(table->pullTableIsLoadingMore());
    table->setPullTableIsLoadingMore(false);
    advance(0.3);
    table->setPullTableIsLoadingMore(false);
    const int loads = owner->loads;

    // With no more data, neither a long drag past the end nor a reload may raise the count taken
    // just before.
    table->addLoadMoreViewAndAutoLoadMore(false, false);
    EXPECT_FALSE(table->canLoadMoewData());
    EXPECT_EQ(table->loadMoreView->statusLabel->text(), "没有更多的数据了~");
    table->beginDrag();
    table->dragTo({0, -300});
    table->endDrag();
    table->reloadData();
    EXPECT_EQ(owner->loads, loads);
    // Saying that more data exists lifts the final state, so the footer can show its loading
    // caption again.
    table->addLoadMoreViewAndAutoLoadMore(false, true);
    table->setPullTableIsLoadingMore(true);
    EXPECT_EQ(table->loadMoreView->statusLabel->text(), "正在加载");
}

TEST_F(PullTableTest, RendersInDayAndNight) {
    // 12 rows of 44 make 528, more than the height of 480, so the rows fill the picture.
    owner->rows = 12;
    table->reloadData();
    table->setPullTableIsRefreshing(true);
    // The pictures are taken after the inset animation, with the open header in place. The checks
    // cover the writing of the files, not their contents.
    advance(0.5);
    window->layoutIfNeeded();
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "pull-day.png"));
    ui::ThemeManager::sharedManager().setCurrentTheme(ui::kThemeNight);
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "pull-night.png"));
}
