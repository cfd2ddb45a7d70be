// The football statistics view on the manual clock against a loopback match-data host: the
// wait for the kick-off, the cycle of three files, the start and end marks, replies that come
// late or fail, and the view's height.

#include "core/AppConfig.h"
#include "platform/foundation/date/Date.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/table/TableView.h"
#include "stats/FootballItem.h"
#include "stats/FootballTongjiCell.h"
#include "stats/FootballTimeLineModule.h"
#include "stats/FootballTongjiModule.h"
#include "stats/FootballTongjiView.h"
#include "tests/stats/MatchDataServer.h"
#include "ui/QVLabel.h"
#include "ui/QVTableView.h"

#include <gtest/gtest.h>

namespace {

using statstest::kDay;
using statstest::MatchDataServer;

std::string tongjiPath(const std::string& file) { return std::string("/dc/matchs/data/") + kDay + "/" + file + "_61.htm"; }

// The code has no effect on the match itself; the tests on late replies use it to tell one reply
// from another.
std::string infoFile(int status, int code = 4) {
    return R"({"id":"61","code":)" + std::to_string(code) + R"(,"data":{"Team1":"江东流星","Team2":"松原铁卫","Team1Id":"101","Team2Id":"102","status":)" +
           std::to_string(status) + "}}";
}

// Team 102 comes first although 101 is the home team, so a view that trusted the file's order
// would show the shots on the wrong sides.
std::string statisticsFile(int code) {
    return R"({"id":61,"code":)" + std::to_string(code) +
           R"(,"data":{"102":{"total_scoring_att":"3"},"101":{"total_scoring_att":5}}})";
}

// Goals for the home team from minute 10 on. They carry no event code, which is how codes() tells
// them from the start and end marks.
std::string eventsFile(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        list += std::string(i ? "," : "") + R"({"time":")" + std::to_string(10 + i) +
                R"(","event_code_cn":"进球","sl_team_id":"101","Info":"进球"})";
    }
    return R"({"id":"61","code":1,"data":[)" + list + "]}";
}

// Gives each test a view set as the header of a page table 480 points high, with a server holding
// the three files of a live match. A test changes the files or the clock and then reads the
// reports and the records shown.
class FootballTongjiViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed text sizes keep heights independent of the fonts on the machine.
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        table = ui::TableView::create({0, 0, 320, 480});
        view = FootballTongjiView::create();
        table->setTableHeaderView(view);
        view->setMatchId(statstest::kMatchId);
        // Keeps every report in order, so tests can check both how many cycles ended and how each
        // one went.
        view->setTongjiState([this](bool loaded, const std::shared_ptr<ui::TableView>&) { flags.push_back(loaded); });
        server.setFile(tongjiPath("match_high_speed"), infoFile(2));
        server.setFile(tongjiPath("match_team_statics"), statisticsFile(0));
        server.setFile(tongjiPath("match_event"), eventsFile(2));
    }
    void TearDown() override {
        // The release test has already dropped its view, hence the check. Updates stop before the
        // wait, so that no new request follows the ones being waited for and none is open when the
        // server goes.
        if (view) view->timerUpdateStop();
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        gfx::TextMeasurer::install(nullptr);
    }
    void start(std::optional<fnd::Date> begin, const std::string& day = kDay) {
        // The start time has to be set first, because creating the content already decides between
        // reporting, waiting and fetching.
        view->setMatchBeginTime(begin);
        view->creatContentViewWithHostTeam("江东流星", "松原铁卫", day, {}, table);
    }
    // Here n is the total number of reports since flags was last empty, not the number of further
    // ones. Waiting for the loads as well lets replies still under way arrive before the checks.
    bool cyclesDone(std::size_t n) {
        return qvtest::runUntil([&] { return flags.size() >= n; }) && qvtest::waitForLoadsToEnd();
    }
    // Needs a timeline to be present, since both the record and its list are read without a check.
    // Marks show as "begin" and "end", fetched goals as empty texts.
    std::vector<std::string> codes() const {
        std::vector<std::string> all;
        for (const auto& item : *view->showItemTimeLine->infoDataList) all.push_back(item.infoEvent_code.value_or(""));
        return all;
    }

    MatchDataServer server;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<FootballTongjiView> view;
    std::vector<bool> flags;
};

