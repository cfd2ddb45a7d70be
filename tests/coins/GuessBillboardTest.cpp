// The guess leaderboard: both boards asked per period, the overlay after both answers, the period
// menu, the bar and the swipe, the rows' numbers and colours, and the answers of an older pair.

#include "coins/GuessBankCell.h"
#include "coins/GuessBillboardViewController.h"
#include "coins/GuessRank.h"
#include "core/Common.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/table/TableView.h"
#include "tests/coins/CoinsTestSupport.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/PopoverView.h"

#include <atomic>

namespace {

using coinstest::Json;

// 20 rows named after the board and the range, so that a test can tell whose rows are shown.
Json boardRows(const std::string& type, const std::string& range) {
    Json rows = Json::array();
    for (int i = 0; i < 20; ++i) {
        // For type "gold", range "day" and i = 0 the row is "gold-day-0" with sum_gold "5000.5"
        // and sum "40"; the last row has "3100.5" and "21". Other types get an empty sum_gold.
        rows.push_back({{"username", type + "-" + range + "-" + std::to_string(i)},
                        {"sum_gold", type == "gold" ? std::to_string(5000 - i * 100) + ".5" : ""},
                        {"sum", std::to_string(40 - i)}});
    }
    return rows;
}

class GuessBillboardTest : public coinstest::CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
        // One route serves both boards and every period, telling them apart by the request's
        // parameters. It captures the fixture, so loads should end before a test does.
        plain.route("GET", "/guess/rank.php", [this](const qvtest::ReceivedRequest& request) {
            auto reply = qvtest::Reply::json(boardRows(request.param("type"), request.param("range")).dump());
            // Holds back the day's count board alone, and just while gateDay is set; the gold
            // board's answer passes freely, which lets a test stop between the two.
            if (request.param("type") == "num" && request.param("range") == "day" && gateDay) return dayGate.pass(reply);
            // An object in place of the array of rows, for both boards: the month is the period
            // that fails.
            if (request.param("range") == "month") return qvtest::Reply::json("{\"error\":1}");
            return reply;
        });
    }
    std::shared_ptr<GuessBillboardViewController> openBoard() {
        // The screen is made from its class name through the registry; the cast gives null if that
        // name yields another class.
        auto board = std::dynamic_pointer_cast<GuessBillboardViewController>(
            ui::ControllerRegistry::shared().create("GuessBillboardViewController"));
        push(board);
        return board;
    }
    std::size_t rankRequests() const { return requestsFor("/guess/rank.php"); }
    // Gives "" while the board has no rows, so tests can poll it before the first answer.
    static std::string firstName(const GuessBillboardViewController& board, GuessBillboardViewController::Board which) {
        return board.rows[which].empty() ? "" : board.rows[which][0]->itemUsername;
    }

    // Atomic, because the route's handler reads it while the test may be changing it.
    std::atomic<bool> gateDay{false};
    qvtest::ReplyGate dayGate;
};

