/*
 * Drives the shared QVAPIHelper against a loopback HTTP server and checks both what goes out on
 * the wire and what comes back through the JSON step. A test registers routes, issues a request to
 * the server's origin and usually hands the promise to settle(), which runs the main loop until
 * the parser fulfils or rejects. The assertions then read the outcome, the request the server
 * recorded or the toast on the fixture's window. Window and server are made anew for each test,
 * while the helper, its client and its activity counter are reached through the shared instance.
 */
#include "net/QVAPIHelper.h"

#include "core/BundleInfo.h"
#include "core/KRTOnlyCara.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

namespace {

using qvtest::LoopbackServer;
using qvtest::Reply;

class QVAPIHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Requests are refused while the network counts as unreachable, so every test starts
        // online and the offline test changes this afterwards.
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi);
        // Error toasts are looked up on this window by toastText(), so it has to be up before an
        // error is handled.
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }

    // Runs a request through the JSON step and waits for its outcome.
    std::optional<fnd::Outcome<fnd::Json>> settle(const fnd::Promise<fnd::NetworkResponse>& request) {
        // Stays empty until one of the two callbacks runs, which lets the loop below use it as its
        // end condition.
        std::optional<fnd::Outcome<fnd::Json>> outcome;
        QVAPIHelper::sharedInstance().jsonParser().deserializePromise(request).then(
            [&](const fnd::Json& value) { outcome.emplace(value); },
            [&](const fnd::Error& error) { outcome.emplace(error); });
        // The result of the wait is not checked here. If neither callback ran in time the returned
        // optional is empty, so callers assert on it before they look inside.
        qvtest::runUntil([&] { return outcome.has_value(); });
        return outcome;
    }

    // Gives an empty string when no toast is up, so a missing toast shows as a failed comparison
    // and not as a null dereference.
    std::string toastText() const {
        const auto toast = ui::Toast::currentToast(*window);
        return toast ? toast->text() : "";
    }

    std::shared_ptr<ui::Window> window;
    LoopbackServer server;
};

TEST_F(QVAPIHelperTest, DefaultParametersFollowTheCallersOwnAndOnlyWhenADictionaryIsGiven) {
    // The stored choice "1" is sent as _only_care=2, as the expected string below shows.
    fnd::UserDefaults::standard().setObject("1", KRTOnlyCara::kSelectedKey);
    auto& client = QVAPIHelper::sharedInstance().httpClient();
    // These four pairs come out in a fixed order right after the caller's own, so one string
    // serves all the comparisons.
    const std::string defaults = "version_code=" + appShortVersion() + "&_only_care=2&appname=quorvex&_platform=ios";
    // The platform pair is added last, and only when the caller has none: with platform=android
    // given, the trailing platform=ios is absent.
    EXPECT_EQ(client.queryStringForData({{"page", 2}}), "page=2&" + defaults + "&platform=ios");
    EXPECT_EQ(client.queryStringForData({{"platform", "android"}}), "platform=android&" + defaults);
    // Reserved characters inside a value are escaped, so "a&b=c d" stays one value: & becomes %26,
    // = becomes %3D and the space becomes %20, not a plus sign.
    EXPECT_EQ(client.queryStringForData({{"q", "a&b=c d"}}), "q=a%26b%3Dc%20d&" + defaults + "&platform=ios");

    // The "*" verb lets this one route answer both the GET and the POST requests below.
    server.route("*", "/api", [](const auto&) { return Reply::json(R"({"status":1})"); });
    // After the path come the headers, the query dictionary and the form body; a null leaves that
    // part out.
    ASSERT_TRUE(settle(client.requestWithVerb("GET", server.origin(), "/api", nullptr, {{"page", 2}}, nullptr)));
    auto sent = server.lastRequest("/api");
    EXPECT_EQ(sent->param("page"), "2");
    EXPECT_EQ(sent->param("_only_care"), "2");
    EXPECT_NE(sent->header("Accept").find("text/css"), std::string::npos);
    EXPECT_FALSE(sent->header("User-Agent").empty());

    // Without a query dictionary even the defaults are left off, so the request arrives with no
    // parameters at all.
    ASSERT_TRUE(settle(client.requestWithVerb("GET", server.origin(), "/api", nullptr, nullptr, nullptr)));
    EXPECT_TRUE(server.lastRequest("/api")->params.empty());

    // The form body goes through the same encoding and takes the same defaults as a query; the
    // number 10 is written as plain text.
    ASSERT_TRUE(settle(client.requestWithVerb("POST", server.origin(), "/api", {{"X-Tag", "t"}}, nullptr,
                                              {{"name", "a"}, {"sum", 10}})));
    sent = server.lastRequest("/api");
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(sent->body, "name=a&sum=10&" + defaults + "&platform=ios");
    EXPECT_EQ(sent->header("X-Tag"), "t");
    EXPECT_NE(sent->header("Content-Type").find("application/x-www-form-urlencoded"), std::string::npos);
}