TEST_F(FootballTongjiViewTest, WithoutDayOrStartItReportsOnceAndStops) {
    for (const auto& [day, begin] : {std::pair<std::string, std::optional<fnd::Date>>{"", fnd::Date::now()},
                                     std::pair<std::string, std::optional<fnd::Date>>{kDay, std::nullopt}}) {
        flags.clear();
        start(begin, day);
        // The report comes within the call itself; no clock step or wait lies between.
        EXPECT_EQ(flags, std::vector<bool>{false}) << day;
        EXPECT_FALSE(view->isUpdating());
        // Thirty seconds would hold three update steps of ten seconds, so a timer still running
        // would show here.
        qvtest::advance(30);
        EXPECT_EQ(flags.size(), 1u);
    }
    EXPECT_EQ(server.server.requestCount(), 0u);
}

TEST_F(FootballTongjiViewTest, BeforeTheKickOffItWaitsThenFetchesByItself) {
    // The kick-off is sixty seconds away, six steps of the ten-second timer.
    start(fnd::Date(fnd::Date::now().secondsSince1970() + 60));
    EXPECT_EQ(flags, std::vector<bool>{true});
    for (int tick = 0; tick < 5; ++tick) qvtest::advance(10);
    EXPECT_EQ(server.server.requestCount(), 0u);
    // One report on creation and one for each of the five steps, all without a request, because at
    // fifty seconds the match has not begun.
    EXPECT_EQ(flags.size(), 6u);
    qvtest::advance(10);  // past the start
    // The sixth step reaches the start and sets off the first real cycle, whose report is the
    // seventh.
    ASSERT_TRUE(cyclesDone(7));
    // Match info, statistics, events in turn.
    const auto asked = server.paths();
    // The count makes sure that a single cycle has run, so the order of the three paths below is
    // the order within it.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked, (std::vector<std::string>{tongjiPath("match_high_speed"), tongjiPath("match_team_statics"), tongjiPath("match_event")}));
    EXPECT_TRUE(view->isUpdating());
}

TEST_F(FootballTongjiViewTest, MarksGoOnlyIntoAFreshTimeline) {
    start(fnd::Date::now());
    ASSERT_TRUE(cyclesDone(1));
    // Status 2 means under way, so the list of two goals gets a start mark and no end mark.
    EXPECT_EQ(codes(), (std::vector<std::string>{"begin", "", ""}));
    // The statistics' home side goes left whatever the file's order.
    EXPECT_EQ(view->showItemTongji->infoHostID, 102);
    // The cell is asked from the data source directly, so it need not be on screen. Section 0
    // holds the timeline and section 1 the statistics.
    auto& rows = *view->tableV();
    const auto shots = std::dynamic_pointer_cast<FootballTongjiCell>(
        rows.dataSource()->tableViewCellForRowAtIndexPath(rows, ui::IndexPath::forRow(0, 1)));
    ASSERT_TRUE(shots);
    EXPECT_EQ(shots->cellLeftContent->text(), "5") << "the home team's shots";
    EXPECT_EQ(shots->cellRightContent->text(), "3");
    // A failed events request keeps the timeline and reports 0.
    server.setFile(tongjiPath("match_event"), "gone", 404);
    qvtest::advance(10);
    ASSERT_TRUE(cyclesDone(2));
    EXPECT_FALSE(flags.back());
    // Neither lost nor given a second start mark: marks are added only when a new list has
    // arrived.
    EXPECT_EQ(codes(), (std::vector<std::string>{"begin", "", ""}));
    // Ended: a fresh list gets both marks, once.
    server.setFile(tongjiPath("match_high_speed"), infoFile(3));
    server.setFile(tongjiPath("match_event"), eventsFile(3));
    qvtest::advance(10);
    ASSERT_TRUE(cyclesDone(3));
    EXPECT_TRUE(flags.back());
    EXPECT_EQ(codes(), (std::vector<std::string>{"begin", "", "", "", "end"}));
    // 40 x 5 rows + 960, more than the page table's 480, plus 20.
    EXPECT_DOUBLE_EQ(view->frame().size.height, 40 * 5 + 960 + 20);
    EXPECT_EQ(table->tableHeaderView(), view);
    // Three goals and two marks in the first section; the second always has its fifteen kinds of
    // statistics.
    EXPECT_EQ(view->tableV()->numberOfRowsInSection(0), 5);
    EXPECT_EQ(view->tableV()->numberOfRowsInSection(1), 15);
}

