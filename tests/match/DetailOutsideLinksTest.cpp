// Links of the news body and of text-live entries come from the feed's writers: only web
// addresses off this machine and the private networks open, and their pages are outside content
// (a name that resolves to this machine reaches nothing there).
#include "platform/foundation/RunLoop.h"
#include "platform/ui/web/WebView.h"
#include "tests/core/ScopedEnvironment.h"
#include "tests/match/DetailPageFixture.h"
#include "tests/support/net/NameResolvingHere.h"
#include "web/WebViewController.h"

using detailtest::DetailPageTest;

namespace {

class DetailOutsideLinksTest : public DetailPageTest {
protected:
    void SetUp() override {
        DetailPageTest::SetUp();
        target.route("GET", "/page.html", [](const auto&) { return qvtest::Reply::text("<p>网页</p>"); });
    }
    std::shared_ptr<QVDetailViewController> pageInNavigation() {
        auto page = loadedPage(QVDetailViewController::kNews, "/news/1.htm");
        nav = ui::NavigationController::create(page);
        window->setRootViewController(nav);
        return page;
    }
    // Follows `link` the way the news body (a clicked link of its web view) or a text-live row
    // hands it on.
    void follow(QVDetailViewController& page, bool fromTextLive, const std::string& link) {
        if (fromTextLive) {
            auto row = ui::View::create();
            page.liveTextRowTapped(link, 0, *row, 0);
        } else {
            auto body = ui::WebView::create();
            EXPECT_FALSE(page.webViewShouldStartLoadWithRequest(*body, link,
                                                                static_cast<int>(ui::WebViewNavigationType::LinkClicked)));
        }
    }

    qvtest::LoopbackServer target;
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace

TEST_F(DetailOutsideLinksTest, NewsBodyAndTextLiveLinksOpenAsOutsideContent) {
    const std::string port = std::to_string(target.port());
    const ScopedEnvironment placed("QUORVEX_CONNECT_TO", "pages.outside.example:" + port + ":127.0.0.1:" + port);
    const qvtest::NameResolvingHere here("leads.here.example", target.port());
    const struct {
        const char* name;
        std::string link;
        bool opens;
        bool reaches;
    } cases[] = {
        {"a page of the web", "http://pages.outside.example:" + port + "/page.html", true, true},
        {"a name resolving to this machine", here.url("/page.html"), true, false},
        {"this machine by address", target.url("/page.html"), false, false},
        {"a private network", "http://192.168.1.1/", false, false},
        {"a file", "file:///etc/passwd", false, false},
    };
    for (const bool fromTextLive : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fromTextLive ? " from text live" : " from the news body"));
            auto page = pageInNavigation();
            const std::size_t before = target.requestsTo("/page.html").size();
            follow(*page, fromTextLive, c.link);
            fnd::RunLoop::main().advance(1);
            ASSERT_TRUE(qvtest::waitForLoadsToEnd());
            const auto opened = std::dynamic_pointer_cast<WebViewController>(nav->topViewController());
            ASSERT_EQ(opened != nullptr, c.opens);
            if (opened) {
                EXPECT_TRUE(opened->showsOutsideContent);
                EXPECT_TRUE(opened->webView()->showsOutsideContent());
            }
            EXPECT_EQ(target.requestsTo("/page.html").size(), before + (c.reaches ? 1 : 0));
            fnd::RunLoop::main().advance(5);
        }
    }
}
