// The trade kits driven through a partner shop's pages on a loopback server: the page a page
// object names loads into the given web view, the page's own links answer the kit (a payment
// with the orders the shop names, then the hand-back to the app; a cancel), the login kit's
// authorisation page sends the user back with a code or a refusal, and the second kit's pages
// open on the source's stack.

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kits/KitPageScreen.h"
#include "platform/kits/SecondTradeKit.h"
#include "platform/kits/TradeKit.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/ApplicationDelegate.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace {

// Records the addresses other programs open the app with.
struct OpenedURLs : ui::ApplicationDelegate {
    // Kept in order of arrival for the fixture's whole life, so a test that plays several rounds
    // clears it at the start of each.
    std::vector<std::string> urls;
    // Answers yes to this one operation alone; it has to match the method overridden below, which
    // is where the addresses are recorded.
    bool responds(Op op) const override { return op == Op::OpenURLSourceApplicationAnnotation; }
    bool applicationOpenURLSourceApplicationAnnotation(ui::Application&, const std::string& url, const std::string&,
                                                       const fnd::Json&) override {
        urls.push_back(url);
        return true;
    }
};

// The charset is declared in the page as well as in the reply's content type, because the tests
// find their links by Chinese text.
std::string page(const std::string& body) {
    return "<html><head><meta charset='utf-8'></head><body>" + body + "</body></html>";
}

// Compares the whole run, not a part of it: "付款" would not find "确认付款". The first match wins and
// comes back as an optional, so the same call serves as a waiting condition (is it there yet?) and
// as the source of the frame to tap.
std::optional<ui::WebView::TextRun> runOf(const ui::WebView& web, const std::string& text) {
    for (const auto& run : web.visibleTextRuns()) {
        if (run.text == text) return run;
    }
    return std::nullopt;
}

// Waits until the page shows the text, then taps it as a user does.
bool tapText(ui::WebView& web, const std::string& text) {
    // False means the text never came up before the wait gave up; callers assert on it, since the
    // steps after a tap would otherwise wait for an answer nobody asked for.
    if (!qvtest::runUntil([&] { return runOf(web, text).has_value(); })) return false;
    // The run is looked up again because the wait above keeps only whether it was there, not
    // where.
    web.tapPageAt(runOf(web, text)->frame.center());
    return true;
}

