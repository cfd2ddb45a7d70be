/*
 * Exercises ZRankingTool and ZRankingRequest with real HTTP exchanges against the fixture's
 * server. The tool first loads the menu, then one ranking chosen by an index path whose section is
 * the league and whose row is the ranking, and finally answers row queries from what it holds. A
 * ranking can only be requested after the menu has arrived, so those tests begin with `serveMenu`
 * and `loadMenu`. Results come through callbacks, which the tests wait for with `runUntil`.
 */
#include "core/Common.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/table/IndexPath.h"
#include "stats/RankDataClass.h"
#include "stats/ZDataRankModule.h"
#include "stats/ZRankLeagueInfo.h"
#include "stats/ZRankModuleNBA.h"
#include "stats/ZRankingElement.h"
#include "stats/ZRankingRequest.h"
#include "stats/ZRankingTool.h"
#include "tests/stats/RankingServerTest.h"
#include "ui/QVViewController.h"

#include <gtest/gtest.h>

namespace {

using qvtest::Reply;
using rankingtest::league;

// Two rows lie under `data`, and the second has only an order, so a count of 2 shows that sparse
// rows are kept.
const fnd::Json kRows = {{"data", {{"title", "得分榜"}, {"list", {{{"order", 1}, {"name", "李明"}}, {{"order", 2}}}}}}};

class RankingTool : public RankingServerTest {
protected:
    // The football league's file is served with the same good rows, so its failure later on comes
    // from the league and not from a missing file. The grid file has no route because it must
    // never be requested.
    void serveMenu() {
        serveJson("/json/paihang/",
                  {{"important", "1"},
                   {"league",
                    {league("cBa联赛", "/p/cba.html",
                            {{"积分榜", "list", "/r/cba-table.json"}, {"数据", "grid", "/r/cba-grid.json"}}),
                     league("银河超级联赛", "/p/yh.html", {{"积分榜", "table list", "/r/yh-table.json"}})}}});
        serveJson("/r/cba-table.json", kRows);
        serveJson("/r/yh-table.json", kRows);
    }

    // The callback writes to these locals by reference, so the function waits for the answer
    // before returning. A false result means a refused reply or a timeout, and the timeout is also
    // reported by the expectation.
    bool loadMenu() {
        bool answered = false;
        bool success = false;
        tool->requstInitOverAllRankingWithFeedBackBlock([&](bool ok) {
            answered = true;
            success = ok;
        });
        EXPECT_TRUE(qvtest::runUntil([&] { return answered; }));
        return success;
    }

