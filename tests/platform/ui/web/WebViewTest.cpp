/*
 * Drives a WebView through page loads and checks what it reports back to its delegate, its
 * observers and its callers. Most pages come from a loopback HTTP server or from HTML strings, and
 * one comes from an interception rule. Each test starts a navigation, pumps with runUntil until
 * the shared delegate's state or the view's loading flag changes, then compares the recorded event
 * log, request counts or page state. The fixture builds a new server, view and delegate for each
 * test, so logs and counters start empty.
 */
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <string>
#include <vector>

using namespace ui;

namespace {

class Policy : public WebViewDelegate {
public:
    std::vector<std::string> events;
    int finished = 0;
    // Stays set until a test resets it, and load() stops waiting as soon as it holds a value.
    std::optional<fnd::Error> error;
    bool webViewShouldStartLoadWithRequestNavigationType(WebView&, const fnd::UrlRequest& r, WebViewNavigationType t) override {
        // Logged before the decision, so refused navigations also appear in the log. The number is
        // the navigation type's integer value: a click on /b.html gives "should 0 /b.html".
        events.push_back("should " + std::to_string(static_cast<int>(t)) + " " + r.url.path());
        // Searches the whole address, not just the path, so the word anywhere in a URL refuses it.
        return r.url.absoluteString().find("refuse") == std::string::npos;
    }
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override {
        ++finished;
        events.push_back("finish");
    }
    void webViewDidFailLoadWithError(WebView&, const fnd::Error& e) override {
        error = e;
        events.push_back("fail " + std::to_string(e.code));
    }
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.route("GET", "/a.html", [](const qvtest::ReceivedRequest&) {
            auto r = qvtest::Reply::text("<html><title>首页</title><p>a</p></html>");
            // The title is not ASCII, and a test reads it back through document.title, so the
            // reply names its charset.
            r.contentType = "text/html; charset=utf-8";
            return r;
        });
        server.route("GET", "/b.html", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("<p>b</p>"); });
        server.route("GET", "/slow", [](const qvtest::ReceivedRequest&) {
            auto r = qvtest::Reply::text("late");
            // Longer than the 0.5 second timeout used in the failure test, so that request expires
            // before the reply arrives.
            r.delaySeconds = 3;
            return r;
        });
        web = WebView::create({0, 0, 320, 480});
        policy = std::make_shared<Policy>();
        web->setDelegate(policy);
    }
    // Compares against the count taken before the request, so it also works for second and later
    // loads. A failure ends the wait too: a true result means the load ended, not that it
    // succeeded.
    bool load(const std::string& path) {
        const int before = policy->finished;
        web->loadRequest(fnd::UrlRequest(*fnd::Url::parse(server.url(path))));
        return qvtest::runUntil([&] { return policy->finished > before || policy->error; });
    }

    // Declared first and so destroyed last, after the fixture has let go of its view and delegate.
    qvtest::LoopbackServer server;
    std::shared_ptr<WebView> web;
    std::shared_ptr<Policy> policy;
};

}  // namespace

TEST_F(WebViewTest, EveryNavigationAsksThePolicyWithItsType) {
    ASSERT_TRUE(load("/a.html"));
    EXPECT_EQ(policy->events, (std::vector<std::string>{"should 5 /a.html", "start", "finish"}));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "首页");
    EXPECT_EQ(web->estimatedProgress(), 1.0);
    // Only the log is emptied. The finished counter keeps running, which is why the next waits
    // look for 2, 3 and 4.
    policy->events.clear();
    EXPECT_FALSE(web->clickLink("/refuse.html"));
    EXPECT_TRUE(web->clickLink("b.html"));
    ASSERT_TRUE(qvtest::runUntil([&] { return policy->finished == 2; }));
    EXPECT_EQ(policy->events, (std::vector<std::string>{"should 0 /refuse.html", "should 0 /b.html", "start", "finish"}));
    // Only /a.html and /b.html were fetched; the refused click never reached the server.
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(server.lastRequest()->header("User-Agent"), WebView::baseUserAgent());
    EXPECT_TRUE(web->canGoBack());
    EXPECT_TRUE(web->goBack());
    ASSERT_TRUE(qvtest::runUntil([&] { return policy->finished == 3; }));
    EXPECT_EQ(web->request()->url.path(), "/a.html");
    EXPECT_TRUE(web->canGoForward());
    // Entries 0 to 3 are the refused click and the three events of /b.html, so going back starts
    // at 4. Its start and finish take 5 and 6, which puts the reload at 7.
    EXPECT_EQ(policy->events[4], "should 2 /a.html");
    web->reload();
    ASSERT_TRUE(qvtest::runUntil([&] { return policy->finished == 4; }));
    EXPECT_EQ(policy->events[7], "should 3 /a.html");
}