// Puts a partner shop and a small app around the kits. The loopback server plays the shop, its
// payment interface and its login pages; the window shows a navigation controller with one plain
// screen, which the tests pass to the kits as the source. The kits themselves are shared
// instances, while the server is made anew for each test, so a test configures its kit with this
// server's origin before it shows a page.
class TradeKitShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        // The navigation controller is what the login page is presented on and what the second
        // kit's pages are pushed onto.
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        // The recorder is set before the launch, so it is already the delegate when a kit hands
        // the user back.
        ui::Application::sharedApplication().setDelegate(opened);
        ui::Application::sharedApplication().launch();
        // One page carries a link for each outcome: a payment that succeeds, a cancel, a sold-out
        // item (9009) and an item whose payment gets an unreadable reply. The item in the link
        // decides the outcome, not the page's own address, which stays /item/9001.
        server.route("GET", "/item/9001", [](const qvtest::ReceivedRequest&) {
            return qvtest::Reply{200,
                                 page("<h2>主场球衣</h2><p>¥199.00</p><p><a href='tradekit://pay?item=9001'>确认付款</a></p>"
                                      "<p><a href='tradekit://cancel?item=9001'>取消</a></p>"
                                      "<p><a href='tradekit://pay?item=9009'>售罄付款</a></p>"
                                      "<p><a href='tradekit://pay?item=broken'>坏答复</a></p>"),
                                 "text/html; charset=utf-8"};
        });
        // Serves both kits: the first sends the item as "item", the second as "sku". Item 9009
        // gives a failed order S2, "broken" gives text that is not JSON, and any other value, such
        // as 9001 or the second kit's 100001, gives a paid order S1.
        server.route("GET", "/api/pay", [](const qvtest::ReceivedRequest& request) {
            const std::string item = request.param("item").empty() ? request.param("sku") : request.param("item");
            if (item == "broken") return qvtest::Reply::json("not json");
            if (item == "9009") return qvtest::Reply::json(R"({"paid": [], "failed": ["S2"]})");
            return qvtest::Reply::json(R"({"paid": ["S1"], "failed": []})");
        });
        // Pages whose own script, frame or scripted click asks for a payment.
        const std::string payLink = "<a id='pay' href='tradekit://pay?item=9002'>脚本付款</a>";
        // Every page below ends with this link, so a test has something to tap whose answer shows
        // that the page was up and the kit was listening.
        const std::string cancel = "<p><a href='tradekit://cancel'>取消</a></p>";
        // Three ways for a page to follow a pay link without the user: by setting its location, by
        // a frame it adds, and by a click made in script. They name item 9002, which no user tap
        // on the shop's page names, so a payment from them would stand out among the requests.
        for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
                 {"/pays-by-script", "<script>location.href = 'tradekit://pay?item=9002';</script>" + cancel},
                 {"/pays-by-frame",
                  "<script>var f = document.createElement('iframe'); f.src = 'tradekit://pay?item=9002';"
                  "document.body.appendChild(f);</script>" + cancel},
                 {"/pays-by-scripted-click",
                  "<p>" + payLink + "</p><script>document.getElementById('pay').click();</script>" + cancel}}) {
            // The page is built here and kept inside the handler, because the list's strings are
            // gone once the loop ends, long before a request comes. In the capture the right-hand
            // "page" is still the function; inside the handler the name means the finished text.
            server.route("GET", path, [page = page(body)](const qvtest::ReceivedRequest&) {
                return qvtest::Reply{200, page, "text/html; charset=utf-8"};
            });
        }
        server.route("GET", "/oauth/authorize", [](const qvtest::ReceivedRequest& request) {
            const std::string back = request.param("redirect_uri") + "?state=" + request.param("state");
            return qvtest::Reply{200,
                                 page("<p><a href='" + back + "&code=c1'>同意授权</a></p><p><a href='" + back +
                                      "&error=access_denied'>拒绝</a></p><p><a href='" + request.param("redirect_uri") +
                                      "?state=other&code=c1'>别人的</a></p>"),
                                 "text/html; charset=utf-8"};
        });
        // Only the code c1 can be exchanged for a nickname; any other code gets an error body with
        // status 400.
        server.route("GET", "/oauth/token", [](const qvtest::ReceivedRequest& request) {
            return request.param("code") == "c1" ? qvtest::Reply::json(R"({"nick": "看台球迷"})")
                                                 : qvtest::Reply::json(R"({"error": "invalid_code"})", 400);
        });
        // The second kit's page speaks its own link scheme, "martkit", and names the item as
        // "sku".
        server.route("GET", "/item/100001", [](const qvtest::ReceivedRequest&) {
            return qvtest::Reply{200,
                                 page("<p><a href='martkit://pay?sku=100001'>确认付款</a></p>"
                                      "<p><a href='martkit://cancel?sku=100001'>取消</a></p>"),
                                 "text/html; charset=utf-8"};
        });
    }
    // The origin is that of the running server, so it has to be asked for at run time; only the
    // app's return scheme differs between tests.
    kit::TradeKitSettings settings(const std::string& scheme) const { return {server.origin(), scheme}; }

    // Members are destroyed in reverse order, so the server, declared first, outlives the window
    // and the screens whose pages talk to it.
    qvtest::LoopbackServer server;
    std::shared_ptr<OpenedURLs> opened = std::make_shared<OpenedURLs>();
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create<ui::ViewController>();
    // Built from the screen, so it has to stay declared after it.
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::create(screen);
};

}  // namespace

// Checks addresses only; no page is loaded, which is why made-up hosts will do.
TEST_F(TradeKitShopTest, PageObjectsNameTheShopsAddresses) {
    auto& trade = kit::TradeKit::shared();
    // Has to be asked before configure, as the kit is shared and keeps the settings it is given.
    EXPECT_FALSE(trade.pageAddress(kit::TradePage::myCart())) << "unconfigured: nothing";
    trade.configure({"http://shop.test", "qvtrade"});
    EXPECT_EQ(trade.pageAddress(kit::TradePage::itemDetail("9001")), "http://shop.test/item/9001");
    // Dots and slash are both escaped, so the whole id stays one path segment. Left as it is,
    // "/item/../orders" would resolve to the shop's order page.
    EXPECT_EQ(trade.pageAddress(kit::TradePage::itemDetail("../orders")), "http://shop.test/item/%2E%2E%2Forders");
    EXPECT_EQ(trade.pageAddress(kit::TradePage::myOrders(0, true)), "http://shop.test/orders?state=0&all=1");
    EXPECT_EQ(trade.pageAddress(kit::TradePage::myCart()), "http://shop.test/cart");
    // A page given by its full address is taken as it stands, even on another host.
    EXPECT_EQ(trade.pageAddress(kit::TradePage::url("http://other.test/p")), "http://other.test/p");
    EXPECT_TRUE(trade.handleOpenURL("qvtrade://trade?result=paid"));
}