TEST_F(QVAPIHelperTest, OfflineRejectsAtOnceWithoutARequest) {
    // Has to come after SetUp, which reports WiFi, and before the request is made.
    fnd::Reachability::simulateStatus(fnd::NetworkStatus::NotReachable);
    auto& helper = QVAPIHelper::sharedInstance();
    std::optional<fnd::Error> error;
    // settle() is not used here on purpose: the loop is never run, so the assertion below holds
    // only if the rejection reaches the callback before then() returns.
    helper.jsonParser()
        .deserializePromise(helper.requestWithVerb("GET", server.origin(), "/api", nullptr, {{"a", 1}}, nullptr))
        .then([](const fnd::Json&) {}, [&](const fnd::Error& failure) { error = failure; });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 100);
    EXPECT_EQ(error->domain, "Internet connection unavailable.");
    EXPECT_EQ(server.requestCount(), 0u);
    // A request refused up front must not leave the activity indicator lit, since no later reply
    // would turn it off.
    EXPECT_FALSE(ui::Application::sharedApplication().isNetworkActivityIndicatorVisible());
    // The error's domain holds an English text, while the toast shown for it is a Chinese one.
    helper.handleApiError(*error);
    EXPECT_EQ(toastText(), "请检查你的网络连接,再试一次。");
}

TEST_F(QVAPIHelperTest, RepliesMapToValuesErrorsAndToasts) {
    server.route("GET", "/forbidden", [](const auto&) { return Reply::json(R"({"user_error":"没有权限"})", 403); });
    server.route("GET", "/broken", [](const auto&) { return Reply{500, "<html>oops</html>", "text/html"}; });
    server.route("GET", "/page", [](const auto&) { return Reply{200, "<html></html>", "text/html"}; });
    server.route("GET", "/list", [](const auto&) { return Reply::json(R"([1,null,{"a":null}])"); });
    auto& helper = QVAPIHelper::sharedInstance();
    // Every optional part is null, so the replies below depend on the path alone.
    const auto get = [&](const std::string& path) {
        return settle(helper.requestWithVerb("GET", server.origin(), path, nullptr, nullptr, nullptr));
    };

    const auto forbidden = get("/forbidden");
    ASSERT_TRUE(forbidden);
    ASSERT_FALSE(forbidden->ok());
    // A 403 rejects under the URL error domain, yet the reply's user_error text is still reachable
    // from the error, because handleApiError() shows exactly that text.
    EXPECT_EQ(forbidden->error().domain, fnd::kUrlErrorDomain);
    helper.handleApiError(forbidden->error());
    EXPECT_EQ(toastText(), "没有权限");
    // Clears the first toast, so the next toastText() cannot read the 403 message again.
    ui::Toast::resetForTesting();

    const auto broken = get("/broken");
    ASSERT_TRUE(broken);
    ASSERT_FALSE(broken->ok());
    // A 500 whose body is HTML is reported as a deserialization failure, and with no user_error to
    // show the toast falls back to the general message.
    EXPECT_EQ(broken->error().domain, "The error could not be deserialized.");
    helper.handleApiError(broken->error());
    EXPECT_EQ(toastText(), "请求失败，请再试一次或联系我们如果问题依然存在。");

    const auto page = get("/page");
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->ok());
    // The same kind of HTML body with status 200 is no error: the promise is fulfilled with a null
    // value, so success alone does not mean there is data.
    EXPECT_TRUE(page->value().is_null());
    const auto list = get("/list");
    ASSERT_TRUE(list && list->ok());
    // Nulls are dropped at each level. The null element goes, which shortens the array from three
    // to two and shifts later indexes, and {"a":null} becomes {}.
    EXPECT_EQ(list->value(), fnd::Json::parse(R"([1,{}])"));
}