TEST_F(FootballTongjiViewTest, AnOlderReplyIsDroppedLikeAFailure) {
    // The first cycle's events reply is held back until the second cycle's has been taken.
    server.setFile(tongjiPath("match_event"), eventsFile(1), 200, 1.5);
    start(fnd::Date::now());
    // The file may be replaced only after the first request has reached the server; otherwise the
    // held reply would carry the new list and nothing would be out of date.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.count(tongjiPath("match_event")) == 1; }));
    server.setFile(tongjiPath("match_event"), eventsFile(4));
    qvtest::advance(10);
    ASSERT_TRUE(cyclesDone(2));
    // The newer cycle reports first with true, then the held reply arrives and its cycle reports
    // false.
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    // Four goals and a start mark. Had the older reply been taken, there would be two entries.
    EXPECT_EQ(codes().size(), 5u);  // the newer list, with its start mark
}

TEST_F(FootballTongjiViewTest, OlderMatchInfoAndStatisticsRepliesAreDropped) {
    // Each file's first reply is held back until the second cycle's has been taken.
    struct Case {
        std::string file;
        // Builds the reply with a given code. The held one gets 5 and the later one 6, so the code
        // in the view tells which was taken.
        std::function<std::string(int code)> reply;
        std::function<std::int64_t(const FootballTongjiView&)> shownCode;
    } cases[] = {
        {"match_high_speed", [](int code) { return infoFile(2, code); },
         [](const auto& shown) { return shown.showItemInfo ? shown.showItemInfo->infoCode : 0; }},
        {"match_team_statics", statisticsFile,
         [](const auto& shown) { return shown.showItemTongji ? shown.showItemTongji->infoCode : 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The view of the case before is stopped and replaced, so its timer sends no requests into
        // this case and the new view begins without records.
        view->timerUpdateStop();
        view = FootballTongjiView::create();
        table->setTableHeaderView(view);
        view->setMatchId(statstest::kMatchId);
        server.setFile(tongjiPath(c.file), c.reply(5), 200, 1.5);
        // The server keeps counting across cases, so the wait below compares with the count at
        // this point and not with 1.
        const std::size_t asked = server.count(tongjiPath(c.file));
        start(fnd::Date::now());
        ASSERT_TRUE(qvtest::runUntil([&] { return server.count(tongjiPath(c.file)) == asked + 1; }));
        server.setFile(tongjiPath(c.file), c.reply(6));
        qvtest::advance(10);
        // The newer reply has to be in place before the older one arrives, or the check at the end
        // would prove nothing.
        ASSERT_TRUE(qvtest::runUntil([&] { return c.shownCode(*view) == 6; }));
        ASSERT_TRUE(qvtest::waitForLoadsToEnd());
        qvtest::runUntil([] { return true; });
        // By now the held reply has come in as well, and the code would be 5 again if it had been
        // accepted.
        EXPECT_EQ(c.shownCode(*view), 6) << "the older reply came after and was dropped";
    }
}

TEST_F(FootballTongjiViewTest, WithoutAnyTimelineTheHeightFollowsThePageTable) {
    server.setFile(tongjiPath("match_event"), "gone", 404);
    start(fnd::Date::now());
    ASSERT_TRUE(cyclesDone(1));
    EXPECT_EQ(flags, std::vector<bool>{false});
    EXPECT_FALSE(view->showItemTimeLine);
    // Without a timeline there are no 40-point rows to add, and 960 is still more than the page
    // table's 480.
    EXPECT_DOUBLE_EQ(view->frame().size.height, 960 + 20);
    table->setFrame({0, 0, 320, 1200});
    // The height is worked out again from the page table's present frame: 1200 is now more than
    // 960 and takes its place.
    view->updateTableV();
    EXPECT_DOUBLE_EQ(view->frame().size.height, 1200 + 20);
}

TEST_F(FootballTongjiViewTest, AViewLeftMidCycleIsReleased) {
    // Half a second of delay keeps the statistics request open while the view is let go.
    server.setFile(tongjiPath("match_team_statics"), "{}", 200, 0.5);
    start(fnd::Date::now());
    ASSERT_TRUE(qvtest::runUntil([&] { return server.count(tongjiPath("match_team_statics")) == 1; }));
    // A weak pointer watches the view without keeping it alive.
    const std::weak_ptr<FootballTongjiView> gone = view;
    view->cleanBifen();
    view->timerUpdateStop();
    // The page table holds its header view, so it has to let go as well before the last reference
    // can disappear.
    table->setTableHeaderView(nullptr);
    view.reset();
    // The statistics reply is still due at this point, so neither the open request nor the timer
    // may own the view.
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // Events would have been the next step of the cycle; the late statistics reply must not carry
    // it on.
    EXPECT_EQ(server.count(tongjiPath("match_event")), 0u);
}

}  // namespace
