// The polling of the basketball statistics on the manual clock against a loopback match-data
// host: change codes first, data files only for kinds whose code moved.

#include "core/AppConfig.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "stats/BifenItem.h"
#include "stats/BifenPlayerItem.h"
#include "stats/BifenView.h"
#include "tests/stats/BasketballFiles.h"
#include "tests/stats/MatchDataServer.h"

#include <gtest/gtest.h>

namespace {

using statstest::MatchDataServer;

// The order is that of the data array in serveAll(), which pairs the two by index; a kind added
// here needs its data at the same place there and a higher loop bound.
const char* const kKinds[] = {"bifen", "player", "score_team", "roster_oncourt", "score_rank", "stats_team"};

// Each test starts with a fresh server, table and view. bind() starts the polling,
// qvtest::advance(5) brings the next tick, and cyclesDone() waits for the view's report at the end
// of a cycle. The tests then judge the cycle by which paths the server was asked for and by the
// items the view holds.
class BifenViewCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
        table = ui::TableView::create({0, 0, 320, 480});
        view = BifenView::create({0, 0, 320, 0});
        table->setTableHeaderView(view);
        // Called as a cycle ends, so `reports` is the number of finished cycles. The lambda keeps
        // a plain `this`, which is why TearDown() waits for the loads before the fixture goes.
        view->setBifenState([this](bool loaded, const std::shared_ptr<ui::TableView>& shown) {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(shown, table);
            ++reports;
        });
    }
    void TearDown() override {
        // The view may already be gone: one test releases it itself. The timer stops before the
        // wait so that no new cycle starts during it.
        if (view) view->timerUpdateStop();
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        gfx::TextMeasurer::install(nullptr);
    }

    // Every kind's code (and data when the code is not 0).
    void serveAll(std::int64_t code) {
        const std::string data[] = {statstest::bifenData(),    statstest::playerData(),    statstest::scoreTeamData(),
                                    statstest::onCourtData(), statstest::scoreRankData(), statstest::statsTeamData()};
        for (std::size_t i = 0; i < 6; ++i) server.setKind(kKinds[i], code, data[i]);
    }
    // The id has to be set before the content is created, because that call starts the first
    // cycle. With `knownId` false the view must look its id up in the day file.
    void bind(bool knownId = true) {
        if (knownId) view->setMatchIDCurrent(statstest::kMatchId);
        view->creatContentVWithHost("海城飞鲨", "云岭雪豹", statstest::kDay, {}, table);
    }
    // Runs until `n` cycles have reported and nothing more is under way.
    bool cyclesDone(int n) { return qvtest::runUntil([&] { return reports >= n; }) && qvtest::waitForLoadsToEnd(); }
    // Counts from the start of the test, across cycles, and on the paths of the default match id.
    // A test that wants one cycle's share takes the difference.
    std::size_t dataRequests() const {
        std::size_t n = 0;
        for (const char* kind : kKinds) n += server.count(MatchDataServer::dataPath(kind));
        return n;
    }
    std::size_t codeRequests() const {
        std::size_t n = 0;
        for (const char* kind : kKinds) n += server.count(MatchDataServer::codePath(kind));
        return n;
    }
    // No background view and a background without a label both give an empty text, so "" means
    // that no message is shown.
    std::string backgroundMessage() const {
        const auto background = table->backgroundView();
        if (!background) return {};
        for (const auto& view : background->subviews()) {
            if (const auto label = std::dynamic_pointer_cast<ui::Label>(view)) return label->text();
        }
        return {};
    }

    // Declared first and therefore destroyed last, after the view and table that use it.
    MatchDataServer server;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<BifenView> view;
    int reports = 0;
};

TEST_F(BifenViewCycleTest, AllCodesZeroShowTheEmptyStateOnce) {
    serveAll(0);
    bind();
    ASSERT_TRUE(cyclesDone(1));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(codeRequests(), 6u);
    // A code of 0 is the same as holding nothing, so the six checks lead to no data file.
    EXPECT_EQ(dataRequests(), 0u);
    EXPECT_EQ(backgroundMessage(), "暂无数据");
    // The empty state does not end the polling.
    EXPECT_TRUE(view->isUpdating());
    // The next tick takes the message away and does not show it again.
    qvtest::advance(5);
    ASSERT_TRUE(cyclesDone(2));
    EXPECT_EQ(backgroundMessage(), "");
    EXPECT_EQ(server.count(MatchDataServer::dayPath()), 0u);  // the id was known
}

