/*
 * Checks a detail page's update timer, the merging of text-live batches into the table, and the
 * parsing of a match's begin time. The timer cases move time on with advance() and read the effect
 * from the head view's status text. The merge case swaps in its own table and data source over the
 * page's list, so it can tell a recorded row insertion from a reload. In each step the list is
 * changed first and mergeLiveTextBatch() is told afterwards.
 */
#include "comments/CommentTool.h"
#include "match/LiveTextElement.h"
#include "match/QVHeadNBALiveView.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableViewDataSource.h"

#include <algorithm>
#include "platform/foundation/Timer.h"
#include "platform/foundation/date/DateFormat.h"
#include "tests/match/DetailPageFixture.h"

namespace {

using detailtest::DetailPageTest;

// Section 1 of the text-live table holds one row per entry of the list.
class TextLiveRows : public ui::TableViewDataSource {
public:
    // Keeps a reference, not a copy, so the page that owns the list has to outlive this source.
    // Changes to the list show at the table's next row count.
    explicit TextLiveRows(const LiveTextElementList& list) : list_(list) {}
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override {
        return section == 1 ? static_cast<long>(list_.size()) : 0;
    }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "row");
    }

private:
    const LiveTextElementList& list_;
};

std::shared_ptr<LiveTextElement> liveTextEntry(int home, int visit) {
    return BaseObject::create<LiveTextElement>(fnd::Json{{"home_score", home}, {"visit_score", visit}});
}

TEST_F(DetailPageTest, TheUpdateTimerTicksByPageKind) {
    // The version matters only for text-live pages: 1 s with version 2 and 10 s with version 1.
    // Other pages tick every 30 s under both.
    struct Case {
        bool textLive;
        long long version;
        double interval;
    } cases[] = {{false, 2, 30}, {true, 2, 1}, {true, 1, 10}, {false, 1, 30}};
    for (const auto& c : cases) {
        AppConfig::sharedManager().textLiveVersion = c.version;
        auto page = loadedPage(QVDetailViewController::kNews, "/zuqiu/2026-12-13/n1.htm");
        page->isTextLive = c.textLive;
        EXPECT_EQ(page->updateTimerInterval(), c.interval);
    }
}

TEST_F(DetailPageTest, TheFirstTickComesAtOnceAndTheHeadStartsWithTheMatch) {
    AppConfig::sharedManager().textLiveVersion = 1;
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    page->headNBALiveView = detailtest::builtHead(375);
    page->headNBALiveView->updateMidMatchStatusWithStr("未开始");
    // With ticks at 0, 30 and 60 s the match is 45 s away, 15 s away, then 15 s past its start, so
    // only the third may change the status.
    page->neiyeLivingBeginTime = fnd::Date(fnd::Date::now().secondsSince1970() + 45);
    page->startUpdateTimer();
    EXPECT_EQ(page->headNBALiveView->midSubOfContent(), "未开始");
    qvtest::advance(30);
    EXPECT_EQ(page->headNBALiveView->midSubOfContent(), "未开始");  // 15 s to go
    qvtest::advance(30);
    EXPECT_EQ(page->headNBALiveView->midSubOfContent(), "开始比赛");

    // Put back by hand, and no time passes before the check, so only the tick made by the restart
    // itself can change it again.
    page->headNBALiveView->updateMidMatchStatusWithStr("未开始");
    page->startUpdateTimer();  // restarting ticks at once
    EXPECT_EQ(page->headNBALiveView->midSubOfContent(), "开始比赛");
    page->stopUpdateTimer();
    EXPECT_FALSE(page->updateTimer);
    page->stopUpdateTimer();  // safe when stopped
}

TEST_F(DetailPageTest, AReleasedPageLeavesNoTimerRunning) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    page->startUpdateTimer();
    const std::weak_ptr<fnd::Timer> timer = page->updateTimer;
    const std::weak_ptr<QVDetailViewController> weakPage = page;
    page.reset();
    EXPECT_TRUE(weakPage.expired());
    // One second past a 30 s interval, so a timer that survived the page would have fired. A freed
    // timer and one that is merely invalid both count as stopped.
    qvtest::advance(31);
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
}