// Each round uses a new web view and one link: show the page, tap, wait for the answer, then let
// the return delay pass and look at what the app was opened with.
TEST_F(TradeKitShopTest, TheShopPagesLinksAnswerTheKit) {
    const struct {
        const char* link;
        // The callback's outcome as text: the first paid or failed order, or the error's code. A
        // cancel gives code 2, a payment reply that cannot be read gives code 1.
        std::string answer;
        bool handsBack;
    } cases[] = {{"确认付款", "paid S1", true},
                 {"售罄付款", "failed S2", false},
                 {"取消", "error 2", false},
                 {"坏答复", "error 1", false}};
    auto& trade = kit::TradeKit::shared();
    trade.configure(settings("qvtrade"));
    for (const auto& c : cases) {
        // The recorder lives through all rounds; without this, the first round's hand-back would
        // be counted again in the later ones.
        opened->urls.clear();
        auto web = ui::WebView::create({0, 0, 320, 400});
        screen->view()->addSubview(web);
        std::vector<std::string> answers;
        trade.show(
            screen, web, kit::TradePage::itemDetail("9001"), {2},
            [&](const kit::TradeResult& result) {
                // For item 9009 the paid list is empty, so the first failed order is written down:
                // "failed S2".
                answers.push_back(result.paySucceededOrders.empty() ? "failed " + result.payFailedOrders.at(0)
                                                                     : "paid " + result.paySucceededOrders.at(0));
            },
            [&](const fnd::Error& error) { answers.push_back("error " + std::to_string(error.code)); });
        ASSERT_TRUE(tapText(*web, c.link)) << c.link;
        ASSERT_TRUE(qvtest::runUntil([&] { return !answers.empty(); })) << c.link;
        // The whole list is compared, so an outcome reported twice by now fails as well as a wrong
        // one.
        EXPECT_EQ(answers, std::vector<std::string>{c.answer}) << c.link;
        // The tapped link went to the kit and not to the web view, which is still on the item's
        // page.
        EXPECT_EQ(web->request()->url.path(), "/item/9001") << c.link;
        // The partner hands the user back only after a payment.
        qvtest::advance(kit::TradeKit::kReturnDelay);
        // Looked at only after the delay, so an empty list means that no hand-back was made, not
        // that it is still to come.
        EXPECT_EQ(opened->urls, c.handsBack ? std::vector<std::string>{"qvtrade://trade?result=paid"}
                                            : std::vector<std::string>{})
            << c.link;
        web->removeFromSuperview();
    }
    ASSERT_TRUE(server.lastRequest("/api/pay"));
}

// The items the shop was asked to pay.
std::vector<std::string> paidItems(const qvtest::LoopbackServer& server) {
    // Repeats are kept and the order is that of arrival, so a payment asked twice shows as two
    // entries.
    std::vector<std::string> items;
    for (const auto& request : server.requests())
        if (request.path == "/api/pay") items.push_back(request.param("item"));
    return items;
}