// Three cycles in a row: six codes and six files, then six codes and no file, then one moved code
// and one file. That makes 6, 6 and 7 data requests in total.
TEST_F(BifenViewCycleTest, CodesThatNeverMoveFetchNothingMore) {
    serveAll(3);
    bind();
    ASSERT_TRUE(cyclesDone(1));
    EXPECT_EQ(dataRequests(), 6u);
    ASSERT_TRUE(view->itemBifen && view->itemPlayer && view->itemOnCourt && view->itemScoreRank &&
                view->itemStateTeam && view->itemScoreTeam);
    // The six grids of the stack, one tag each.
    for (const long tag : {1000, 1001, 1002, 1003, 1004, 1005}) EXPECT_TRUE(view->viewWithTag(tag)) << tag;
    qvtest::advance(5);
    ASSERT_TRUE(cyclesDone(2));
    EXPECT_EQ(codeRequests(), 12u);
    EXPECT_EQ(dataRequests(), 6u);
    // Only the team comparison moves: only its file is fetched.
    server.setKind("stats_team", 4, statstest::statsTeamData());
    qvtest::advance(5);
    ASSERT_TRUE(cyclesDone(3));
    EXPECT_EQ(dataRequests(), 7u);
    EXPECT_EQ(server.count(MatchDataServer::dataPath("stats_team")), 2u);
    // The code is stored with the record, and the next check is compared with it; a stale code
    // here would fetch the file again on each tick.
    EXPECT_EQ(view->itemStateTeam->itemCode, 4);
    EXPECT_EQ(reports, 3);
}

TEST_F(BifenViewCycleTest, AFailedCodeCheckWithAHeldCodeFetchesTheDataAgain) {
    serveAll(3);
    bind();
    ASSERT_TRUE(cyclesDone(1));
    ASSERT_EQ(server.count(MatchDataServer::dataPath("bifen")), 1u);
    // The failed check counts as 0, which is not the 3 held: the score is fetched again.
    server.setFile(MatchDataServer::codePath("bifen"), "gone", 404);
    qvtest::advance(5);
    ASSERT_TRUE(cyclesDone(2));
    EXPECT_EQ(server.count(MatchDataServer::dataPath("bifen")), 2u);
    // Six from the first cycle and one from the second, as the other five codes are still the 3
    // held.
    EXPECT_EQ(dataRequests(), 7u) << "only the score's";
    EXPECT_TRUE(view->itemBifen);
}

TEST_F(BifenViewCycleTest, WhatFailsOrCannotBeUsedKeepsWhatIsHeld) {
    struct Case {
        const char* name;
        // Runs after serveAll(3), so it changes just what the case is about and leaves the other
        // kinds with code 3 and good data.
        std::function<void(MatchDataServer&)> serve;
        bool bifenHeld;
        bool playerHeld;
        // The empty state ran: it leaves an empty footer behind (its message goes with the
        // cycle's next step).
        bool emptyState;
        std::size_t dataRequests;
    };
    const Case cases[] = {
        {"a failed code request counts as 0: nothing held, nothing fetched",
         [](MatchDataServer& s) { s.setFile(MatchDataServer::codePath("bifen"), "gone", 404); }, false, true, false, 5},
        {"the box score before the score: drawn, no empty state",
         [](MatchDataServer& s) { s.setKind("bifen", 0, "{}"); }, false, true, false, 5},
        {"a data file without content: nothing held yet after it",
         [](MatchDataServer& s) { s.setKind("bifen", 5, "{}"); }, false, true, true, 6},
        {"a data file that is no JSON",
         [](MatchDataServer& s) { s.setFile(MatchDataServer::dataPath("bifen"), "<html>"); }, false, true, true, 6},
        {"neither score nor box score",
         [](MatchDataServer& s) {
             // Code 0 spares the score's data request, while the box score below keeps its code 3
             // and is still fetched, though its content is unusable. Hence five requests: the box
             // score and the four other kinds.
             s.setKind("bifen", 0, "{}");
             s.setFile(MatchDataServer::dataPath("player"), "[]");
         },
         false, false, true, 5},
    };
    for (const auto& c : cases) {
        // The framework has already run SetUp() once; running it again gives each case a new view
        // and table that hold nothing. The server stays the same.
        SetUp();
        // SetUp() does not reset the count, and cyclesDone(1) would be satisfied at once by the
        // previous case's report.
        reports = 0;
        serveAll(3);
        c.serve(server);
        // The server still counts the earlier cases' requests, so the case is measured as a
        // difference.
        const auto before = dataRequests();
        bind();
        ASSERT_TRUE(cyclesDone(1)) << c.name;
        EXPECT_EQ(dataRequests() - before, c.dataRequests) << c.name;
        EXPECT_EQ(view->itemBifen != nullptr, c.bifenHeld) << c.name;
        EXPECT_EQ(view->itemPlayer != nullptr, c.playerHeld) << c.name;
        // The host's box score grid stands exactly when its record is held.
        EXPECT_EQ(view->viewWithTag(1002) != nullptr, c.playerHeld) << c.name;
        EXPECT_EQ(table->tableFooterView() != nullptr, c.emptyState) << c.name;
        EXPECT_EQ(reports, 1) << c.name;
        // Otherwise this view's timer could poll the shared server during the next case and spoil
        // its counts.
        view->timerUpdateStop();
    }
}

TEST_F(BifenViewCycleTest, AnUnboundViewAsksNothing) {
    // Beginning the updates without creatContentVWithHost() has to leave the timer off.
    view->timerUpdateBegin();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(view->isUpdating());
    // It knows no table yet to show its empty state in.
    EXPECT_EQ(backgroundMessage(), "");
    EXPECT_FALSE(table->tableFooterView());
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // The total over all paths, so a request to an unexpected path would show too.
    EXPECT_EQ(server.server.requestCount(), 0u);
    EXPECT_EQ(reports, 0);
}

