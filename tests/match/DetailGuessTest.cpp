/*
 * Drives the guessing and tipping features of the match page against a test server: loading the
 * guess list, placing a bet, opening the tipping panel, sending a tip and returning from sign-in.
 * A typical test registers the server's answer, builds a page at the root of a new navigation
 * stack, calls the page's action and waits until the result shows as a toast, a view or a pushed
 * screen. Requests add up over the cases of one test, so counts are compared with one taken
 * beforehand or with an exact total. Some loops also move the clock on between cases, so that an
 * old toast is not read as a new one.
 */
#include "coins/CoinUserInfo.h"
#include "coins/GuessBillboardViewController.h"
#include "coins/GuessElement.h"
#include "coins/NeiyeGuessView.h"
#include "coins/PopGuessInputV.h"
#include "coins/QVPopRewardView.h"
#include "coins/QVTopUpCenterViewController.h"
#include "coins/UserGuessViewController.h"
#include "account/UserLoginViewController.h"
#include "core/Common.h"
#include "core/StripNulls.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "tests/comments/CommentTestSupport.h"
#include "tests/match/DetailPageFixture.h"
#include "ui/QVLabel.h"
#include "web/SubWebViewController.h"
#include "web/WebViewController.h"

namespace {

using Json = fnd::Json;

// Builds one answer of the guess service: a user line and a single open guess with two choices.
// Signed out, name and gold are empty strings; signed in, gold is the number 500. The bet test
// relies on the limits of 10 and 200 and on the choice ids 311 and 312.
Json guessData(bool signedIn) {
    Json user = signedIn ? Json{{"username", "球迷小王"}, {"gold", 500}} : Json{{"username", ""}, {"gold", ""}};
    return {{"userinfo", user},
            {"guess",
             Json::array({{{"id", "31"}, {"title", "谁先进球"}, {"status", "normal"}, {"mingold", "10"}, {"maxgold", "200"},
                           {"terminaltime", "2099-01-01 00:00:00"},
                           {"items", Json::array({{{"id", "311"}, {"guess_id", "31"}, {"optName", "江东流星"}, {"odds", "1.8"}},
                                                  {{"id", "312"}, {"guess_id", "31"}, {"optName", "北岸"}, {"odds", "2.2"}}})}}})}};
}

// Adds the coin service settings, a page with a guess address, and helpers that read toasts and
// count requests.
class DetailGuessTest : public detailtest::DetailPageTest {
protected:
    // The base is set up first. After that the coin settings are replaced in the shared
    // configuration, which the page reads when it builds its ranking address.
    void SetUp() override {
        DetailPageTest::SetUp();
        AppConfig::sharedManager().encourage = {{"enable", "enable"},
                                                {"domain", "http://coin.qv.quorvex.test"},
                                                {"rank_url", "http://coin.qv.quorvex.test/rank"}};
    }
    // Can be called once per case: each call makes a new page and a new stack, so screens pushed
    // by an earlier case are out of the way.
    std::shared_ptr<QVDetailViewController> guessPage() {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-77.htm");
        page->matchID = "77";
        page->urlGuess = "http://guess.qv.quorvex.test/guess/?match_id=77";
        page->view()->setFrame({0, 0, 320, 480});
        // The page is the root here, so a top controller other than the page means that something
        // was pushed.
        nav = ui::NavigationController::create(page);
        window->setRootViewController(nav);
        return page;
    }
    void serveJsonPost(const std::string& path, const std::string& body) {
        // The body is captured by value because the route answers long after this call has
        // returned.
        server.route("POST", path, [body](const auto&) { return qvtest::Reply::json(body); });
    }
    // Toasts appear in two places: the tipping answers are looked for in the navigation view, the
    // betting and sign-in messages in the whole window.
    std::string pageToast() const { return detailtest::toastText(*nav->view()); }
    std::string windowToast() const { return detailtest::toastText(*window); }
    // Counts exact path matches among the requests recorded so far, including those of earlier
    // cases in the same test.
    std::size_t count(const std::string& path) const {
        std::size_t found = 0;
        for (const auto& each : paths()) found += each == path;
        return found;
    }