TEST_F(TradeKitShopTest, OnlyTheUsersTapOnTheShopsPagePaysAndOncePerShownPage) {
    auto& trade = kit::TradeKit::shared();
    trade.configure(settings("qvtrade"));
    // The app loads a pay link (a banner's or a push's address), the page's script, frame or
    // scripted click asks for one, the user taps one on another origin's page: none pays. The
    // user's "取消" ends each page as the barrier after which a payment would have been asked.
    qvtest::LoopbackServer otherShop;
    // Offers the same kind of links as the shop, but this server's origin is not the one in the
    // kit's settings.
    otherShop.route("GET", "/pay-link", [](const qvtest::ReceivedRequest&) {
        return qvtest::Reply{200,
                             page("<p><a href='tradekit://pay?item=9002'>别处付款</a></p>"
                                  "<p><a href='tradekit://cancel'>取消</a></p>"),
                             "text/html; charset=utf-8"};
    });
    for (const auto& address : {std::string("tradekit://pay?item=9002"), server.url("/pays-by-script"),
                                server.url("/pays-by-frame"), server.url("/pays-by-scripted-click"),
                                otherShop.url("/pay-link")}) {
        auto web = ui::WebView::create({0, 0, 320, 400});
        screen->view()->addSubview(web);
        std::vector<std::string> answers;
        trade.show(
            screen, web, kit::TradePage::url(address), {2}, [&](const kit::TradeResult&) { answers.push_back("paid"); },
            [&](const fnd::Error& error) { answers.push_back("error " + std::to_string(error.code)); });
        // This address is no page, so there is nothing on it to tap: the loop is run until idle
        // and not even a cancel is expected. The rfind call at position 0 tests whether the
        // address starts with "tradekit:".
        if (address.rfind("tradekit:", 0) == 0) {
            fnd::RunLoop::main().runUntilIdle();
        } else {
            // On the other origin the user really does tap the pay link; on the scripted pages the
            // request has been made without him by the time the cancel link is tapped.
            if (address.find("/pay-link") != std::string::npos) ASSERT_TRUE(tapText(*web, "别处付款"));
            ASSERT_TRUE(tapText(*web, "取消")) << address;
        }
        fnd::RunLoop::main().runUntilIdle();
        // "error 2" alone shows that the kit did hear the cancel on this page, so the lack of a
        // "paid" is not just a page that failed to load.
        EXPECT_EQ(answers, address.rfind("tradekit:", 0) == 0 ? std::vector<std::string>{}
                                                               : std::vector<std::string>{"error 2"})
            << address;
        web->removeFromSuperview();
    }
    // The user's taps on the shop's page: the second while the first is under way and the third
    // after it paid ask nothing more, and the page's reload after the payment pays nothing.
    auto web = ui::WebView::create({0, 0, 320, 400});
    screen->view()->addSubview(web);
    std::vector<std::string> answers;
    trade.show(
        screen, web, kit::TradePage::itemDetail("9001"), {2},
        [&](const kit::TradeResult&) {
            answers.push_back("paid");
            web->reload();
        },
        [&](const fnd::Error& error) { answers.push_back("error " + std::to_string(error.code)); });
    ASSERT_TRUE(tapText(*web, "确认付款"));
    // Taps directly and not through tapText, whose wait may run the loop and let the first payment
    // finish before the second tap.
    web->tapPageAt(runOf(*web, "确认付款")->frame.center());
    ASSERT_TRUE(qvtest::runUntil([&] { return !answers.empty(); }));
    // The page has been reloaded by the success callback, so this tap waits for the text to be
    // shown again.
    ASSERT_TRUE(tapText(*web, "确认付款"));
    ASSERT_TRUE(tapText(*web, "取消"));
    fnd::RunLoop::main().runUntilIdle();
    // The page still listens after the payment: the late cancel is answered, while the two extra
    // taps left no entry of their own.
    EXPECT_EQ(answers, (std::vector<std::string>{"paid", "error 2"}));
    // Covers the whole test, the five addresses above included: had one of them paid at this shop,
    // a 9002 would stand before the 9001.
    EXPECT_EQ(paidItems(server), std::vector<std::string>{"9001"});
}

TEST_F(TradeKitShopTest, TheLoginPageSendsTheUserBackWithACodeOrARefusal) {
    const struct {
        const char* link;
        // The nickname expected after the link, or nothing when the login has to fail. The two
        // failing links run first, while nobody is logged in, so the logged-out state they check
        // is not mixed up with an earlier login.
        std::optional<std::string> nick;
    } cases[] = {{"拒绝", std::nullopt}, {"别人的", std::nullopt}, {"同意授权", "看台球迷"}};
    auto& login = kit::TradeLoginKit::shared();
    login.configure(settings("qvtrade"));
    EXPECT_TRUE(login.isLoginReturnURL("qvtrade://login?code=1"));
    for (const auto& c : cases) {
        std::vector<std::string> answers;
        login.authorize(
            screen, [&] { answers.push_back("ok"); }, [&](const fnd::Error&) { answers.push_back("failed"); });
        // Read straight after authorize, with no turn of the loop between: the kit presents its
        // page during the call, inside a navigation controller of its own.
        const auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        ASSERT_TRUE(presented) << c.link;
        const auto authorisation = std::dynamic_pointer_cast<kit::KitPageScreen>(presented->topViewController());
        ASSERT_TRUE(authorisation);
        EXPECT_EQ(authorisation->title(), "授权登录");
        ASSERT_TRUE(tapText(*authorisation->webView(), c.link)) << c.link;
        ASSERT_TRUE(qvtest::runUntil([&] { return !answers.empty(); })) << c.link;
        // The "别人的" link carries a code the token route would accept, so it is the foreign state
        // that makes this round fail.
        EXPECT_EQ(answers, std::vector<std::string>{c.nick ? "ok" : "failed"}) << c.link;
        EXPECT_EQ(login.isLoggedIn(), c.nick.has_value()) << c.link;
        EXPECT_EQ(login.userNick(), c.nick.value_or("")) << c.link;
        // Gives the page time to go before it is checked to be gone; the next round presents its
        // own page on the same controller.
        qvtest::advance(1);
        EXPECT_FALSE(navigation->presentedViewController()) << c.link;
    }
    const auto asked = server.lastRequest("/oauth/authorize");
    ASSERT_TRUE(asked);
    // The return address is made of the configured scheme and "://login", the same form
    // isLoginReturnURL recognises above.
    EXPECT_EQ(asked->param("redirect_uri"), "qvtrade://login");
    // Nowhere to show the page: exactly one answer, a failure.
    std::vector<std::string> answers;
    login.authorize(
        nullptr, [&] { answers.push_back("ok"); }, [&](const fnd::Error&) { answers.push_back("failed"); });
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(answers, std::vector<std::string>{"failed"});
}

