// What a page of the web leads to (its links, forms, script navigations and the redirects of
// their loads) reaches no address of this machine, judged where each connection goes: a name
// that resolves to 127.0.0.1 reaches nothing there. The page's own host is a test server that a
// connect-to entry places, standing for a server of the web; the app's own pages keep their reach.

#include "platform/foundation/net/NetworkTesting.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A name the test resolves to 127.0.0.1 itself, as the resolver would answer it (no connect-to
// entry places it): it does not read as a loopback host, so only the address dialled tells.
constexpr const char* kNameResolvingHere = "here.quorvex.test";

class Outcomes : public ui::WebViewDelegate {
public:
    int ended = 0;
    std::optional<fnd::Error> lastError;
    void webViewDidFinishLoad(ui::WebView&) override {
        ++ended;
        lastError.reset();
    }
    void webViewDidFailLoadWithError(ui::WebView&, const fnd::Error& error) override {
        ++ended;
        lastError = error;
    }
};

class WebPageLeadsTest : public ManualClockTest {
protected:
    void SetUp() override {
        const std::string targetPort = std::to_string(target.port());
        fnd::resolveNamesForTesting({std::string(kNameResolvingHere) + ":" + targetPort + ":127.0.0.1"});
        loopbackTarget = "http://" + std::string(kNameResolvingHere) + ":" + targetPort + "/secret";
        target.route("*", "/secret", [](const auto&) { return qvtest::Reply::text("<p>本机</p>"); });
        web.route("GET", "/page.html", [](const auto&) { return qvtest::Reply::text("<p>网页</p>"); });
        web.route("GET", "/next.html", [](const auto&) { return qvtest::Reply::text("<p>下一页</p>"); });
        web.route("*", "/hop", [this](const auto&) { return qvtest::Reply::redirect(loopbackTarget); });
        const std::string port = std::to_string(web.port());
        setenv("QUORVEX_CONNECT_TO", ("outside.quorvex.test:" + port + ":127.0.0.1:" + port).c_str(), 1);
        view->setDelegate(outcomes);
    }
    void TearDown() override {
        qvtest::runUntil([] { return qvtest::loadsHaveEnded(); });
        unsetenv("QUORVEX_CONNECT_TO");
    }
    std::string outside(const std::string& path) const {
        return "http://outside.quorvex.test:" + std::to_string(web.port()) + path;
    }
    // Runs `step` and waits until the load it started ended (finished or failed).
    bool endsAfter(const std::function<bool()>& step) {
        const int before = outcomes->ended;
        if (!step()) return false;
        return qvtest::runUntil([&] { return outcomes->ended > before; });
    }
    bool show(const std::string& address) {
        return endsAfter([&] {
            view->loadRequest(fnd::UrlRequest(*fnd::Url::parse(address)));
            return true;
        });
    }

    qvtest::LoopbackServer web;
    qvtest::LoopbackServer target;
    std::string loopbackTarget;
    std::shared_ptr<ui::WebView> view = ui::WebView::create({0, 0, 320, 480});
    std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
};

}  // namespace

TEST_F(WebPageLeadsTest, APageOfTheWebLeadsToNoNameThatResolvesToThisMachine) {
    struct Row {
        const char* name;
        std::function<bool(ui::WebView&)> step;
    };
    const std::vector<Row> rows = {
        {"a link", [&](ui::WebView& w) { return w.clickLink(loopbackTarget); }},
        {"a form", [&](ui::WebView& w) { return w.submitForm(loopbackTarget, "post", {{"a", "1"}}); }},
        {"a script", [&](ui::WebView& w) { return w.navigateFromScript(loopbackTarget); }},
        {"a link whose load is redirected", [&](ui::WebView& w) { return w.clickLink(outside("/hop")); }},
        {"the page's own load redirected", [&](ui::WebView& w) {
             w.loadRequest(fnd::UrlRequest(*fnd::Url::parse(outside("/hop"))));
             return true;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(show(outside("/page.html")));
        ASSERT_FALSE(outcomes->lastError);
        ASSERT_TRUE(endsAfter([&] { return row.step(*view); }));
        ASSERT_TRUE(outcomes->lastError);
        EXPECT_EQ(outcomes->lastError->code, fnd::kUrlErrorCannotConnectToHost);
        EXPECT_EQ(target.requestCount(), 0u);
    }

    // The web it still reaches: a link to a host of the web.
    ASSERT_TRUE(show(outside("/page.html")));
    ASSERT_TRUE(endsAfter([&] { return view->clickLink(outside("/next.html")); }));
    EXPECT_FALSE(outcomes->lastError);
    EXPECT_TRUE(web.lastRequest("/next.html"));
}

// A page on this machine (the app's own servers live here) keeps its reach: its link to the same
// name loads.
TEST_F(WebPageLeadsTest, APageOfThisMachineStillLeadsThere) {
    ASSERT_TRUE(show(web.url("/page.html")));
    ASSERT_TRUE(endsAfter([&] { return view->clickLink(loopbackTarget); }));
    EXPECT_FALSE(outcomes->lastError);
    EXPECT_EQ(target.requestCount(), 1u);
}