    // Built from the server of the base fixture, which exists by then because a base class is
    // constructed before the members of a derived one.
    commenttest::SiteRouting routing{server};
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(DetailGuessTest, TheGuessListBecomesTheGuessTabsHeaderOnce) {
    const std::string body = guessData(true).dump();
    server.route("GET", "/guess/", [body](const auto&) { return qvtest::Reply::json(body); });
    auto page = guessPage();
    page->requestGuessData();
    ASSERT_TRUE(qvtest::runUntil([&] { return page->guessV != nullptr; }));
    const auto request = server.lastRequest("/guess/");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->params.find("format")->second, "json");
    // The key is only required to be present and not empty; its value is left open.
    EXPECT_FALSE(request->params.find("key")->second.empty());
    const auto first = page->guessV;
    ASSERT_EQ(first->elements().size(), 1u);
    EXPECT_EQ(first->elements()[0]->elementItems[0]->itemGuessID, "31");
    page->requestGuessData();
    // This shows only that the second request has arrived. The next wait lets its answer be taken
    // in, without which the comparison of the two views would prove nothing.
    ASSERT_TRUE(qvtest::runUntil([&] { return count("/guess/") == 2; }));
    EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    // The same object has to be there: a repeated load may not put a second header in place of the
    // first.
    EXPECT_EQ(page->guessV, first);
}

TEST_F(DetailGuessTest, TheGuessViewsButtonsOpenTheirScreens) {
    // Pairs a button code with a check on the screen it opens. An empty toast text means that the
    // toast is not looked at.
    struct Case {
        int code;
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> opened;
        const char* toast;
    } cases[] = {
        {1, [](const auto& top) { return std::dynamic_pointer_cast<UserLoginViewController>(top) != nullptr; },
         "请使用QQ或者微博登录才能参加竞猜"},
        {2, [](const auto& top) { return std::dynamic_pointer_cast<SubWebViewController>(top) != nullptr; }, ""},
        {4,
         [](const auto& top) {
             // The right class alone is not enough: the flags and the referer that the page hands
             // to the new screen are checked with it.
             const auto mine = std::dynamic_pointer_cast<UserGuessViewController>(top);
             return mine && mine->hiddenNavBtn && mine->barExit && mine->statisReferer() == "综合内页-";
         },
         ""},
        {8,
         [](const auto& top) {
             const auto board = std::dynamic_pointer_cast<GuessBillboardViewController>(top);
             return board && board->statisReferer() == "综合内页-";
         },
         ""},
    };
    for (const auto& c : cases) {
        // A new page for each code, so the screen on top and the isPushing mark can only come from
        // this case.
        auto page = guessPage();
        page->guessViewButtonEvent(c.code);
        EXPECT_TRUE(c.opened(nav->topViewController())) << c.code;
        EXPECT_TRUE(page->isPushing) << c.code;
        if (*c.toast) EXPECT_EQ(windowToast(), c.toast);
    }
    EXPECT_EQ(QVDetailViewController::guessRuleURL(), "http://guess.qv.quorvex.test/guess/rule.html");
}

TEST_F(DetailGuessTest, ABetIsPostedAndItsAnswerShown) {
    // Each case runs the whole dialogue, two refused amounts and one accepted, and differs only in
    // what the server answers to the accepted one.
    struct Case {
        const char* name;
        std::string answer;
        const char* toast;
        const char* gold;
    } cases[] = {
        {"placed", Json{{"info", "投注成功"}, {"data", {{"user_gold", 450}, {"title", "谁先进球"}}}}.dump(), "投注成功", "450"},
        // A failed bet is told, not taken for one placed.
        {"not a dictionary", "[]", "请求失败", "500"},
    };
    for (const auto& c : cases) {
        serveJsonPost("/guess/ajax/guessOrderSave.php", c.answer);
        // Lets the toast of the previous case run out before this one starts reading toasts.
        qvtest::advance(10);
        auto page = guessPage();
        page->showGuessData(guessData(true));
        const auto element = page->guessV->elements()[0];
        // Takes the second choice, id 312 of guess 31, which is why the posted form has to carry
        // these two ids.
        page->clickGuessItemEventWithUserInfo(page->guessV->userInfo(), element->elementItems[1], element);
        std::shared_ptr<PopGuessInputV> pop;
        // The input box is added to the navigation view and not to the page's own view. If several
        // are found, the last one wins, which is the one lying on top.
        for (const auto& child : nav->view()->subviews())
            if (auto found = std::dynamic_pointer_cast<PopGuessInputV>(child)) pop = found;
        ASSERT_TRUE(pop) << c.name;
        EXPECT_EQ(pop->titleLabel->text(), "  请输入金币数量(当前可用金币500)");
        // Taken before the first submit, so that a request sent by either refused amount would
        // show up in the count.
        const std::size_t before = count("/guess/ajax/guessOrderSave.php");
        // 5 is below the guess's minimum of 10, so it has to be refused on the device.
        pop->inputField->setText("5");
        pop->submitEvent();
        EXPECT_EQ(windowToast(), "您投注的金币不足");
        // 201 is one above the maximum of 200. No toast is compared here; the request count
        // further down proves that nothing was sent.
        pop->inputField->setText("201");
        pop->submitEvent();
        // The refusals' toasts go before the answer's.
        qvtest::advance(10);
        // 50 lies between the limits and within the 500 gold the user has, so this one is posted.
        pop->inputField->setText("50");
        pop->submitEvent();
        ASSERT_TRUE(qvtest::runUntil([&] { return windowToast() == c.toast; })) << c.name;
        // Three submits but one request: only the accepted amount reached the server.
        EXPECT_EQ(count("/guess/ajax/guessOrderSave.php"), before + 1) << c.name;
        const auto request = server.lastRequest("/guess/ajax/guessOrderSave.php");
        const std::multimap<std::string, std::string> form{
            {"act", "add"}, {"answer_id", "312"}, {"credit", "50"}, {"guess_id", "31"}};
        for (const auto& [key, value] : form) EXPECT_EQ(request->params.find(key)->second, value) << key;
        // A placed bet takes over the balance from the answer, where the number 450 becomes the
        // text "450". An unreadable answer leaves the old 500 untouched.
        EXPECT_EQ(page->guessV->userInfo()->infoGold, c.gold) << c.name;
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    }
    // From the text-live list there is no user line: the plain title.
    auto page = guessPage();
    auto element = BaseObject::create<GuessElement>(guessData(false)["guess"][0]);
    // The user line is null on this path, so there is no balance to put into the title and the
    // part in brackets is left out.
    page->clickGuessItemEventWithUserInfo(nullptr, element->elementItems[0], element);
    // The box was added last, so it is the last subview of the navigation view.
    const auto pop = std::dynamic_pointer_cast<PopGuessInputV>(nav->view()->subviews().back());
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->titleLabel->text(), "  请输入金币数量");
}

