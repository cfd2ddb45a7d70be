/*
 * Drives DataRankViewController over HTTP against the fixture's loopback server, then checks the
 * row records without any screen. A test first registers the menu at `/json/paihang/api/` and the
 * ranking file it points to, then opens the screen, which starts loading the menu and the first
 * ranking. Replies arrive asynchronously, so the tests pump with `runUntil` before they look at
 * `dataList`. Cells and heights are requested directly from the controller's table methods.
 */
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "stats/DataRankFrame.h"
#include "stats/DataRankTransaction.h"
#include "stats/DataRankViewController.h"
#include "tests/stats/RankingServerTest.h"

#include "platform/ui/render/Render.h"

#include <gtest/gtest.h>

namespace {

class OlderRankingScreen : public RankingServerTest {
protected:
    void SetUp() override {
        RankingServerTest::SetUp();
        // The measurer is installed process-wide, so text sizes don't depend on installed fonts,
        // and TearDown has to reset it for later tests.
        gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    }
    void TearDown() override {
        gfx::TextMeasurer::resetForTesting();
        RankingServerTest::TearDown();
    }

    // The navigation controller is kept in the fixture so that it outlives this function. Routes
    // must be registered before this call, as asking for the view sets the loading off.
    std::shared_ptr<DataRankViewController> openScreen() {
        auto screen = ui::ViewController::create<DataRankViewController>();
        stack = ui::NavigationController::create(screen);
        stack->view()->setFrame({0, 0, 375, 667});
        screen->view();
        return screen;
    }
    std::vector<std::string> cellTexts(DataRankViewController& screen, long row) {
        const auto cell = screen.tableViewCellForRowAtIndexPath(*screen.tableView, {0, row});
        std::vector<std::string> texts;
        for (long tag = 1; tag <= 5; ++tag) {
            const auto label = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(tag));
            texts.push_back(label ? label->text() : "<none>");
        }
        return texts;
    }

    std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(OlderRankingScreen, ShowsTheFirstRankingOfTheFirstLeagueAsMeasuredColumns) {
    serveJson("/json/paihang/api/",
              {{"league",
                {rankingtest::league("星河联赛", "/p/1.html", {{"积分榜", "list", "/api/t.json"}, {"得分榜", "list", "/api/s.json"}}),
                 rankingtest::league("东岸联赛", "/p/2.html")}}});
    // The file holds three entries, but the text entry is dropped, so two rows are expected. The
    // second row has a null and lacks most fields, which exercises the blank labels.
    serveJson("/api/t.json", {{"league", "星河联赛"},
                              {"list",
                               {{{"order", 1}, {"team", "海城飞鲨"}, {"win", 18}, {"lost", 4}, {"winning", "81.8%"},
                                 {"shengcha", 0}, {"jinkuang", "4连胜"}},
                                {{"order", 2}, {"team", "云岭雪豹"}, {"win", nullptr}},
                                "skipped"}}});
    const auto screen = openScreen();
    ASSERT_TRUE(qvtest::runUntil([&] { return screen->dataList.size() == 2; }));
    EXPECT_EQ(screen->rootSelectView.lock()->btnTitleArr, (std::vector<std::string>{"星河联赛", "东岸联赛"}));
    EXPECT_EQ(screen->rankSelectView.lock()->btnTitleArr, (std::vector<std::string>{"积分榜", "得分榜"}));
    EXPECT_TRUE(screen->rootSelectView.lock()->scrollV) << "both bars scroll";
    EXPECT_EQ(requestsFor("/api/s.json"), 0u) << "only the first ranking loads";

    const double width = ui::Screen::mainScreen().bounds().size.width;
    const auto& seven = *screen->dataList[0];
    ASSERT_EQ(seven.frameArray.size(), 7u);
    // Seven columns with a 5 point gap before each take 35 points of gaps. At a width of 375 that
    // leaves 340 / 7, about 48.57 per column, and the last one ends exactly at the right edge: 5 +
    // 6 * (column + 5) + column = width.
    const double column = (width - 35) / 7;
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(seven.frameArray[i].size.width, column);
        EXPECT_DOUBLE_EQ(seven.frameArray[i].origin.x, 5 + static_cast<double>(i) * (column + 5));
        EXPECT_EQ(seven.frameArray[i].origin.y, 5);
    }
    EXPECT_GT(seven.getLongestHeight(), 0);
    EXPECT_EQ(screen->tableViewNumberOfRowsInSection(*screen->tableView, 0), 2);
    EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(*screen->tableView, {0, 0}), seven.getLongestHeight());
    // The row has seven frames but the cell only five labels, so the last two values, 0 and "4连胜",
    // are not among the texts.
    EXPECT_EQ(cellTexts(*screen, 0), (std::vector<std::string>{"1", "海城飞鲨", "18", "4", "81.8%"}))
        << "five labels of seven values";
    EXPECT_EQ(cellTexts(*screen, 1), (std::vector<std::string>{"2", "云岭雪豹", "", "", ""}))
        << "a short row leaves the other labels blank";
    EXPECT_TRUE(ui::renderToPNG(stack->view(), qvtest::appHome() / "older-ranking.png", 1));
}

TEST_F(OlderRankingScreen, RepliesThatAreNoObjectLeaveTheTableEmpty) {
    serveJson("/json/paihang/api/", {{"league", {rankingtest::league("星河联赛", "/p/1.html", {{"积分榜", "list", "/api/t.json"}})}}});
    serveJson("/api/t.json", fnd::Json::array({1, 2}));
    const auto screen = openScreen();
    // An empty table is also the state before the reply, so the test waits for the request to
    // arrive and then for loading to finish. Without both waits the final check could pass too
    // early.
    ASSERT_TRUE(qvtest::runUntil([&] { return requestsFor("/api/t.json") == 1; }));
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_TRUE(screen->dataList.empty());
}

TEST(DataRankRecords, TransactionNeedsANonEmptyObjectAndFramesAnswerOnlyInsideTheRow) {
    EXPECT_FALSE(DataRankTransaction::initWithDictionary(fnd::Json::object()));
    EXPECT_FALSE(DataRankTransaction::initWithDictionary(fnd::Json::array()));
    // A null member still counts as content, so the record is created, but `items` stays absent.
    const auto transaction = DataRankTransaction::initWithDictionary({{"league", "L"}, {"items", nullptr}});
    ASSERT_TRUE(transaction);
    EXPECT_EQ(transaction->league, fnd::Json("L"));
    EXPECT_FALSE(transaction->items);

    DataRankFrame frame;
    EXPECT_EQ(frame.getLongestHeight(), 0);
    // Two names give two frames, so index 1 is the last valid one and index 2 answers with
    // nothing.
    frame.findLongestFromNames({"a", "b"});
    EXPECT_TRUE(frame.frameInSourceAtIndex(1));
    EXPECT_FALSE(frame.frameInSourceAtIndex(2));
    EXPECT_EQ(frame.sourceInObjectAtIndex(0), "a");
    EXPECT_FALSE(frame.sourceInObjectAtIndex(5));
    // A second call replaces the earlier frames, so an empty list leaves none of the two from
    // before.
    frame.findLongestFromNames({});
    EXPECT_TRUE(frame.frameArray.empty());
}

}  // namespace
