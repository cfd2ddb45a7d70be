// Pictures of the guessing screens: the guess home signed in and out, the stake pop-up with each
// hint, both leaderboards and my guesses.

#include "coins/GuessBillboardViewController.h"
#include "coins/GuessHomeVController.h"
#include "coins/NeiyeGuessView.h"
#include "coins/PopGuessInputV.h"
#include "coins/UserGuessViewController.h"
#include "platform/ui/controller/ControllerRegistry.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/coins/CoinsTestSupport.h"

namespace {

using coinstest::Json;

// Shares openHome between the home and stake tests; the leaderboards and my guesses are pushed by
// their own test. The checks cover reaching each screen, not the look of the picture.
class GuessRenderTest : public coinstest::CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
    }
    std::shared_ptr<GuessHomeVController> openHome(bool signedIn) {
        Json topics = Json::array({coinstest::openTopic(), coinstest::settledTopic()});
        // The third topic is a copy of the open one under another id, so one picture holds an
        // open, a settled and a dropped topic.
        Json dropped = coinstest::openTopic("9003");
        dropped["title"] = "周末杯赛点球大战会发生吗？";
        dropped["status"] = "drop";
        topics.push_back(dropped);
        // The reply has to be in place before the clock is moved below, since that is when the
        // home asks for it.
        serveJson("GET", "/guess/", coinstest::guessReply(signedIn, topics));
        auto home = ui::ViewController::create<GuessHomeVController>();
        push(home);
        qvtest::advance(GuessHomeVController::kLoadDelay);
        // The guess view stays null until the reply has been handled. These are EXPECT checks
        // because an ASSERT of GoogleTest returns without a value and does not compile in a
        // function that returns the controller.
        EXPECT_TRUE(qvtest::runUntil([&] { return home->guessView != nullptr; }));
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        qvtest::advance(1);
        return home;
    }
};

TEST_F(GuessRenderTest, TheGuessHomeSignedInAndOut) {
    openHome(true);
    coinstest::renderPicture(shell->window, "guess-home-signed-in.png");
    // Takes the signed-in home off the stack, so that the second openHome starts from the root
    // with a controller of its own and the signed-out reply.
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    openHome(false);
    coinstest::renderPicture(shell->window, "guess-home-signed-out.png");
}

TEST_F(GuessRenderTest, TheStakePopUpWithEachHint) {
    const auto home = openHome(true);
    // The text is what gets typed as the stake; the name only goes into the picture's file name.
    const struct Case {
        const char* text;
        const char* name;
    } cases[] = {{"", "empty"}, {"5", "below"}, {"2000", "above"}, {"100", "within"}};
    for (const auto& c : cases) {
        home->guessView->itemTapped(home->guessView->elements()[0]->elementItems[0], home->guessView->elements()[0]);
        // The pop-up is looked up as the topmost subview of the navigation view. This works in
        // every pass only because the previous pop-up was cancelled and given a second to go;
        // otherwise the cast could find the wrong one.
        const auto pop = std::dynamic_pointer_cast<PopGuessInputV>(shell->rootNAVC->view()->subviews().back());
        ASSERT_TRUE(pop);
        pop->inputField->setText(c.text);
        // Called directly after setText, so the hint does not depend on setting the text reporting
        // a change.
        pop->valueChange();
        qvtest::advance(1);
        coinstest::renderPicture(shell->window, std::string("guess-stake-") + c.name + ".png");
        pop->cancelEvent();
        qvtest::advance(1);
    }
}

TEST_F(GuessRenderTest, BothLeaderboardsAndMyGuesses) {
    // One route answers both boards and tells them apart by the type parameter. The gold board
    // gets sums from "9000.5" down to "2200.5"; the other gets an empty sum_gold, so its rows show
    // the count, from 30 down to 13.
    plain.route("GET", "/guess/rank.php", [](const qvtest::ReceivedRequest& request) {
        Json rows = Json::array();
        const bool gold = request.param("type") == "gold";
        const char* names[] = {"看台老张", "江东球迷", "夜猫子看球", "北岸老炮", "绿茵小李", "禁区之王"};
        for (int i = 0; i < 18; ++i)
            rows.push_back({{"username", std::string(names[i % 6]) + std::to_string(i + 1)},
                            {"sum_gold", gold ? std::to_string(9000 - i * 400) + ".5" : ""},
                            {"sum", std::to_string(30 - i)}});
        return qvtest::Reply::json(rows.dump());
    });
    auto board = std::dynamic_pointer_cast<GuessBillboardViewController>(
        ui::ControllerRegistry::shared().create("GuessBillboardViewController"));
    push(board);
    // Waits for both lists, since the second picture is taken right after the switch, with no
    // further wait for a reply.
    ASSERT_TRUE(qvtest::runUntil([&] { return board->rows[GuessBillboardViewController::kGoldBoard].size() == 18 &&
                                              board->rows[GuessBillboardViewController::kCountBoard].size() == 18; }));
    qvtest::advance(1);
    coinstest::renderPicture(shell->window, "guess-board-count.png");
    // Button index 2 brings up the gold board; the picture before it shows the count board.
    board->btnSelectIndexActionBtnsV(2, *board->switchBar);
    qvtest::advance(1);
    coinstest::renderPicture(shell->window, "guess-board-gold.png");
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();

    // Four bets cover the states of the list: two without an answer, one whose answer equals the
    // chosen option and one whose answer differs. The state doubles as the id.
    Json orders = Json::array();
    for (const auto& [status, answer] : std::vector<std::pair<std::string, std::string>>{
             {"paid", ""}, {"checkout", "主队胜"}, {"drop", ""}, {"lose", "平局"}}) {
        orders.push_back({{"id", status}, {"guess_title", "今晚焦点战谁能取胜？"}, {"option_title", "主队胜"},
                          {"odds", "1.85"}, {"bet_credit", "100"}, {"real_answer", answer}, {"status", status}});
    }
    serveJson("GET", "/guess/guessOrder.php", Json{{"userinfo", coinstest::userLine(true)}, {"order_list", orders}});
    auto mine = std::dynamic_pointer_cast<UserGuessViewController>(
        ui::ControllerRegistry::shared().create("UserGuessViewController"));
    push(mine);
    qvtest::advance(UserGuessViewController::kLoadDelay);
    ASSERT_TRUE(qvtest::runUntil([&] { return mine->tableView != nullptr; }));
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    qvtest::advance(1);
    coinstest::renderPicture(shell->window, "my-guesses.png");
}

}  // namespace