TEST_F(BifenViewCycleTest, StoppingMidCycleLetsTheCycleEnd) {
    serveAll(3);
    // The same code as before, but half a second late, so that the cycle is still under way when
    // the timer is stopped.
    server.setFile(MatchDataServer::codePath("score_team"), "3", 200, 0.5);
    bind();
    view->timerUpdateStop();
    EXPECT_FALSE(view->isUpdating());
    ASSERT_TRUE(cyclesDone(1));
    EXPECT_TRUE(view->itemStateTeam);  // the last kind of the cycle arrived
    // Four intervals of 5 seconds; a timer still running would have asked for the codes again.
    qvtest::advance(20);
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(server.count(MatchDataServer::codePath("bifen")), 1u);
}

TEST_F(BifenViewCycleTest, WithoutAnIdTheDayFileIsAskedAndTheIdKept) {
    serveAll(0);
    server.setFile(MatchDataServer::dayPath(), R"([{"team_a":"海城飞鲨","team_b":"云岭雪豹","id":"61"}])");
    bind(false);
    ASSERT_TRUE(cyclesDone(1));
    EXPECT_EQ(server.count(MatchDataServer::dayPath()), 1u);
    EXPECT_EQ(view->matchId(), "61");
    // The id found in the day file leads to the same paths as a known id, which are the ones
    // counted here.
    EXPECT_EQ(codeRequests(), 6u);
    qvtest::advance(5);
    ASSERT_TRUE(cyclesDone(2));
    // The second cycle uses the id kept from the first instead of asking for the day file again.
    EXPECT_EQ(server.count(MatchDataServer::dayPath()), 1u);
}

TEST_F(BifenViewCycleTest, WhenNoIdIsFoundEveryKindAsksAgainWithAnEmptyId) {
    serveAll(0);
    server.setFile(MatchDataServer::dayPath(), "[]");
    // The paths with an empty id need an answer as well; a 0 lets each kind end without a data
    // request.
    for (const char* kind : kKinds) server.setFile(MatchDataServer::codePath(kind, ""), "0");
    bind(false);
    ASSERT_TRUE(cyclesDone(1));
    // A failed search is not remembered within the cycle: each of the six kinds searches the day
    // file once.
    EXPECT_EQ(server.count(MatchDataServer::dayPath()), 6u);
    EXPECT_EQ(server.count(MatchDataServer::codePath("bifen", "")), 1u);
    // The empty id used for the requests is not stored, so a later search stays possible.
    EXPECT_EQ(view->matchIDCurrent, std::nullopt);
}

TEST_F(BifenViewCycleTest, AnOlderReplyNeverReplacesANewerOne) {
    serveAll(3);
    // The first tick's box score comes late; by then the second tick has stored a newer one.
    server.setKind("player", 5, statstest::playerData());
    // Comes after setKind(), which serves the same path without the delay. The two seconds are
    // what lets the second tick overtake this reply.
    server.setFile(MatchDataServer::dataPath("player"),
                   R"({"id":"old","code":5,"data":)" + statstest::playerData() + "}", 200, 2.0);
    bind();
    // The request must have reached the server before the file is replaced below, or the first
    // tick would get the newer record and nothing would be late.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.count(MatchDataServer::dataPath("player")) == 1; }));
    server.setKind("player", 6, statstest::playerData(2));
    qvtest::advance(5);
    ASSERT_TRUE(cyclesDone(2));
    EXPECT_EQ(reports, 2);  // both cycles ended
    ASSERT_TRUE(view->itemPlayer);
    // By now the late record with code 5 has arrived as well, since cyclesDone() waits for the
    // loads to end. Arriving last does not make it the current one.
    EXPECT_EQ(view->itemPlayer->itemCode, 6);
    EXPECT_EQ(view->itemPlayer->itemPlayerInfoListHost.size(), 4u);
}

TEST_F(BifenViewCycleTest, AReplyAfterTheViewWentIsDropped) {
    serveAll(3);
    server.setFile(MatchDataServer::dataPath("bifen"), R"({"id":"1","code":3,"data":)" + statstest::bifenData() + "}",
                   200, 0.5);
    bind();
    // Waits until the score's reply is pending, so that the view goes in the middle of a load.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.count(MatchDataServer::dataPath("bifen")) == 1; }));
    const std::weak_ptr<BifenView> weakView = view;
    view->timerUpdateStop();
    // The table holds its header view too; both references must go before the view can.
    table->setTableHeaderView(nullptr);
    view.reset();
    // Neither the timer nor the pending load may keep the view alive.
    EXPECT_TRUE(weakView.expired());
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(reports, 0);
    // The kinds are asked one after another, so the cycle ends where the view went, before the box
    // score's code.
    EXPECT_EQ(server.count(MatchDataServer::codePath("player")), 0u);
}

}  // namespace