TEST_F(WebViewTest, ServerRedirectsAskThePolicyAgain) {
    server.route("GET", "/go", [this](const auto&) { return qvtest::Reply::redirect(server.url("/b.html")); });
    server.route("GET", "/go-away", [](const auto&) { return qvtest::Reply::redirect("/refuse.html"); });
    ASSERT_TRUE(load("/go"));
    // The redirect target is put to the policy with the original type, but there is no second
    // "start": both hops count as one load.
    EXPECT_EQ(policy->events, (std::vector<std::string>{"should 5 /go", "start", "should 5 /b.html", "finish"}));
    EXPECT_EQ(web->request()->url.path(), "/b.html");
    EXPECT_EQ(web->pageContent(), "<p>b</p>");

    policy->events.clear();
    web->loadRequest(fnd::UrlRequest(*fnd::Url::parse(server.url("/go-away"))));
    // A refused redirect logs neither "finish" nor "fail", so the loading flag is the only thing
    // to wait on.
    ASSERT_TRUE(qvtest::runUntil([&] { return !web->isLoading(); }));
    EXPECT_EQ(policy->events, (std::vector<std::string>{"should 5 /go-away", "start", "should 5 /refuse.html"}));
    EXPECT_EQ(server.lastRequest()->path, "/go-away");
    // The earlier page stays in place when a redirect is refused.
    EXPECT_EQ(web->pageContent(), "<p>b</p>");
}

TEST_F(WebViewTest, BridgeSchemeGoesToTheOwnerAndLoadsNothing) {
    std::vector<std::string> calls;
    web->addBridgeScheme("jsbridge", [&](WebView&, const fnd::UrlRequest& r) { calls.push_back(r.url.absoluteString()); });
    web->loadHTMLString("<p>bridge</p>", fnd::Url::parse(server.url("/")));
    ASSERT_TRUE(qvtest::runUntil([&] { return policy->finished == 1; }));
    EXPECT_TRUE(web->navigateFromScript("jsbridge://imageClick?foo=http%3A%2F%2Fimg"));
    EXPECT_EQ(calls, (std::vector<std::string>{"jsbridge://imageClick?foo=http%3A%2F%2Fimg"}));
    // The policy is asked about bridge addresses too. The path is empty because imageClick sits in
    // the host position, and no "start" follows.
    EXPECT_EQ(policy->events.back(), "should 5 ");
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(WebViewTest, FailuresReportTimeoutAndCancel) {
    fnd::UrlRequest slow(*fnd::Url::parse(server.url("/slow")), fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData, 0.5);
    web->loadRequest(slow);
    ASSERT_TRUE(qvtest::runUntil([&] { return policy->error.has_value(); }));
    EXPECT_EQ(policy->error->code, fnd::kUrlErrorTimedOut);
    // Without this reset, the check after stopLoading would pass on the old timeout error.
    policy->error.reset();
    web->loadRequest(fnd::UrlRequest(*fnd::Url::parse(server.url("/slow"))));
    EXPECT_TRUE(web->isLoading());
    web->stopLoading();
    // Checked without pumping, so stopLoading must report the cancellation before it returns.
    ASSERT_TRUE(policy->error);
    EXPECT_EQ(policy->error->code, fnd::kUrlErrorCancelled);
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebViewTest, ScriptsUserAgentAndContentSize) {
    std::vector<gfx::Size> sizes;
    auto owner = std::make_shared<int>(0);
    web->addContentSizeObserver(owner, [&](gfx::Size s) { sizes.push_back(s); });
    web->loadHTMLString("<p>short</p>", std::nullopt);
    ASSERT_TRUE(qvtest::runUntil([&] { return policy->finished == 1; }));
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), (gfx::Size{320, 480}));  // a short page fills the bounds
    web->loadHTMLString("<body style='margin:0'><div style='height:2020px'>long</div></body>", std::nullopt);
    ASSERT_TRUE(qvtest::runUntil([&] { return policy->finished == 2; }));
    EXPECT_EQ(web->scrollView()->contentSize(), (gfx::Size{320, 2020}));

    web->setScriptHandler([](WebView&, const std::string& s) -> std::optional<std::string> {
        if (s == "document.body.offsetHeight;") return std::string("812");
        return std::nullopt;
    });
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.body.offsetHeight;"), "812");
    // The handler returns nullopt for this script, and the caller gets an empty string.
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("videoAutoPlay()"), "");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("navigator.userAgent"), WebView::baseUserAgent());
    // The view already exists at this point, so userAgent() has to pick up defaults registered
    // after its creation.
    fnd::UserDefaults::standard().registerDefaults(fnd::Json{{"UserAgent", WebView::baseUserAgent() + " quorvex/1.0"}});
    EXPECT_EQ(web->userAgent(), WebView::baseUserAgent() + " quorvex/1.0");
    // One entry for each of the three evaluations above, including the one without an answer.
    EXPECT_EQ(web->injectedScripts().size(), 3u);
}