TEST_F(GuessBillboardTest, BothBoardsAreAskedForAndTheOverlayGoesAfterBoth) {
    // Must be set before the screen opens, since opening it sends both requests.
    gateDay = true;
    const auto board = openBoard();
    EXPECT_EQ(board->statisName(), "排行榜");
    EXPECT_EQ(board->switchBar->frame().size.height, 36);
    ASSERT_TRUE(qvtest::runUntil([&] { return board->rows[GuessBillboardViewController::kGoldBoard].size() == 20; }));
    // One held reply proves that the count board's request has reached the server, so the overlay
    // is checked with exactly one of the two answers in.
    ASSERT_TRUE(qvtest::runUntil([&] { return dayGate.held() == 1; }));
    EXPECT_TRUE(Common::isWaitingAnimating(std::static_pointer_cast<ui::ViewController>(board)));
    dayGate.open();
    ASSERT_TRUE(qvtest::runUntil([&] { return board->rows[GuessBillboardViewController::kCountBoard].size() == 20; }));
    // Gives the overlay time to go before its absence is checked.
    qvtest::advance(0.5);
    EXPECT_FALSE(Common::isWaitingAnimating(std::static_pointer_cast<ui::ViewController>(board)));
    EXPECT_EQ(firstName(*board, GuessBillboardViewController::kCountBoard), "num-day-0");
    // The served "5000.5" loses its fraction and gains the dollar sign.
    EXPECT_EQ(board->rows[GuessBillboardViewController::kGoldBoard][0]->itemValue, "$5000");
    EXPECT_EQ(board->tables[GuessBillboardViewController::kGoldBoard]->numberOfRowsInSection(0), 20);
    EXPECT_EQ(rankRequests(), 2u);
    gateDay = false;

    // The menu closed without a choice, and the same period chosen, ask nothing.
    board->billboardTouch();
    EXPECT_TRUE(board->periodButton->isSelected());
    std::shared_ptr<PopoverView> menu;
    // The menu sits two levels below the root stack's view, so the search looks through the
    // children of each direct subview.
    for (const auto& holder : shell->rootNAVC->view()->subviews())
        for (const auto& child : holder->subviews())
            if (auto found = std::dynamic_pointer_cast<PopoverView>(child)) menu = found;
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->titleArray, (std::vector<std::string>{"日排行", "周排行", "月排行", "总排行"}));
    EXPECT_EQ(menu->currentSelect, 0);
    menu->dismiss(false);
    board->periodChosen(0);
    EXPECT_FALSE(board->periodButton->isSelected());
    // Waiting first makes the count below meaningful: a request sent by mistake would have arrived
    // by then.
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(rankRequests(), 2u);

    // All time: an empty range.
    board->periodChosen(3);
    // Six is the length of "range=", so this holds only when the range is the last parameter and
    // has no value.
    EXPECT_EQ(board->rankURL(GuessBillboardViewController::kGoldBoard).substr(board->rankURL(GuessBillboardViewController::kGoldBoard).size() - 6), "range=");
    // The row name is type, "-", range, "-", index; with an empty range the two dashes meet.
    ASSERT_TRUE(qvtest::runUntil([&] { return firstName(*board, GuessBillboardViewController::kCountBoard) == "num--0"; }));
    EXPECT_EQ(rankRequests(), 4u);
    const auto last = plain.lastRequest("/guess/rank.php");
    EXPECT_EQ(last->param("format"), "json");
    // The parameter has to be sent with an empty value, which differs from leaving it out, so its
    // presence is checked as well.
    EXPECT_TRUE(last->params.count("range") == 1 && last->param("range").empty());
    EXPECT_EQ(board->periodButton->currentTitle(), "总排行");
    EXPECT_EQ(board->periodButton->tag(), 3);
}

TEST_F(GuessBillboardTest, AnOlderPeriodsAnswersAreDropped) {
    gateDay = true;
    const auto board = openBoard();
    // The day's count request must be on the server before the period changes; otherwise there
    // would be no late answer to drop.
    ASSERT_TRUE(qvtest::runUntil([&] { return dayGate.held() == 1; }));
    // A new period while the day's count board is still on its way.
    board->periodChosen(1);
    ASSERT_TRUE(qvtest::runUntil([&] { return firstName(*board, GuessBillboardViewController::kCountBoard) == "num-week-0"; }));
    ASSERT_TRUE(qvtest::runUntil([&] { return firstName(*board, GuessBillboardViewController::kGoldBoard) == "gold-week-0"; }));
    // Released after both weekly boards are shown, so the day's answer comes in last. Were it
    // taken, the first name would turn back into "num-day-0".
    dayGate.open();
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(firstName(*board, GuessBillboardViewController::kCountBoard), "num-week-0");
    qvtest::advance(0.5);
    // The overlay belongs to the newer pair of requests, and the dropped answer neither keeps it
    // up nor brings it back.
    EXPECT_FALSE(Common::isWaitingAnimating(std::static_pointer_cast<ui::ViewController>(board)));
}