// A tipping panel answer of a signed-in user with two amounts.
std::string panelData() {
    return Json{{"status", true},
                {"data", {{"remain_sum", "80"}, {"remain_sum_word", "余额："}, {"custom", "充值"},
                          {"reward_list", Json::array({{{"sum", "10"}, {"name", "10金币"}, {"product_id", "p10"}},
                                                       {{"sum", "50"}, {"name", "50金币"}, {"product_id", "p50"}}})}}}}
        .dump();
}

// Runs through the possible answers to a request for the panel: data, a demand to sign in, a
// refusal with or without a text, an unreadable body and a failed request. Whatever comes, the
// waiting animation has to end.
TEST_F(DetailGuessTest, OpeningTheTippingPanel) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;  // none: the service is not reached
        bool panel;
        bool login;
        const char* toast;
        bool movedOn = false;  // another page was pushed before the answer came
    } cases[] = {
        {"data", panelData(), true, false, ""},
        {"data after the user moved on", panelData(), false, false, "", true},
        {"login needed", Json{{"status", false}, {"code", 10000}, {"msg", "请登录"}}.dump(), false, true, ""},
        {"refused", Json{{"status", false}, {"code", 3}, {"msg", "活动已结束"}}.dump(), false, false, "活动已结束"},
        {"refused without msg", Json{{"status", false}, {"code", 3}}.dump(), false, false, "服务器异常"},
        {"not a dictionary", std::string("\"x\""), false, false, "请求失败"},
        {"failed", std::nullopt, false, false, "请求失败"},
    };
    for (const auto& c : cases) {
        qvtest::advance(10);
        // A case without an answer is played by an error status of 500.
        if (c.answer) serveJsonPost("/api/user/rewardlist", *c.answer);
        else server.route("POST", "/api/user/rewardlist", [](const auto&) { return qvtest::Reply::text("", 500); });
        auto page = guessPage();
        page->actionRewardAction();
        // Covers the page before its answer is taken in, then waits until the answer has been
        // handled. A panel or a toast after that would be a late reaction on a page the user has
        // left.
        if (c.movedOn) {
            nav->pushViewController(ui::ViewController::create<ui::ViewController>(), false);
            ASSERT_TRUE(qvtest::waitForLoadsToEnd()) << c.name;
        }
        // Any of three outcomes ends the wait: the panel is shown, a toast appears, or another
        // screen is on top. When the user has moved on, the third already holds.
        ASSERT_TRUE(qvtest::runUntil([&] {
            return (page->popRewardView && page->popRewardView->isShown()) || !pageToast().empty() ||
                   nav->topViewController() != page;
        })) << c.name;
        // Gives what follows the answer another second, short enough for the toast still to be
        // there when it is compared below.
        qvtest::advance(1);
        EXPECT_FALSE(Common::isWaitingAnimating(std::static_pointer_cast<ui::ViewController>(page))) << c.name;
        EXPECT_EQ(server.lastRequest("/api/user/rewardlist")->params.find("match_id")->second, "77");
        EXPECT_EQ(page->popRewardView && page->popRewardView->isShown(), c.panel) << c.name;
        EXPECT_EQ(std::dynamic_pointer_cast<UserLoginViewController>(nav->topViewController()) != nullptr, c.login) << c.name;
        if (*c.toast) EXPECT_EQ(pageToast(), c.toast) << c.name;
        if (c.movedOn) EXPECT_EQ(pageToast(), "") << c.name;
        if (c.panel) {
            const auto& panel = *page->popRewardView;
            // Three cells for two amounts: the panel adds one extra cell after them.
            EXPECT_EQ(page->popRewardView->collectionViewNumberOfItemsInSection(*panel.collectionView, 0), 3);
            EXPECT_EQ(page->popRewardView->sumLabel->text(), "80");
            page->popRewardView->dismiss();
        }
    }
}

