// The guess home: its request, the screen-filling guess view, what each control opens, the
// hidden header buttons, the reload after a login and the error overlay of an unreadable answer.

#include "account/UserLoginViewController.h"
#include "coins/CoinUserInfo.h"
#include "coins/GuessBillboardViewController.h"
#include "coins/GuessHomeVController.h"
#include "coins/NeiyeGuessView.h"
#include "coins/UserGuessViewController.h"
#include "core/Common.h"
#include "platform/ui/controls/Button.h"
#include "tests/coins/CoinsTestSupport.h"
#include "ui/AppEmptyDataSet.h"
#include "web/SubWebViewController.h"

#include <functional>

namespace {

using coinstest::Json;

class GuessHomeTest : public coinstest::CoinsTest {
protected:
    void SetUp() override {
        CoinsTest::SetUp();
        // The leaderboard and the user's guesses can be opened from the home, so both get an empty
        // but well-formed answer.
        serveJson("GET", "/guess/rank.php", Json::array());
        serveJson("GET", "/guess/guessOrder.php", Json{{"userinfo", coinstest::userLine(true)}, {"order_list", Json::array()}});
    }
    // Pushes a new home and returns once it has something to show. The routes for "/guess/" must
    // be set before the call, because the first request goes out within it.
    std::shared_ptr<GuessHomeVController> openHome(bool hiddenNavBtn = false) {
        auto home = ui::ViewController::create<GuessHomeVController>();
        home->setStatisReferer("发现频道");
        home->hiddenNavBtn = hiddenNavBtn;
        push(home);
        // The home waits this long before it loads, so the test's time has to be moved past the
        // delay.
        qvtest::advance(GuessHomeVController::kLoadDelay);
        // Any subview ends the wait, not just the guess view, so that the helper also serves
        // answers that produce no guess view. A test that needs one checks for it afterwards.
        EXPECT_TRUE(qvtest::runUntil([&] { return home->guessView != nullptr || !home->view()->subviews().empty(); }));
        return home;
    }
};

TEST_F(GuessHomeTest, TheGuessViewFillsTheScreenAndScrolls) {
    serveJson("GET", "/guess/", coinstest::guessReply(true));
    const auto home = openHome();
    EXPECT_EQ(home->title(), "竞猜");
    EXPECT_EQ(home->statisName(), "去投注");
    const auto request = plain.lastRequest("/guess/");
    ASSERT_TRUE(request);
    // Finding the name at position 0 is a prefix test, which leaves room for a port after the
    // host.
    EXPECT_EQ(request->header("Host").rfind("guess.qv.quorvex.test", 0), 0u);
    EXPECT_EQ(request->param("format"), "json");
    EXPECT_EQ(request->param("match_id"), "");
    ASSERT_TRUE(home->guessView);
    // The view takes the whole bounds and scrolls its own content.
    EXPECT_EQ(home->guessView->frame(), home->view()->bounds());
    EXPECT_TRUE(home->guessView->noneScroll());
    EXPECT_TRUE(home->guessView->scrollsToTop());
    EXPECT_GT(home->guessView->contentSize().height, 200);
    EXPECT_FALSE(home->guessView->buttonWithTag(NeiyeGuessView::kMyGuessCode)->isHidden());
    qvtest::advance(0.5);
    EXPECT_FALSE(Common::isWaitingAnimating(std::static_pointer_cast<ui::ViewController>(home)));

    // A second home goes on top of the first, this time with the flag set before the push; the
    // same answer must now give a view with both header buttons hidden.
    const auto hidden = openHome(true);
    ASSERT_TRUE(hidden->guessView);
    EXPECT_TRUE(hidden->guessView->buttonWithTag(NeiyeGuessView::kMyGuessCode)->isHidden());
    EXPECT_TRUE(hidden->guessView->buttonWithTag(NeiyeGuessView::kBillboardCode)->isHidden());
}

TEST_F(GuessHomeTest, EachControlOpensItsScreen) {
    serveJson("GET", "/guess/", coinstest::guessReply(true));
    // Each case pairs a control's tag with a test of the screen then on top. An empty toast means
    // that the toast is not checked, not that none may appear.
    const struct Case {
        int tag;
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> opened;
        const char* toast;
    } cases[] = {
        {NeiyeGuessView::kLoginCode,
         [](const auto& top) {
             const auto login = std::dynamic_pointer_cast<UserLoginViewController>(top);
             return login && login->title() == "登录" && login->barExit;
         },
         "请使用QQ或者微博登录才能参加竞猜"},
        {NeiyeGuessView::kRuleCode, [](const auto& top) { return std::dynamic_pointer_cast<SubWebViewController>(top) != nullptr; }, ""},
        {NeiyeGuessView::kMyGuessCode,
         [](const auto& top) {
             const auto mine = std::dynamic_pointer_cast<UserGuessViewController>(top);
             // The referer is built from the home's own referer "发现频道", its statistics name "去投注"
             // and a closing dash.
             return mine && mine->hiddenNavBtn && mine->barExit && mine->statisReferer() == "发现频道去投注-";
         },
         ""},
        {NeiyeGuessView::kBillboardCode,
         [](const auto& top) {
             const auto board = std::dynamic_pointer_cast<GuessBillboardViewController>(top);
             return board && board->statisReferer() == "发现频道去投注-";
         },
         ""},
    };
    for (const auto& c : cases) {
        // Every round needs a new home, as the pop to the root at its end takes the old one off
        // the stack.
        const auto home = openHome();
        // Calls the handler directly, so even the login case works with the signed-in answer
        // served here.
        home->guessView->btnEvent(c.tag);
        settle();
        EXPECT_TRUE(c.opened(top())) << c.tag;
        if (*c.toast) EXPECT_EQ(toast(), c.toast);
        shell->rootNAVC->popToRootViewControllerAnimated(false);
        settle();
    }
    // The opened screens may still be loading after they are popped; their requests end before the
    // fixture does.
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
}

TEST_F(GuessHomeTest, SignedOutTheLoginBarLeadsToTheLoginAndALoginReloads) {
    serveJson("GET", "/guess/", coinstest::guessReply(false));
    const auto home = openHome();
    ASSERT_TRUE(home->guessView);
    // A real tap on the button, which also covers the path from the button to the handler that the
    // test above skips.
    accounttest::tap(home->guessView->buttonWithTag(NeiyeGuessView::kLoginCode));
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<UserLoginViewController>(top()));
    shell->rootNAVC->popViewControllerAnimated(false);
    settle();
    // The answer changes before the login is reported, so a signed-in user line can come from
    // nothing but a new request.
    serveJson("GET", "/guess/", coinstest::guessReply(true));
    const std::size_t before = requestsFor("/guess/");
    // The login's completion is called by hand; no login takes place, and the home has to reload
    // on this call alone.
    home->userNameLoginFinish();
    // The reload replaces the guess view, so the condition reads the pointer anew each time and
    // allows for it being null in between.
    ASSERT_TRUE(qvtest::runUntil([&] { return home->guessView && home->guessView->userInfo()->infoIsLogin; }));
    EXPECT_EQ(requestsFor("/guess/"), before + 1);
    // One guess view on the screen, the old one gone.
    EXPECT_EQ(home->view()->subviews().size(), 1u);
}

TEST_F(GuessHomeTest, AnUnreadableAnswerLeavesTheErrorOverlayWhoseTapRetries) {
    // Valid JSON, but an array where the home expects an object with the user and the topics.
    serveJson("GET", "/guess/", Json::array({1, 2}));
    const auto home = openHome();
    // The helper may have returned on some other subview, so the overlay is awaited by its tag.
    ASSERT_TRUE(qvtest::runUntil([&] { return home->view()->viewWithTag(kEmptyDataSetTag) != nullptr; }));
    EXPECT_FALSE(home->guessView);
    // The good answer must be in place before the tap, since the tap itself sends the retry.
    serveJson("GET", "/guess/", coinstest::guessReply(true));
    shell->window->tap(home->view()->viewWithTag(kEmptyDataSetTag));
    ASSERT_TRUE(qvtest::runUntil([&] { return home->guessView != nullptr; }));
    // The overlay has to go when the guess view arrives, or it would lie over it and take its
    // taps.
    EXPECT_EQ(home->view()->viewWithTag(kEmptyDataSetTag), nullptr);
}

}  // namespace