TEST_F(TradeKitShopTest, TheLoginPageIsLeftByItsCancelButtonOrWhenTheShopDoesNotAnswerWithOneFailure) {
    qvtest::LoopbackServer silentShop;
    // The origin is taken while the server runs and the server is stopped afterwards, which gives
    // a well-formed address where nobody answers.
    const std::string silent = silentShop.origin();
    silentShop.stop();
    const struct {
        std::string shop;
        bool tapsCancel;
    } cases[] = {{server.origin(), true}, {silent, false}};
    for (const auto& c : cases) {
        auto& login = kit::TradeLoginKit::shared();
        // The kit is shared, so each round starts from a cleared state before it gets its own
        // shop.
        login.resetForTesting();
        login.configure({c.shop, "qvtrade"});
        std::vector<std::string> answers;
        login.authorize(
            screen, [&] { answers.push_back("ok"); }, [&](const fnd::Error&) { answers.push_back("failed"); });
        const auto presented = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
        ASSERT_TRUE(presented) << c.shop;
        const auto authorisation = std::dynamic_pointer_cast<kit::KitPageScreen>(presented->topViewController());
        ASSERT_TRUE(authorisation);
        const auto cancel = authorisation->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(cancel && cancel->title() == "取消");
        if (c.tapsCancel) {
            // Waits for the loaded page, so that this round's failure comes from the button. In
            // the other round nothing is tapped and the failed load has to give the answer by
            // itself.
            ASSERT_TRUE(qvtest::runUntil([&] { return runOf(*authorisation->webView(), "同意授权").has_value(); }));
            cancel->sendAction();
        }
        ASSERT_TRUE(qvtest::runUntil([&] { return !answers.empty(); })) << c.shop;
        // Tapped again while the page goes: nothing more.
        cancel->sendAction();
        // Lets both the dismissal and any late second answer happen before the list is compared.
        qvtest::advance(1);
        EXPECT_EQ(answers, std::vector<std::string>{"failed"}) << c.shop;
        EXPECT_FALSE(navigation->presentedViewController()) << c.shop;
        EXPECT_FALSE(login.isLoggedIn());
    }
}

TEST_F(TradeKitShopTest, TheSecondKitsPagesOpenOnTheSourcesStackAndPayOrClose) {
    auto& second = kit::SecondTradeKit::shared();
    second.configure(settings("qvmart"));
    // The cancel comes first: the list is cleared in every round, so after the loop it still holds
    // the payment's hand-back for the check below.
    for (const char* link : {"取消", "确认付款"}) {
        opened->urls.clear();
        // The source is the plain screen, and the page goes onto the navigation controller that
        // holds it instead of being presented.
        second.openItemDetailPage("100001", screen, 2, fnd::Json());
        qvtest::advance(1);
        const auto page = std::dynamic_pointer_cast<kit::KitPageScreen>(navigation->topViewController());
        ASSERT_TRUE(page) << link;
        ASSERT_TRUE(tapText(*page->webView(), link)) << link;
        // Both links end the page: the kit takes it off the stack and the source is on top again.
        ASSERT_TRUE(qvtest::runUntil([&] { return navigation->topViewController() == screen; })) << link;
        qvtest::advance(kit::TradeKit::kReturnDelay);
        // Counted after the return delay, so the zero for a cancel is a real absence.
        EXPECT_EQ(opened->urls.size(), std::string(link) == "确认付款" ? 1u : 0u) << link;
    }
    EXPECT_EQ(opened->urls, std::vector<std::string>{"qvmart://order?result=paid"});
    EXPECT_TRUE(second.handleOpenURL("qvmart://order?result=paid"));
    // The item travels as "sku" in this kit's payment request.
    EXPECT_EQ(server.lastRequest("/api/pay")->param("sku"), "100001");
}