// Calls the page's panel callback directly with an index and checks what is sent, which toast
// appears and whether the balance changes.
TEST_F(DetailGuessTest, SendingATip) {
    QVRewardModel model;
    // In each entry the first field is the sum and the last the product id. Both are looked up
    // again below and compared with the request.
    model.reward_list = {{"10", "10金币", "", "", "", "p10"}, {"50", "50金币", "", "", "", "p50"}};
    model.remain_sum = "80";
    // The list has two amounts, so the indexes 0 and 1 are valid and 2 lies just past the end.
    struct Case {
        const char* name;
        long index;
        std::optional<std::string> answer;
        bool sent;
        const char* toast;
        const char* balance;
    } cases[] = {
        {"tipped", 1, Json{{"status", true}, {"data", {{"msg", "打赏成功"}, {"remain_sum", 30}}}}.dump(), true, "打赏成功", "30"},
        {"refused", 0, Json{{"status", false}, {"msg", "余额不足"}}.dump(), true, "余额不足", "80"},
        {"refused without msg", 0, Json{{"status", false}}.dump(), true, "服务器异常", "80"},
        {"not a dictionary", 0, std::string("[]"), true, "打赏失败", "80"},
        // No amount at the index: nothing is sent.
        {"no amount", 2, std::nullopt, false, "", "80"},
    };
    for (const auto& c : cases) {
        if (c.answer) serveJsonPost("/api/user/reward", *c.answer);
        auto page = guessPage();
        // The panel is put in place by hand, so no reward list has to be served for this test.
        page->popRewardView = QVPopRewardView::create({0, 300, 320, 200});
        page->popRewardView->setRewardModel(model);
        const std::size_t before = count("/api/user/reward");
        page->popRewardViewDidClickedRewardButtonActionWithSelectedIndex(*page->popRewardView, c.index);
        if (c.sent) ASSERT_TRUE(qvtest::runUntil([&] { return pageToast() == c.toast; })) << c.name;
        // Matters most for the case without an amount: a request sent by mistake gets time to
        // arrive before the count is compared.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        EXPECT_EQ(count("/api/user/reward") - before, c.sent ? 1u : 0u) << c.name;
        // Only a successful tip changes the balance, from 80 to the 30 in its answer; the other
        // cases keep 80.
        EXPECT_EQ(page->popRewardView->sumLabel->text(), c.balance) << c.name;
        // Without a request there is nothing to compare, and the case's index would reach past the
        // end of the list below.
        if (!c.sent) continue;
        const auto request = server.lastRequest("/api/user/reward");
        EXPECT_EQ(request->params.find("reward_sum")->second, model.reward_list[static_cast<std::size_t>(c.index)].sum);
        EXPECT_EQ(request->params.find("product_id")->second,
                  model.reward_list[static_cast<std::size_t>(c.index)].product_id);
        EXPECT_EQ(request->params.find("type")->second, "2");
    }
}