TEST_F(DetailPageTest, TextLiveBatchesReloadOrInsertRowsOnTop) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    page->isTextLive = true;
    page->currentOpention = 4096;
    page->headNBALiveView = detailtest::builtHead();
    auto table = PullTableView::create({0, 0, 320, 400});
    page->scrollVArr = {table};
    auto& list = page->commentTool->commentLiveTextNBA;
    const auto rows = std::make_shared<TextLiveRows>(list);
    table->setDataSource(rows);

    // Newest first: the head takes its score from the first entry, 2 to 1, not from the last. The
    // announced count equals the list's size, which makes this a reload and leaves no update
    // record.
    list = {liveTextEntry(2, 1), liveTextEntry(0, 1)};
    page->mergeLiveTextBatch(2, true);  // the whole list: a reload
    EXPECT_TRUE(table->updateRecords().empty());
    const auto score = page->headNBALiveView->midContent->text();
    EXPECT_TRUE(fnd::contains(score, "2") && fnd::contains(score, "1")) << score;

    // Two rows plus three announced match the five entries, so rows 0 to 2 are inserted in a
    // single update and the head moves on to the new first entry, 5 to 3.
    list.insert(list.begin(), {liveTextEntry(5, 3), liveTextEntry(4, 3), liveTextEntry(3, 3)});
    page->mergeLiveTextBatch(3, true);
    ASSERT_EQ(table->updateRecords().size(), 1u) << table->lastUpdateError();
    EXPECT_EQ(table->updateRecords().back().insertedRows,
              (std::vector<ui::IndexPath>{ui::IndexPath::forRow(0, 1), ui::IndexPath::forRow(1, 1), ui::IndexPath::forRow(2, 1)}));
    EXPECT_EQ(table->updateRecords().back().animation, ui::TableViewRowAnimation::Top);
    EXPECT_TRUE(fnd::contains(page->headNBALiveView->midContent->text(), "5"));

    list.push_back(liveTextEntry(0, 0));
    page->mergeLiveTextBatch(1, false);  // older entries: a reload
    page->mergeLiveTextBatch(0, true);   // nothing new: nothing changes
    EXPECT_EQ(table->updateRecords().size(), 1u);

    // A count of 0 changes nothing while entries exist, as just seen, but on an empty list it puts
    // up the no-data notice.
    list.clear();
    page->mergeLiveTextBatch(0, true);
    const auto notice = table->backgroundView() ? table->backgroundView()->subviews() : std::vector<std::shared_ptr<ui::View>>();
    const bool saysNoData = std::any_of(notice.begin(), notice.end(), [](const auto& view) {
        const auto label = std::dynamic_pointer_cast<ui::Label>(view);
        return label && label->text() == "暂无数据";
    });
    EXPECT_TRUE(saysNoData);
}

TEST_F(DetailPageTest, TheBeginDateFallsBackOnTheMatchFile) {
    struct Case {
        const char* text;
        const char* matchTime;
        std::optional<std::string> begin;
    } cases[] = {
        {"2026-12-13 19:30:00", "2026-12-13 20:00", "2026-12-13 19:30"},
        {"2026-12-13 :00", "2026-12-13 20:00", "2026-12-13 20:00"},
        {"x", "y", std::nullopt},
    };
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
        // Set before the call, which falls back on it. A complete text wins, 19:30 over the file's
        // 20:00; one without its hour gives way to 20:00; if neither can be read, the begin time
        // stays unset.
        page->neiyeContentAddResult = {{"match_time", c.matchTime}};
        page->neiyeLivingDateFormate(c.text);
        ASSERT_EQ(page->neiyeLivingBeginTime.has_value(), c.begin.has_value()) << c.text;
        if (c.begin) {
            EXPECT_EQ(fnd::formatDate(*page->neiyeLivingBeginTime, "yyyy-MM-dd HH:mm"), *c.begin);
        }
    }
}

}  // namespace
