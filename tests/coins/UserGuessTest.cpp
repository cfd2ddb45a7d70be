// My guesses: the three addresses, the header, the bet cells and their heights, and refresh and
// load-more failures that keep the list (a failed page is asked for again).

#include "coins/GuessBillboardViewController.h"
#include "coins/GuessHomeVController.h"
#include "coins/GuessUserCell.h"
#include "coins/UserCenterGuess.h"
#include "coins/UserGuessViewController.h"
#include "core/AppConfig.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/table/TableView.h"
#include "tests/coins/CoinsTestSupport.h"

#include <atomic>
#include <cmath>

namespace {

using coinstest::Json;

// The stake and odds are text, as in the server's answer, and give the payout used in the cell
// test: 100 x 1.85 = 185.
Json bet(const std::string& id, const std::string& status) {
    return {{"id", id},          {"guess_id", "9001"}, {"guess_title", "谁先进球"}, {"option_title", "主队胜"},
            {"odds", "1.85"},    {"bet_credit", "100"}, {"real_answer", "客队胜"},   {"status", status}};
}

// The order route answers three bets per page and puts the page in their ids, so p2-2 is the third
// bet of page 2. That lets a test see which page a bet in the list came from.
class UserGuessTest : public coinstest::CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
        serveJson("GET", "/guess/rank.php", Json::array());
        plain.route("GET", "/guess/guessOrder.php", [this](const qvtest::ReceivedRequest& request) {
            // Read on each request, so a test can switch the server between failing and answering
            // while a page is open.
            if (failing) return qvtest::Reply::text("down", 500);
            // A request without page_no gets the ids of page 0, the same as one that asks for page
            // 0 outright.
            const std::string page = request.param("page_no");
            Json list = Json::array();
            for (int i = 0; i < 3; ++i) list.push_back(bet("p" + (page.empty() ? "0" : page) + "-" + std::to_string(i), "paid"));
            return qvtest::Reply::json(Json{{"userinfo", coinstest::userLine(true)}, {"order_list", list}}.dump());
        });
    }
    // hiddenNavBtn is set before the push so that it is in place when the page builds its header.
    // The load starts only after kLoadDelay, hence the advance; the wait is for the table, which
    // appears once an answer with a user has arrived.
    std::shared_ptr<UserGuessViewController> open(bool hiddenNavBtn = false) {
        auto mine = std::dynamic_pointer_cast<UserGuessViewController>(
            ui::ControllerRegistry::shared().create("UserGuessViewController"));
        mine->hiddenNavBtn = hiddenNavBtn;
        push(mine);
        qvtest::advance(UserGuessViewController::kLoadDelay);
        EXPECT_TRUE(qvtest::runUntil([&] { return mine->tableView != nullptr; }));
        return mine;
    }
    // Lists the pages asked for, in order of arrival. A missing page_no becomes "-", which keeps
    // the first load apart from a refresh that sends 0.
    std::vector<std::string> pageParams() const {
        std::vector<std::string> pages;
        for (const auto& request : plain.requests()) {
            if (request.path != "/guess/guessOrder.php") continue;
            EXPECT_EQ(request.param("format"), "json");
            pages.push_back(request.params.count("page_no") ? request.param("page_no") : "-");
        }
        return pages;
    }

    // Atomic so that the route handler can read it on another thread than the one the test body
    // writes it on.
    std::atomic<bool> failing{false};
};

// The list goes from 3 to 6 bets with page 1, stays at 6 through a failed load-more and a failed
// refresh, reaches 9 with page 2 and drops back to 3 on the last refresh. pageNumber is the last
// page that loaded, so it moves only on success.
TEST_F(UserGuessTest, TheBetsArePagedAndAFailedPageIsAskedForAgain) {
    const auto mine = open();
    EXPECT_EQ(mine->title(), "我的竞猜");
    EXPECT_TRUE(mine->barToHiddenCustom);
    ASSERT_EQ(mine->bets.size(), 3u);
    settle();
    EXPECT_EQ(mine->tableView->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(coinstest::showsText(*mine->view(), "金币:1000"));

    mine->pullLoadMore();
    ASSERT_TRUE(qvtest::runUntil([&] { return mine->bets.size() == 6; }));
    EXPECT_EQ(mine->pageNumber, 1);
    // A failed load-more keeps the list and the page: the next asks for page 2 again.
    failing = true;
    mine->pullLoadMore();
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "请求失败"; }));
    EXPECT_EQ(mine->bets.size(), 6u);
    EXPECT_EQ(mine->pageNumber, 1);
    // A failed refresh keeps the list too.
    qvtest::advance(5);
    mine->pullRefresh();
    // The failed load-more showed the same text, and its toast, were it still up, would end this
    // wait before the refresh had failed.
    ASSERT_TRUE(qvtest::runUntil([&] { return toast() == "请求失败"; }));
    EXPECT_EQ(mine->bets.size(), 6u);
    failing = false;
    // Page 2 must be asked for here. Had the failed refresh reset pageNumber to 0, this would
    // fetch page 1 a second time.
    mine->pullLoadMore();
    ASSERT_TRUE(qvtest::runUntil([&] { return mine->bets.size() == 9; }));
    EXPECT_EQ(mine->bets.back()->infoID, "p2-2");
    mine->pullRefresh();
    // A refresh that succeeds replaces the list instead of adding to it.
    ASSERT_TRUE(qvtest::runUntil([&] { return mine->bets.size() == 3; }));
    EXPECT_EQ(mine->pageNumber, 0);
    // In order: first load, page 1, failed page 2, failed refresh, page 2 again, last refresh.
    EXPECT_EQ(pageParams(), (std::vector<std::string>{"-", "1", "2", "0", "2", "0"}));
}