TEST_F(DetailGuessTest, ThePanelsExtraCellOpensTheTopUpCentreAndRankTheRanking) {
    auto page = guessPage();
    QVRewardModel model;
    model.reward_list = {{"10", "10金币", "", "", "", "p10"}};
    page->popRewardView = QVPopRewardView::create({0, 300, 320, 200});
    // Makes the page the panel's delegate, so the taps below go through the panel as they would
    // for a user.
    page->popRewardView->setDelegate(std::static_pointer_cast<QVPopRewardViewDelegate>(page));
    page->popRewardView->setRewardModel(model);
    // With one amount, cell 0 is that amount and cell 1 the extra cell. Tapping an amount opens no
    // screen, so the page stays on top.
    page->popRewardView->cellTapped(0);
    EXPECT_EQ(nav->topViewController(), page);
    page->popRewardView->cellTapped(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<QVTopUpCenterViewController>(nav->topViewController()));
    nav->popViewControllerAnimated(false);
    page->popRewardView->rankButtonTapped();
    const auto web = std::dynamic_pointer_cast<WebViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    // std::get throws if the field holds another type, so this line also requires the address to
    // be kept as a string.
    EXPECT_EQ(std::get<std::string>(web->data), "http://coin.qv.quorvex.test/rank?match_id=77");
    // The id is one query value, whatever it holds.
    nav->popViewControllerAnimated(false);
    // Unescaped, this id would end at the ampersand and add a second parameter x. Escaped, "&"
    // becomes %26 and "=" becomes %3D.
    page->matchID = "77&x=1";
    page->popRewardView->rankButtonTapped();
    const auto escaped = std::dynamic_pointer_cast<WebViewController>(nav->topViewController());
    ASSERT_TRUE(escaped);
    EXPECT_EQ(std::get<std::string>(escaped->data), "http://coin.qv.quorvex.test/rank?match_id=77%26x%3D1");
}

// Goes from the guess tab to the sign-in screen and back. The signed-out list has to be asked for
// a second time once the user is known.
TEST_F(DetailGuessTest, SigningInFromTheGuessTabAsksForTheGuessesAgain) {
    const std::string body = guessData(false).dump();
    server.route("GET", "/guess/", [body](const auto&) { return qvtest::Reply::json(body); });
    auto page = guessPage();
    page->createSignalScrollVWithDic({{"title", "甲 vs 乙"}});
    const long guess = page->switchBtn->titleIndexInBtnV("竞猜");
    ASSERT_GE(guess, 0);
    // The lookup counts titles from 0 while the selection counts buttons from 1, hence the added
    // one.
    page->switchBtn->btnSelectOrigionAtIndex(guess + 1);
    ASSERT_EQ(page->switchBtn->currentTitle(), "竞猜");
    // Stands for the end of the scroll to the tab, which is what asks for the guesses the first
    // time.
    page->scrollEndUpdateTable();
    ASSERT_TRUE(qvtest::runUntil([&] { return count("/guess/") == 1; }));
    // The first load has to be over, so that the second request counted below can only come from
    // signing in.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    page->guessViewButtonEvent(NeiyeGuessView::kLoginCode);
    const auto login = std::dynamic_pointer_cast<UserLoginViewController>(nav->topViewController());
    ASSERT_TRUE(login);
    // Calls the sign-in callback directly, with no outside service involved.
    login->authQQdelegateWith("球迷小王", "", "OPENQQ", std::nullopt);
    ASSERT_TRUE(qvtest::runUntil([&] { return count("/guess/") == 2; }));
    // The sign-in screen has to close itself and leave the page on top again.
    EXPECT_EQ(nav->topViewController(), page);
}

}  // namespace