TEST_F(QVAPIHelperTest, InvalidAddressGivesARejectedPromise) {
    const auto request = QVAPIHelper::sharedInstance().requestWithVerb("GET", "not a url", "/x y", nullptr, nullptr,
                                                                       nullptr);
    // The loop has not run since the call, so the promise must already be rejected when it is
    // returned.
    ASSERT_TRUE(request.isSettled());
    EXPECT_EQ(request.outcome()->error().code, fnd::kUrlErrorBadUrl);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(QVAPIHelperTest, ActivityIndicatorStaysOnUntilOverlappingRequestsSettle) {
    // The slow reply waits until the test lets it go, so the overlap is certain.
    std::promise<void> release;
    // A shared_future can be copied into the handler, which a plain future does not allow.
    const std::shared_future<void> released = release.get_future().share();
    server.route("GET", "/slow", [released](const auto&) {
        // The time limit keeps the handler from waiting for ever if the release does not come.
        released.wait_for(std::chrono::seconds(30));
        return Reply::json("{}");
    });
    server.route("GET", "/fast", [](const auto&) { return Reply::json("{}"); });
    auto& helper = QVAPIHelper::sharedInstance();
    auto& app = ui::Application::sharedApplication();
    const auto slow = helper.requestWithVerb("GET", server.origin(), "/slow", nullptr, nullptr, nullptr);
    const auto fast = helper.requestWithVerb("GET", server.origin(), "/fast", nullptr, nullptr, nullptr);
    // Both calls count as soon as they are issued, before the loop has run.
    EXPECT_EQ(helper.httpClient().networkActivity()->activeNetworkCalls(), 2);
    ASSERT_TRUE(qvtest::runUntil([&] { return fast.isSettled(); }));
    EXPECT_FALSE(slow.isSettled());
    // One call has ended and one is open, so the count goes from 2 to 1 and the indicator must
    // stay on.
    EXPECT_EQ(helper.httpClient().networkActivity()->activeNetworkCalls(), 1);
    EXPECT_TRUE(app.isNetworkActivityIndicatorVisible());
    release.set_value();
    ASSERT_TRUE(qvtest::runUntil([&] { return slow.isSettled(); }));
    // The counter gets a wait of its own, so the indicator is read only once the count is known to
    // be 0.
    ASSERT_TRUE(qvtest::runUntil([&] { return helper.httpClient().networkActivity()->activeNetworkCalls() == 0; }));
    EXPECT_FALSE(app.isNetworkActivityIndicatorVisible());
    // The counter does not go below zero: -3 is kept as 0.
    helper.httpClient().networkActivity()->setActiveNetworkCalls(-3);
    EXPECT_EQ(helper.httpClient().networkActivity()->activeNetworkCalls(), 0);
}

TEST_F(QVAPIHelperTest, UserAgentWaitOffTheMainThreadFallsBackToTheConfiguredBase) {
    // The temporary stream closes at the end of the statement, so the keys are on disk before the
    // client reads them. The wait of 0.05 seconds keeps the fallback quick.
    std::ofstream(fnd::AppFolders::library() / "service-keys.json")
        << R"({"userAgentWaitSeconds": 0.05, "userAgentBase": "QuorvexTestAgent/1"})";
    auto& client = QVAPIHelper::sharedInstance().httpClient();
    std::string agent;
    // join() blocks the main thread, so a fetch posted to the main loop cannot run while the
    // worker waits. The wait runs out and the configured base is returned.
    std::thread([&] { agent = client.defaultUserAgent(); }).join();  // the main loop is not running
    EXPECT_EQ(agent, "QuorvexTestAgent/1");
    fnd::RunLoop::main().runUntilIdle();  // the posted fetch now runs and is kept
    // The fallback was not kept as the answer: once the fetch has run, the same call gives the web
    // view's own agent.
    EXPECT_EQ(client.defaultUserAgent(), ui::WebView::create()->userAgent());
}

}  // namespace