TEST_F(UserGuessTest, TheHeaderButtonsOpenTheLeaderboardAndTheGuessHome) {
    const auto mine = open();
    const auto header = mine->tableView->tableHeaderView();
    ASSERT_TRUE(header);
    const auto rank = accounttest::buttonTitled(*header, "总排行");
    const auto bet = accounttest::buttonTitled(*header, "去投注");
    ASSERT_TRUE(rank && bet);
    // Right-aligned on the 375-wide screen: x is 295 and the width 70, which leaves a margin of
    // 10.
    EXPECT_EQ(rank->frame(), (gfx::Rect{375 - 80, 20, 70, 40}));
    accounttest::tap(rank);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<GuessBillboardViewController>(top()));
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    accounttest::tap(bet);
    settle();
    const auto home = std::dynamic_pointer_cast<GuessHomeVController>(top());
    ASSERT_TRUE(home);
    // The guess home opened from here has its own navigation buttons hidden.
    EXPECT_TRUE(home->hiddenNavBtn);
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    // Leaving by the back button hides the root bar again.
    mine->cancelDidPress();
    EXPECT_FALSE(mine->barToHiddenCustom);
    // The first page's loads must be over before a second page opens on the same server.
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());

    const auto hidden = open(true);
    const auto plainHeader = hidden->tableView->tableHeaderView();
    EXPECT_FALSE(accounttest::buttonTitled(*plainHeader, "总排行"));
    EXPECT_FALSE(accounttest::buttonTitled(*plainHeader, "去投注"));
}

// The answer has a bet but no userinfo. The bet is stored, yet neither header nor table is built,
// so open(), which waits for the table, cannot be used here.
TEST_F(UserGuessTest, AFirstAnswerWithoutAUserLeavesTheScreenEmpty) {
    serveJson("GET", "/guess/guessOrder.php", Json{{"order_list", Json::array({bet("1", "paid")})}});
    auto mine = std::dynamic_pointer_cast<UserGuessViewController>(ui::ControllerRegistry::shared().create("UserGuessViewController"));
    push(mine);
    qvtest::advance(UserGuessViewController::kLoadDelay);
    // Waiting for the bets proves that the answer was handled; without it the empty view below
    // could just mean that nothing had arrived yet.
    ASSERT_TRUE(qvtest::runUntil([&] { return !mine->bets.empty(); }));
    EXPECT_TRUE(mine->view()->subviews().empty());
    EXPECT_FALSE(mine->tableView);
}

// Heights are 5, one title line, then rows of 10 + 20 and a closing 20. A paid bet has only the
// stake row, line + 55; a settled one adds the answer and result rows, line + 115. The sum is
// rounded down.
TEST(GuessUserCellTest, ACellTellsTheBetAndItsOutcome) {
    // Installed before any height is computed, so text sizes do not depend on the machine's fonts;
    // the 1.2 below is the line height the expected values count on.
    gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    const double line = AppConfig::sharedManager().fontNormalSystem().pointSize() * 1.2;
    const struct Case {
        const char* status;
        // A win shows odds times stake with one decimal: 1.85 x 100 gives 185.0.
        const char* result;
        gfx::Color colour;
        double height;
    } cases[] = {
        {"paid", "", {}, std::floor(5 + line + 10 + 20 + 20)},
        {"checkout", "本次竞猜赢得金币185.0", gfx::Color::rgb255(253, 107, 63), std::floor(5 + line + 3 * (10 + 20) + 20)},
        {"drop", "流盘,金币已返回", gfx::Color::rgb255(165, 165, 165), std::floor(5 + line + 3 * (10 + 20) + 20)},
        {"lose", "本次竞猜未压中", gfx::Color::rgb255(165, 165, 165), std::floor(5 + line + 3 * (10 + 20) + 20)},
    };
    for (const auto& c : cases) {
        const auto item = BaseObject::create<UserCenterGuess>(bet("1", c.status));
        EXPECT_EQ(GuessUserCell::getCellContentHeightWithItem(*item), c.height) << c.status;
        auto cell = QVTableViewCell::create<GuessUserCell>(ui::TableViewCellStyle::Default, "cellIdentifyGuess");
        cell->setFrame({0, 0, 320, 44});
        cell->creatCellContentWithItem(*item);
        EXPECT_EQ(cell->stakeLabel->text(), "已压:主队胜(赔率1.85)100金币");
        const bool paid = std::string(c.status) == "paid";
        EXPECT_EQ(cell->resultLabel->isHidden(), paid) << c.status;
        // A bet without an outcome has its result label hidden, so its empty text and colour in
        // the table are placeholders that are not compared.
        if (paid) continue;
        EXPECT_EQ(cell->answerLabel->text(), "答案:客队胜");
        EXPECT_EQ(cell->resultLabel->text(), c.result) << c.status;
        EXPECT_EQ(cell->resultLabel->backgroundColor(), c.colour) << c.status;
    }
}

}  // namespace