    std::shared_ptr<ZRankingTool> tool = std::make_shared<ZRankingTool>();
};

TEST_F(RankingTool, MenuObjectIsStoredAndOtherRepliesKeepTheHeldMenu) {
    serveMenu();
    ASSERT_TRUE(loadMenu());
    ASSERT_TRUE(tool->rankingData);
    EXPECT_EQ(tool->rankingData->itemImportant, 1);
    EXPECT_EQ(tool->rankingData->itemAllNames, (std::vector<std::string>{"cBa联赛", "银河超级联赛"}));
    const auto held = tool->rankingData;
    // The last reply has the shape of a proper menu but status 404, so a check of the body alone
    // would not be enough to reject it.
    for (const auto& reply : {Reply::json("[1,2]"), Reply::text("<html>"), Reply::text("gone", 500),
                              Reply::json(R"({"important":0,"league":[]})", 404)}) {
        server.route("GET", "/json/paihang/", [reply](const auto&) { return reply; });
        EXPECT_FALSE(loadMenu()) << reply.body;
        // This compares pointers: a failed load must leave the very same menu object in place, not
        // an equal copy.
        EXPECT_EQ(tool->rankingData, held);
    }
}

TEST_F(RankingTool, TwoMenuRequestsInFlightAreBothAnswered) {
    server.route("GET", "/json/paihang/", [](const auto&) {
        Reply reply = Reply::json(R"({"league":[]})");
        // The delay keeps the first request open while the second one starts.
        reply.delaySeconds = 0.2;
        return reply;
    });
    int answers = 0;
    // A success adds 1 and a failure 100, so a total of 2 is reached only by two successes.
    // Waiting for the loads to end before the final check would also expose a third answer.
    tool->requstInitOverAllRankingWithFeedBackBlock([&](bool ok) { answers += ok ? 1 : 100; });
    tool->requstInitOverAllRankingWithFeedBackBlock([&](bool ok) { answers += ok ? 1 : 100; });
    ASSERT_TRUE(qvtest::runUntil([&] { return answers >= 2; }));
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(answers, 2);
}

TEST_F(RankingTool, ElementLoadsOnlyListRankingsOfBasketballLeaguesUnderTheOverlay) {
    serveMenu();
    ASSERT_TRUE(loadMenu());
    auto screen = ui::ViewController::create<QVViewController>();
    const auto navigation = ui::NavigationController::create(screen);
    navigation->view();

    // `requested` stands for two effects that go together here: a request reaching the server and
    // the overlay being shown. The football case shows that a request can be made and still give
    // no rows, and that the model "table list" is accepted for loading where "grid" is not.
    const struct {
        ui::IndexPath path;
        bool requested;
        bool success;
        std::size_t rows;
    } cases[] = {
        {{0, 0}, true, true, 2},    // list model, league "cBa联赛": rows
        {{0, 1}, false, false, 0},  // grid model: never requested
        {{0, 5}, false, false, 0},  // no such ranking
        {{4, 0}, false, false, 0},  // no such league
        {{1, 0}, true, false, 0},   // football league: nothing
    };
    for (const auto& item : cases) {
        const auto before = server.requestCount();
        // The optional separates no answer yet from an answer of false, which also has to arrive
        // for paths that cause no request.
        std::optional<bool> result;
        bool overlayWhileLoading = false;
        tool->requestEachElementContentIndex(item.path, screen, [&](bool ok) { result = ok; });
        // This is read before `runUntil` processes the reply, because the overlay is gone again
        // once loading is over.
        overlayWhileLoading = Common::isWaitingAnimating(screen);
        ASSERT_TRUE(qvtest::runUntil([&] { return result.has_value(); })) << item.path.description();
        EXPECT_EQ(*result, item.success) << item.path.description();
        EXPECT_EQ(server.requestCount() > before, item.requested) << item.path.description();
        EXPECT_EQ(overlayWhileLoading, item.requested) << item.path.description();
        EXPECT_EQ(tool->tableviewNumOfRowsInLevel1Num(item.path.section, item.path.row, 0),
                  static_cast<std::int64_t>(item.rows))
            << item.path.description();
        // Time has to pass before the overlay is expected to be gone, so it isn't checked right
        // after the answer.
        qvtest::advance(1);
        EXPECT_FALSE(Common::isWaitingAnimating(screen)) << item.path.description();
    }
    // The later failures on other paths have left the rows of the first ranking in place. Index 1
    // is the row with order 2, and index 2 lies beyond the two rows.
    const auto row = tool->tableviewCurrentShowAtIndexPath({0, 1}, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->order, fnd::Json(2));
    EXPECT_FALSE(tool->tableviewCurrentShowAtIndexPath({0, 2}, 0));
    EXPECT_FALSE(tool->tableviewCurrentShowAtIndexPath({1, 0}, 0));
}

TEST_F(RankingTool, AFailedReloadClearsTheEarlierData) {
    serveMenu();
    ASSERT_TRUE(loadMenu());
    auto screen = ui::ViewController::create<QVViewController>();
    const auto navigation = ui::NavigationController::create(screen);
    std::optional<bool> result;
    tool->requestEachElementContentIndex({0, 0}, screen, [&](bool ok) { result = ok; });
    ASSERT_TRUE(qvtest::runUntil([&] { return result.has_value(); }));
    EXPECT_EQ(tool->tableviewNumOfRowsInLevel1Num(0, 0, 0), 2);
    // An error page with the rows' shape is still a failure.
    server.route("GET", "/r/cba-table.json", [](const auto&) { return Reply::json(kRows.dump(), 404); });
    // Without the reset, the wait below would end at once on the answer of the first load.
    result.reset();
    tool->requestEachElementContentIndex({0, 0}, screen, [&](bool ok) { result = ok; });
    ASSERT_TRUE(qvtest::runUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    // The first load left two rows, so 0 shows that the failure removed them instead of leaving
    // old data on display.
    EXPECT_EQ(tool->tableviewNumOfRowsInLevel1Num(0, 0, 0), 0);
}

TEST_F(RankingTool, RankingRequestAnswersOnceForEveryReply) {
    // The element is built by hand with a league name and an address, so no menu has to be loaded
    // first.
    auto item = std::make_shared<ZRankingElement>();
    item->infoLeagueName = "CBA";
    item->infoUrl = rankingtest::mainHost("/r/one.json");
    // A row object or a list of rows gives a record, with the stray 3 skipped. A root array or
    // text that isn't JSON gives a null record.
    const struct {
        Reply reply;
        bool record;
        std::size_t rows;
    } cases[] = {
        {Reply::json(R"({"data":{"list":{"order":1}}})"), true, 1},
        {Reply::json(R"({"data":{"list":[{"order":1},3,{"order":2}]}})"), true, 2},
        {Reply::json("[1]"), false, 0},
        {Reply::text("not json"), false, 0},
    };
    for (const auto& item_case : cases) {
        server.route("GET", "/r/one.json", [reply = item_case.reply](const auto&) { return reply; });
        int calls = 0;
        std::shared_ptr<ZRankModuleNBA> answer;
        ZRankingRequest::requestRankingDataWithItem(item, [&](std::shared_ptr<ZRankModuleNBA> module) {
            ++calls;
            answer = std::move(module);
        });
        ASSERT_TRUE(qvtest::runUntil([&] { return calls > 0; }));
        // The wait above ends at the first call, so the remaining loads are allowed to finish
        // before the count is compared with 1.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(answer != nullptr, item_case.record) << item_case.reply.body;
        if (answer) EXPECT_EQ(answer->list->size(), item_case.rows);
    }
    // With the server stopped the request can't be answered, yet the callback must still run, or a
    // caller would wait forever.
    server.stop();
    int calls = 0;
    ZRankingRequest::requestRankingDataWithItem(item, [&](std::shared_ptr<ZRankModuleNBA> module) {
        ++calls;
        EXPECT_FALSE(module) << "a transport error gives nothing";
    });
    ASSERT_TRUE(qvtest::runUntil([&] { return calls > 0; }));
}

}  // namespace
