/*
 * Checks how a result travels through chained then() callbacks, and how a URL client hands out its
 * replies as promises. A Deferred settles the promise it gives out, and each then() makes a
 * further promise, settled by the value, error or promise its callback returns. Callbacks run at
 * once when the main thread settles the promise or adds them to a settled one; a settlement from
 * another thread waits for the main loop. Tests turn the loop with runUntil() where the answer
 * comes from a worker or the network.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/PromiseUrlClient.h"
#include "platform/foundation/net/UrlError.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <atomic>
#include <future>
#include <thread>

using fnd::Deferred;
using fnd::Error;
using fnd::Json;
using fnd::Outcome;
using fnd::Promise;

namespace {

// Tests tell these errors apart by code alone, as the domain is the same for each.
Error failure(long code) {
    Error error;
    error.domain = "Internet connection unavailable.";
    error.code = code;
    return error;
}

}  // namespace

TEST(PromiseTest, ChainsValuesAndErrorsThroughCallbacks) {
    Deferred<int> deferred;
    std::vector<std::string> seen;
    deferred.promise()
        .then([&](const int& value) -> Outcome<std::string> {
            seen.push_back("first " + std::to_string(value));
            return std::to_string(value * 2);
        })
        .then([&](const std::string& text) -> Outcome<Json> {
            seen.push_back("second " + text);
            return failure(100);  // a returned error rejects the next promise
        })
        .then([&](const Json&) { seen.push_back("skipped"); },
              [&](const Error& error) { seen.push_back("error " + std::to_string(error.code)); });
    EXPECT_TRUE(seen.empty());
    // The whole chain runs inside this call: 21 gives "first 21", 21 * 2 gives "second 42", and
    // the returned error passes over the Json callback to the error one. The first settlement
    // wins, so the two calls below return false and run nothing.
    EXPECT_TRUE(deferred.resolve(21));
    EXPECT_FALSE(deferred.resolve(1));
    EXPECT_FALSE(deferred.reject(failure(1)));
    EXPECT_EQ(seen, (std::vector<std::string>{"first 21", "second 42", "error 100"}));
}

TEST(PromiseTest, ARejectionMadeBeforeTheCallbacksStillReachesThem) {
    // One rejected promise serves the three chains below: settling does not use it up, and each
    // then() gets the same error.
    const auto rejected = Promise<Json>::rejected(failure(100));
    std::optional<long> code;
    bool successRan = false;
    rejected.then([&](const Json&) { successRan = true; }, [&](const Error& error) { code = error.code; });
    EXPECT_EQ(code, 100);  // at once, on the main thread
    EXPECT_FALSE(successRan);

    // An error callback that returns a value resolves the next promise.
    std::optional<int> recovered;
    rejected.then([](const Json&) -> Outcome<int> { return 1; }, [](const Error&) -> Outcome<int> { return 7; })
        .then([&](const int& value) { recovered = value; });
    EXPECT_EQ(recovered, 7);

    // Errors pass through a then() without an error callback.
    std::optional<long> passed;
    rejected.then([](const Json&) { return 5; }).then([](const int&) {}, [&](const Error& error) { passed = error.code; });
    EXPECT_EQ(passed, 100);
}

TEST(PromiseTest, SettlementFromAnotherThreadRunsCallbacksOnTheMainLoop) {
    Deferred<int> deferred;
    bool onMain = false;
    std::optional<int> value;
    deferred.promise().then([&](const int& v) {
        onMain = fnd::RunLoop::isMainThread();
        value = v;
    });
    // The thread holds its own copy of the Deferred, and copies settle the same promise.
    std::thread worker([deferred] { deferred.resolve(3); });
    worker.join();
    // The worker has finished, yet the callback has not run, because the main loop has not turned
    // since.
    EXPECT_FALSE(value);
    ASSERT_TRUE(qvtest::runUntil([&] { return value.has_value(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(*value, 3);
}

TEST(PromiseTest, ACallbackReturningAPromiseHandsOnItsResult) {
    Deferred<int> inner;
    std::optional<int> result;
    // The first callback runs at once, but the promise after it stays open until inner is settled;
    // the last callback then gets 9, not the inner promise.
    Promise<int>::resolved(1).then([&](const int&) { return inner.promise(); }).then([&](const int& v) { result = v; });
    EXPECT_FALSE(result);
    inner.resolve(9);
    EXPECT_EQ(result, 9);
}

TEST(PromiseTest, UrlClientResolvesWithResponseAndDataAtMostFiveAtOnce) {
    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};
    // The first requests are held at the server until the test has seen them there together.
    std::promise<void> release;
    // Shared, so that several held server threads can wait for the one release.
    const std::shared_future<void> released = release.get_future().share();
    qvtest::LoopbackServer server;
    server.route("GET", "/slow", [&inFlight, &mostInFlight, released](const qvtest::ReceivedRequest&) {
        const int now = ++inFlight;
        int seen = mostInFlight;
        // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends once
        // this thread has stored its count or another has stored one at least as high.
        while (now > seen && !mostInFlight.compare_exchange_weak(seen, now)) {
        }
        released.wait();
        // Counted down before the reply is returned: the client starts a waiting request only
        // after a reply, so the next one cannot push the count past five.
        --inFlight;
        return qvtest::Reply::text("ok", 403);
    });
    fnd::PromiseUrlClient client;
    EXPECT_EQ(client.width(), 5);
    int resolved = 0;
    for (int i = 0; i < 12; ++i) {
        client.get(*fnd::Url::parse(server.url("/slow"))).then([&](const fnd::NetworkResponse& reply) {
            EXPECT_EQ(reply.response.statusCode, 403);  // statuses are the caller's business
            EXPECT_EQ(reply.data, "ok");
            ++resolved;
        });
    }
    // Of the 12 requests 5 run and 12 - 5 = 7 wait; none can finish while the server holds them.
    EXPECT_EQ(client.runningCount(), 5u);
    EXPECT_EQ(client.waitingCount(), 7u);
    const bool fiveHeld = qvtest::runUntil([&] { return inFlight == 5; });
    release.set_value();  // before any assertion: no server thread stays held
    ASSERT_TRUE(fiveHeld);
    ASSERT_TRUE(qvtest::runUntil([&] { return resolved == 12; }));
    EXPECT_EQ(mostInFlight.load(), 5);

    std::optional<long> code;
    // An HTTP status such as 403 resolves the promise, but a connection that cannot be made
    // rejects it.
    client.get(*fnd::Url::parse("http://127.0.0.1:1/")).then([](const fnd::NetworkResponse&) {},
                                                             [&](const Error& error) { code = error.code; });
    ASSERT_TRUE(qvtest::runUntil([&] { return code.has_value(); }));
    EXPECT_EQ(*code, fnd::kUrlErrorCannotConnectToHost);
}
