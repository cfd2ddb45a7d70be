/*
 * Checks that rules in the shared UrlInterception registry can answer a load in place of the
 * network. A request that a rule matches goes to that rule's answer maker, which gives a response
 * or declines; a declined request goes on to the server. The answer makers run off the main
 * thread, while the tests turn the main run loop to receive the reports. One test also blocks an
 * answer maker to see what a cancelled load does with an answer that comes too late.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlInterception.h"
#include "platform/foundation/net/UrlSession.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"

#include <atomic>
#include <future>

using fnd::InterceptedResponse;
using fnd::UrlInterception;
using fnd::UrlRequest;

TEST(UrlInterceptionTest, ARuleAnswersMatchingRequestsAndLetsOthersGoOn) {
    qvtest::LoopbackServer server;
    server.route("GET", "/real", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::text("from server"); });
    // Atomic because the answer maker writes it on another thread than the one that reads it here.
    std::atomic<bool> ranOnMain{false};
    auto& registry = UrlInterception::shared();
    // Both rules match /playinfo, and the answer used is that of the first.
    registry.addRule([](const UrlRequest& request) { return request.url.path() == "/playinfo"; },
                     [&](const UrlRequest& request) -> std::optional<InterceptedResponse> {
                         ranOnMain = fnd::RunLoop::isMainThread();
                         InterceptedResponse answer;
                         answer.headers.set("Content-Type", "application/json; charset=utf-8");
                         answer.headers.add("Set-Cookie", "seen=1");
                         answer.body = "{\"url\":\"" + request.url.absoluteString() + "\"}";
                         return answer;
                     });
    // A rule whose answer maker declines lets the request go on to the network.
    registry.addRule([](const UrlRequest&) { return true; },
                     [](const UrlRequest&) -> std::optional<InterceptedResponse> { return std::nullopt; });

    // The rule compares only the path, so the query does not keep it from matching; the echoed
    // body shows that the answer maker still saw the whole URL.
    const auto answered = qvtest::load(server.url("/playinfo?id=3"));
    ASSERT_FALSE(answered.error);
    EXPECT_EQ(answered.response.statusCode, 200);
    EXPECT_EQ(answered.response.mimeType, "application/json");
    EXPECT_EQ(answered.data, "{\"url\":\"" + server.url("/playinfo?id=3") + "\"}");
    // The flag also starts as false, but the body checked above could only come from the answer
    // maker, so it did run.
    EXPECT_FALSE(ranOnMain);
    EXPECT_EQ(server.requestCount(), 0u);

    const auto real = qvtest::load(server.url("/real"));
    EXPECT_EQ(real.data, "from server");
    EXPECT_EQ(server.lastRequest()->header("Cookie"), "seen=1");  // the intercepted answer's cookie

    // The registry is shared by the whole process, so rules left in it would also catch later
    // loads. With the rules gone, /playinfo reaches the server, which has no route for it.
    registry.removeAll();
    EXPECT_FALSE(registry.hasRules());
    EXPECT_EQ(qvtest::load(server.url("/playinfo")).response.statusCode, 404);
}

TEST(UrlInterceptionTest, AHeldRequestCanBeCancelledAndIsAnsweredLaterToNobody) {
    // The answer maker keeps its own copy of the shared future and blocks on it until the test
    // calls set_value().
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    UrlInterception::shared().addRule([](const UrlRequest&) { return true; },
                                      [released](const UrlRequest&) -> std::optional<InterceptedResponse> {
                                          released.wait();
                                          return InterceptedResponse{200, {}, "late"};
                                      });
    int calls = 0;
    long code = 0;
    auto task = fnd::UrlSession::dataTask(qvtest::requestFor("http://held.quorvex.test/"),
                                          [&](const fnd::UrlResponse&, const std::string&, const std::optional<fnd::Error>& e) {
                                              ++calls;
                                              code = e ? e->code : 0;
                                          });
    task->resume();
    task->cancel();
    // Released only after cancel(), so the answer cannot be ready before the load is cancelled.
    release.set_value();
    // The loading thread holds the task while it asks the rules and hands on the answer; once it
    // has let go, the late answer has gone to nobody.
    ASSERT_TRUE(qvtest::runUntil([&] { return task.use_count() == 1; }));
    // The one call is the cancellation's; a delivered late answer would have made it two and set
    // the code back to 0.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, -999);
}
