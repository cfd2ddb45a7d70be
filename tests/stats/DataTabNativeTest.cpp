/*
 * Tests the data tab when its league pages are ranking tables drawn by the app instead of web
 * pages. The menu reply is held at a gate while the page setting is changed, then released so that
 * the pages are built with the new value. The tests then tap the page's own segment or the league
 * bar, wait for the ranking request at the loopback server, and ask the tab, as the table's data
 * source, for row counts and cells.
 */
#include "core/AppConfig.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/table/IndexPath.h"
#include "stats/IntergralRankingVC.h"
#include "stats/JiFengCell.h"
#include "stats/PullTableVSegment.h"
#include "tests/stats/DataTabShell.h"
#include "tests/support/net/ReplyGate.h"

#include "platform/ui/render/Render.h"

#include <gtest/gtest.h>

namespace {

const char* kHost = "http://www.qv.quorvex.test";

// The first league has a web address as well as rankings, so a test can show that the address is
// not requested. The second has rankings alone.
fnd::Json nativeMenu() {
    const auto ranking = [](const std::string& name, const std::string& path) {
        return fnd::Json{{"name", name}, {"model", "list"}, {"url", kHost + path}};
    };
    return {{"league",
             {{{"name", "CBA联赛"},
               {"label", "CBA"},
               {"url", std::string(kHost) + "/p/1.html"},
               {"list", {ranking("积分榜", "/r/table.json"), ranking("得分榜", "/r/score.json")}}},
              {{"name", "超级联赛"}, {"label", "超级"}, {"list", {ranking("积分榜", "/r/football.json")}}}}}};
}

class DataTabNative : public DataTabTest {
protected:
    // Native pages are chosen only when the setting is 2 as the pages are built: it is set after
    // the view loaded (which sets 1) and before the menu answers, which `menu` holds until then.
    void openNative(qvtest::ReplyGate& menu) {
        // The route keeps a reference to the caller's gate, so the gate must outlive the menu
        // request.
        server.route("GET", "/json/paihang/", [&menu](const auto&) { return menu.pass(qvtest::Reply::json(nativeMenu().dump())); });
        // The second row leaves out "winning" on purpose: a test reads its label and expects empty
        // text.
        serveJson("/r/table.json", {{"data",
                                     {{"list",
                                       {{{"order", 1}, {"team", "海城飞鲨"}, {"win", 18}, {"lost", 4}, {"winning", "81.8%"}},
                                        {{"order", 2}, {"team", "云岭雪豹"}, {"win", 15}, {"lost", 7}}}}}}});
        serveJson("/r/score.json", {{"data", {{"list", {{"order", 1}, {"name", "林远航"}, {"average", 27.4}}}}}});
        showShell();
        AppConfig::sharedManager().intergralvVersion = 2;
        menu.open();
        ASSERT_TRUE(waitForBar());
    }
    void serveJson(const std::string& path, const fnd::Json& body) {
        server.route("GET", path, [text = body.dump()](const auto&) { return qvtest::Reply::json(text); });
    }
    // Gives null when the page on show is not a ranking table, so tests assert the result before
    // using it.
    std::shared_ptr<PullTableVSegment> shownPage() const {
        return std::dynamic_pointer_cast<PullTableVSegment>(tab()->currentViewInScrollV());
    }
    // Dereferences the shown page, so call it only once a ranking table is known to be on show.
    // Rows count from 0.
    std::shared_ptr<JiFengCell> cellAt(long row) const {
        const auto page = shownPage();
        return std::dynamic_pointer_cast<JiFengCell>(tab()->tableViewCellForRowAtIndexPath(*page, {0, row}));
    }
};

TEST_F(DataTabNative, PagesAreRankingTablesFilledFromTheSelectedSegment) {
    qvtest::ReplyGate menu;
    openNative(menu);
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/r/table.json") == 1 && !waiting(); }));
    const auto page = shownPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->switchBtn());
    EXPECT_EQ(page->switchBtn()->btnTitleArr, (std::vector<std::string>{"积分榜", "得分榜"}));
    EXPECT_EQ(page->tableHeaderView(), page->switchBtn());
    EXPECT_EQ(page->rowHeight(), 30);
    // The server records a request before the app has handled the reply, so the row count is
    // polled rather than read once.
    ASSERT_TRUE(qvtest::runUntil([&] { return tab()->tableViewNumberOfRowsInSection(*page, 0) == 2; }));
    const auto standings = cellAt(1);
    ASSERT_TRUE(standings);
    EXPECT_EQ(standings->cellTeam->text(), "云岭雪豹");
    EXPECT_EQ(standings->cellWin->text(), "15");
    EXPECT_EQ(standings->cellWining->text(), "") << "a missing value shows nothing";
    EXPECT_EQ(requestsFor("/p/1.html"), 0u) << "no web page";
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "data-tab-native.png", 1));

    // Buttons count from 1, so 2 is "得分榜". The same page object is refilled: its row count drops
    // from the two teams to the one player.
    window->tap(page->switchBtn()->getBtnIndex(2));
    ASSERT_TRUE(qvtest::runUntil([&] { return tab()->tableViewNumberOfRowsInSection(*page, 0) == 1; }));
    const auto player = cellAt(0);
    // The player row is checked for its own label first, because the cell shows a name and an
    // average here instead of a team and its wins.
    ASSERT_TRUE(player && player->cellName);
    EXPECT_EQ(player->cellName->text(), "林远航");
    EXPECT_EQ(player->cellAverage->text(), "27.4");
    EXPECT_EQ(requestsFor("/r/score.json"), 1u);
}

TEST_F(DataTabNative, AFootballLeagueRequestsItsRankingButHasNoRows) {
    qvtest::ReplyGate menu;
    openNative(menu);
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/r/table.json") == 1; }));
    window->tap(tab()->switchBtn->getBtnIndex(2));
    // Lets the scroll to the second league end, after which that page's ranking is asked for.
    advance(1);
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/r/football.json") == 1; }));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    advance(1);
    EXPECT_FALSE(waiting());
    const auto page = shownPage();
    ASSERT_TRUE(page && page->switchBtn());
    EXPECT_EQ(page->switchBtn()->btnTitleArr, std::vector<std::string>{"积分榜"});
    // The fixture sets no route for this ranking, so the test rests on the request being made and
    // on the row count staying 0.
    EXPECT_EQ(tab()->tableViewNumberOfRowsInSection(*page, 0), 0);
}

}  // namespace