TEST_F(GuessBillboardTest, AFailedBoardKeepsItsRowsAndSaysSo) {
    const auto board = openBoard();
    // Both boards need the day's rows first, so that there is something for the failed month to
    // leave in place.
    ASSERT_TRUE(qvtest::runUntil([&] {
        return board->rows[GuessBillboardViewController::kCountBoard].size() == 20 &&
               board->rows[GuessBillboardViewController::kGoldBoard].size() == 20;
    }));
    board->periodChosen(2);
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "金币排行请求失败"; }));
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // The rows are still the day's although the chosen period is now the month.
    EXPECT_EQ(firstName(*board, GuessBillboardViewController::kCountBoard), "num-day-0");
    EXPECT_EQ(firstName(*board, GuessBillboardViewController::kGoldBoard), "gold-day-0");
}

TEST_F(GuessBillboardTest, TheBarAndTheSwipeChooseTheBoard) {
    const auto board = openBoard();
    const double page = board->pagesView->bounds().size.width;
    // The count board fills the first page and the gold board the second, one page width to the
    // right.
    EXPECT_EQ(board->tables[GuessBillboardViewController::kGoldBoard]->frame().origin.x, page);
    // The bar counts from 1 and the pages from 0, so button 2 leads to the page at offset 1 x
    // page.
    board->btnSelectIndexActionBtnsV(2, *board->switchBar);
    qvtest::advance(0.5);
    EXPECT_EQ(board->pagesView->contentOffset().x, page);
    gfx::Point target{0, 0};
    // The bar follows the offset where the drag will come to rest, not the present one: the view
    // still stands on the second page here, yet a target of 0 selects button 1.
    board->scrollViewWillEndDraggingWithVelocityTargetContentOffset(*board->pagesView, {}, target);
    EXPECT_EQ(board->switchBar->selectIndex, 1);
    target = {page, 0};
    board->scrollViewWillEndDraggingWithVelocityTargetContentOffset(*board->pagesView, {}, target);
    EXPECT_EQ(board->switchBar->selectIndex, 2);
    // Opening the screen sent two requests whose handler uses the fixture, so they are finished
    // before it goes.
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
}

TEST_F(GuessBillboardTest, RowsAreNumberedAndColouredByPlace) {
    // The number is the index plus one, padded to two digits. Indexes 0 to 2 are white on red, 3
    // to 14 black on grey, and from 15 on blue without a background; the cases sit on both sides
    // of each change, and 8 and 9 on both sides of the padding.
    const struct Case {
        long index;
        const char* number;
        gfx::Color background;
        gfx::Color text;
    } cases[] = {
        {0, "01", gfx::Color::rgb255(219, 48, 31), gfx::Color::white()},
        {2, "03", gfx::Color::rgb255(219, 48, 31), gfx::Color::white()},
        {3, "04", gfx::Color::rgb255(230, 230, 230), gfx::Color::black()},
        {8, "09", gfx::Color::rgb255(230, 230, 230), gfx::Color::black()},
        {9, "10", gfx::Color::rgb255(230, 230, 230), gfx::Color::black()},
        {14, "15", gfx::Color::rgb255(230, 230, 230), gfx::Color::black()},
        {15, "16", gfx::Color::clear(), gfx::Color::rgb255(76, 130, 192)},
    };
    // One cell serves all cases, as a reused table cell would, so each call has to replace every
    // colour the previous one left.
    const auto cell = QVTableViewCell::create<GuessBankCell>(ui::TableViewCellStyle::Default, GuessBankCell::resuableIndentifier());
    for (const auto& c : cases) {
        cell->creatCellContentWithTitle("看台老张", c.index, "$1500");
        EXPECT_EQ(cell->numberLabel->text(), c.number) << c.index;
        EXPECT_EQ(cell->numberLabel->backgroundColor(), c.background) << c.index;
        EXPECT_EQ(cell->numberLabel->textColor(), c.text) << c.index;
    }
    EXPECT_EQ(cell->nameLabel->frame().origin.x, 40);
    // The name starts at 40 and its 4 characters take 14 points each under the fixed measurer;
    // with a gap of 5 the value starts at 101.
    EXPECT_EQ(cell->valueLabel->frame().origin.x, 40 + 4 * 14 + 5);
    EXPECT_EQ(cell->valueLabel->text(), "$1500");
}

}  // namespace