// A page measures its web view by making it small and taking the content size it is told; the
// view may be made small again before its next layout pass, and is told once more.
TEST_F(WebViewTest, AWebViewMadeSmallIsToldItsContentSizeAfterEveryLayoutPass) {
    auto owner = std::make_shared<int>(0);
    // Resizes the view from inside its own notification, so the view must tolerate a frame change
    // while it is reporting.
    web->addContentSizeObserver(owner, [&](gfx::Size size) {
        const gfx::Rect frame = web->frame();
        web->setFrame({frame.origin, {frame.width(), size.height}});
    });
    web->loadHTMLString("<body style='margin:0'><div style='height:900px'>long</div></body>", std::nullopt);
    ASSERT_TRUE(qvtest::runUntil([&] { return policy->finished == 1; }));
    web->layoutIfNeeded();
    ASSERT_EQ(web->frame().height(), 900);
    const auto fold = [&] { web->setFrame({web->frame().origin, {web->frame().width(), 10}}); };
    fold();
    web->layoutIfNeeded();  // told 900: unfolded, but not yet laid out at 900
    // The content is 900 high both times while the frame goes 10, 900, 10. A view that reported
    // only changed sizes would stay silent here and remain at 10.
    fold();                 // folded again before the next pass
    web->layoutIfNeeded();
    web->layoutIfNeeded();
    EXPECT_EQ(web->frame().height(), 900);
}

TEST_F(WebViewTest, AContentSizeObserverCanBeRemovedByItsOwner) {
    int first = 0;
    int second = 0;
    auto owner = std::make_shared<int>(0);
    auto other = std::make_shared<int>(0);
    web->addContentSizeObserver(owner, [&](gfx::Size) { ++first; });
    web->addContentSizeObserver(other, [&](gfx::Size) { ++second; });
    // Removal goes by the owner's address: both owners hold 0, yet only the first observer goes.
    web->removeContentSizeObserver(owner.get());
    EXPECT_EQ(web->contentSizeObserverCount(), 1u);
    web->loadHTMLString("<p>text</p>", std::nullopt);
    ASSERT_TRUE(qvtest::runUntil([&] { return policy->finished == 1; }));
    EXPECT_EQ(first, 0);
    EXPECT_GT(second, 0);
}

TEST_F(WebViewTest, InterceptedRequestsLoadWithoutTheNetwork) {
    auto& registry = fnd::UrlInterception::shared();
    // The registry is shared beyond this test, so the rule matches a single host and is removed at
    // the end.
    const auto rule = registry.addRule([](const fnd::UrlRequest& r) { return r.url.host() == "video.quorvex.test"; },
                                       [](const fnd::UrlRequest&) -> std::optional<fnd::InterceptedResponse> {
                                           fnd::InterceptedResponse answer;
                                           answer.body = "<title>intercepted</title>";
                                           return answer;
                                       });
    web->loadRequest(fnd::UrlRequest(*fnd::Url::parse("http://video.quorvex.test/play")));
    // Also stops on an error, so a request the rule missed need not wait for a finish that never
    // comes.
    ASSERT_TRUE(qvtest::runUntil([&] { return policy->finished == 1 || policy->error; }));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "intercepted");
    registry.removeRule(rule);
}
