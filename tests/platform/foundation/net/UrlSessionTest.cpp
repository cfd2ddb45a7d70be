/*
 * Drives fnd::UrlSession against a loopback server and checks what a load reports: response head,
 * body, progress, redirects, cookies, cancellation and errors. A load runs on a network thread and
 * its reports come back through the main run loop, so a test has to turn that loop with runUntil
 * or runUntilIdle before it can see them. Loads are watched through a completion handler or
 * through RecordingDelegate, which writes the callbacks down as a list of events. Synchronous
 * loads differ: they return their result directly and are refused on the main thread.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlSession.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/RefusingPort.h"

#include <thread>

using qvtest::LoopbackServer;
using qvtest::ReceivedRequest;
using qvtest::Reply;

class UrlSessionTest : public ManualClockTest {
protected:
    // The server also serves the files of a fixture folder, which is why /json/list.json answers
    // without a route in these tests.
    LoopbackServer server{LoopbackServer::Scheme::Http, qvtest::fixturePath("net/site")};
};

TEST_F(UrlSessionTest, GetsAFixtureWithItsResponseHead) {
    const auto result = qvtest::load(server.url("/json/list.json?key=1"));
    ASSERT_TRUE(result.finished);
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.response.statusCode, 200);
    EXPECT_EQ(result.response.mimeType, "application/json");
    // The response keeps the full URL with its query, though the fixture is found by the path
    // alone.
    EXPECT_EQ(result.response.url.absoluteString(), server.url("/json/list.json?key=1"));
    EXPECT_EQ(result.data, "{\"code\": 7, \"list\": [1, 2, 3]}\n");
    // The helper counts its completion calls, so a load that reported twice would show here.
    EXPECT_EQ(result.completions, 1);
    EXPECT_EQ(server.lastRequest()->param("key"), "1");

    const auto missing = qvtest::load(server.url("/json/none.json"));
    EXPECT_FALSE(missing.error);  // an HTTP error status is a response, not a transport error
    EXPECT_EQ(missing.response.statusCode, 404);
}

// The count covers the span from resume() to the end of the completion handler, not just the time
// on the network. Code that waits for loads to end can therefore rely on zero meaning that no
// report is still queued.
TEST_F(UrlSessionTest, ALoadCountsAsRunningUntilItsLastReportHasRun) {
    int completions = 0;
    const auto count = [&](const fnd::UrlResponse&, const std::string&, const std::optional<fnd::Error>&) {
        ++completions;
    };
    const auto task = fnd::UrlSession::dataTask(qvtest::requestFor(server.url("/json/list.json")), count);
    EXPECT_EQ(fnd::UrlTask::runningCount(), 0u);  // not resumed yet
    task->resume();
    // Read before the run loop has turned, so resume() itself must have counted the task.
    EXPECT_EQ(fnd::UrlTask::runningCount(), 1u);
    ASSERT_TRUE(qvtest::runUntil([&] { return completions == 1; }));
    EXPECT_EQ(fnd::UrlTask::runningCount(), 0u);

    const auto cancelled = fnd::UrlSession::dataTask(qvtest::requestFor(server.url("/json/list.json")), count);
    cancelled->resume();
    // Cancelling does not call the handler from within cancel(); it queues the report on the main
    // run loop.
    cancelled->cancel();
    EXPECT_EQ(fnd::UrlTask::runningCount(), 1u);  // its report is still to run
    fnd::RunLoop::main().runUntilIdle();
    // One completion from the first load and one from the cancelled load, as both share the
    // handler.
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(fnd::UrlTask::runningCount(), 0u);
}

// Checks which headers the session fills in and that it leaves those set by the caller alone.
TEST_F(UrlSessionTest, PostsAFormBodyWithItsHeaders) {
    server.route("POST", "/post", [](const ReceivedRequest& request) {
        return Reply::json("{\"got\":\"" + request.param("a") + "\"}");
    });
    auto request = qvtest::requestFor(server.url("/post"));
    request.method = "POST";
    // Already percent-encoded; the server must receive these very characters, neither decoded nor
    // encoded a second time.
    request.body = "a=1&b=%E4%B8%AD";
    request.setValue("QuorvexTest/1.0", "User-Agent");
    request.setValue("x", "X-Custom");
    const auto result = qvtest::load(request);
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.data, "{\"got\":\"1\"}");
    const auto received = server.lastRequest("/post");
    ASSERT_TRUE(received);
    // The test set no Content-Type, so the form type was supplied for a body without one.
    EXPECT_EQ(received->header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received->header("User-Agent"), "QuorvexTest/1.0");
    EXPECT_EQ(received->header("X-Custom"), "x");
    EXPECT_EQ(received->body, "a=1&b=%E4%B8%AD");

    // A copy keeps the method and the other headers, so the Content-Type and the body are all that
    // differ.
    auto typed = request;
    typed.setValue("application/json", "Content-Type");
    typed.body = "{}";
    qvtest::load(typed);
    EXPECT_EQ(server.lastRequest("/post")->header("Content-Type"), "application/json");
}

TEST_F(UrlSessionTest, DecodesGzipAndDeflate) {
    const std::string text(5000, 'q');
    for (const auto encoding : {Reply::Encoding::Gzip, Reply::Encoding::Deflate}) {
        // Registered anew on each pass, because the handler refers to the loop's `encoding`, which
        // lasts only for that pass.
        server.route("GET", "/packed", [&](const ReceivedRequest&) {
            Reply reply = Reply::text(text);
            reply.encoding = encoding;
            return reply;
        });
        const auto result = qvtest::load(server.url("/packed"));
        ASSERT_FALSE(result.error);
        EXPECT_EQ(result.data, text);
        EXPECT_EQ(result.response.expectedContentLength, -1);  // the decoded length is not known
        // The server may compress only if the client offered it, so the request must have carried
        // this header.
        EXPECT_FALSE(server.lastRequest("/packed")->header("Accept-Encoding").empty());
    }
}

// The routes are bound to methods: /old takes only POST, /middle and /final only GET. A load that
// kept POST after the 302 would find no route at /middle.
TEST_F(UrlSessionTest, FollowsRedirectsAndChangesPostToGet) {
    server.route("POST", "/old", [](const ReceivedRequest&) { return Reply::redirect("/middle", 302); });
    // An absolute location, while /old gives a relative one, so both forms are resolved in a
    // single chain.
    server.route("GET", "/middle", [&](const ReceivedRequest&) { return Reply::redirect(server.url("/final?x=1"), 301); });
    server.route("GET", "/final", [](const ReceivedRequest& request) { return Reply::text("final " + request.method); });
    auto request = qvtest::requestFor(server.url("/old"));
    request.method = "POST";
    request.body = "a=1";
    auto result = std::make_shared<qvtest::LoadResult>();
    // Uses a task of its own in place of the load helper, because the redirect count is read from
    // the task afterwards.
    auto task = fnd::UrlSession::dataTask(request, [result](const fnd::UrlResponse& response, const std::string& data,
                                                            const std::optional<fnd::Error>& error) {
        result->finished = true;
        result->response = response;
        result->data = data;
        result->error = error;
    });
    task->resume();
    ASSERT_TRUE(qvtest::runUntil([&] { return result->finished; }));
    ASSERT_FALSE(result->error);
    EXPECT_EQ(result->data, "final GET");
    EXPECT_EQ(result->response.url.absoluteString(), server.url("/final?x=1"));
    // Two hops: /old to /middle, then /middle to /final.
    EXPECT_EQ(task->redirectCount(), 2);
    // The form body was dropped together with the POST method.
    EXPECT_TRUE(server.lastRequest("/final")->body.empty());

    auto noFollow = qvtest::requestFor(server.url("/middle"));
    // With following turned off the redirect itself is the result, with its status and its body,
    // and it is no error.
    noFollow.followRedirects = false;
    const auto stopped = qvtest::load(noFollow);
    EXPECT_EQ(stopped.response.statusCode, 301);
    EXPECT_EQ(stopped.data, "redirecting");
}

// The route redirects to itself, so only the session's own limit on redirects can end the load.
TEST_F(UrlSessionTest, EndlessRedirectsFail) {
    server.route("GET", "/loop", [](const ReceivedRequest&) { return Reply::redirect("/loop"); });
    const auto result = qvtest::load(server.url("/loop"));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, fnd::kUrlErrorHttpTooManyRedirects);
}

// The cookies arrive on the redirect's answer, so they must be stored before the next request of
// the same load is built.
TEST_F(UrlSessionTest, CookiesGoBackAndFollowRedirects) {
    server.route("GET", "/login", [](const ReceivedRequest&) {
        Reply reply = Reply::redirect("/home");
        reply.headers.emplace_back("Set-Cookie", "Example_auth=token1; Path=/; Max-Age=3600");
        // Has no Path, so by the cookie rules its path comes from the request's: for /login that
        // is /, which covers /home too.
        reply.headers.emplace_back("Set-Cookie", "seen=1");
        return reply;
    });
    // Echoes the Cookie header, so the body of the final response shows what the client sent.
    server.route("GET", "/home", [](const ReceivedRequest& request) { return Reply::text(request.header("Cookie")); });
    const auto result = qvtest::load(server.url("/login"));
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.data, "Example_auth=token1; seen=1");
    const auto stored = fnd::CookieStore::shared().cookies();
    ASSERT_EQ(stored.size(), 2u);
    // Neither cookie named a domain, so the host that set it was taken.
    EXPECT_EQ(stored[0].domain, "127.0.0.1");

    auto withoutCookies = qvtest::requestFor(server.url("/home"));
    // The store still holds both cookies; this request must go out without them.
    withoutCookies.shouldHandleCookies = false;
    EXPECT_EQ(qvtest::load(withoutCookies).data, "");
}

// Writes the callbacks down in the order they come, so that a test can compare the whole sequence
// at once. Redirects are followed as proposed unless refuseRedirects is set.
class RecordingDelegate : public fnd::UrlConnectionDelegate {
public:
    std::vector<std::string> events;
    std::string body;
    bool refuseRedirects = false;
    std::optional<fnd::Error> failure;

    void connectionDidReceiveResponse(fnd::UrlTask&, const fnd::UrlResponse& response) override {
        events.push_back("response " + std::to_string(response.statusCode));
        // Each response starts the body afresh, so after a redirect `body` holds only what belongs
        // to the last response.
        body.clear();
    }
    void connectionDidReceiveData(fnd::UrlTask&, const std::string& chunk) override { body += chunk; }
    std::optional<fnd::UrlRequest> connectionWillSendRequestRedirectResponse(fnd::UrlTask&, const fnd::UrlRequest& proposed,
                                                                           const fnd::UrlResponse& redirect) override {
        events.push_back("redirect " + std::to_string(redirect.statusCode) + " to " + proposed.url.path());
        if (refuseRedirects) return std::nullopt;
        return proposed;
    }
    void connectionDidSendBodyDataTotalBytesWrittenTotalBytesExpectedToWrite(fnd::UrlTask&, std::int64_t,
                                                                           std::int64_t total,
                                                                           std::int64_t expected) override {
        // Upload progress may come in any number of steps. Recording only the last one, such as
        // 3000 of 3000, keeps the event list the same however the body is split up.
        if (total == expected) events.push_back("sent " + std::to_string(total));
    }
    void connectionDidFinishLoading(fnd::UrlTask&) override { events.push_back("finished"); }
    void connectionDidFailWithError(fnd::UrlTask&, const fnd::Error& error) override {
        events.push_back("failed " + std::to_string(error.code));
        failure = error;
    }
    // Checks for an empty list first, since back() needs an element. A failure is matched by its
    // beginning because the error code follows the word.
    bool ended() const { return !events.empty() && (events.back() == "finished" || events.back().rfind("failed", 0) == 0); }
};

TEST_F(UrlSessionTest, DelegateSeesEveryResponseTheRedirectHookAndTheBody) {
    // Takes any method, since the first load comes with POST and the second with the request's
    // default method.
    server.route("*", "/go", [](const ReceivedRequest&) { return Reply::redirect("/json/list.json", 303); });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto request = qvtest::requestFor(server.url("/go"));
    request.method = "POST";
    request.body = std::string(3000, 'b');
    auto task = fnd::UrlSession::connection(request, delegate);
    ASSERT_TRUE(qvtest::runUntil([&] { return delegate->ended(); }));
    // The whole order matters: the body is sent before the first response, and the redirect hook
    // is asked after the redirect's response but before the next one.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"sent 3000", "response 303", "redirect 303 to /json/list.json",
                                                          "response 200", "finished"}));
    EXPECT_EQ(delegate->body, "{\"code\": 7, \"list\": [1, 2, 3]}\n");
    EXPECT_EQ(task->state(), fnd::UrlTask::State::Completed);

    auto refusing = std::make_shared<RecordingDelegate>();
    refusing->refuseRedirects = true;
    // The returned task is dropped at once; the load must run to its end without the caller
    // holding it.
    fnd::UrlSession::connection(qvtest::requestFor(server.url("/go")), refusing);
    ASSERT_TRUE(qvtest::runUntil([&] { return refusing->ended(); }));
    // No `sent` event, as this request has no body, and no second response, as the redirect was
    // refused.
    EXPECT_EQ(refusing->events, (std::vector<std::string>{"response 303", "redirect 303 to /json/list.json", "finished"}));
    EXPECT_EQ(refusing->body, "redirecting");
}

// Sizes well beyond a single network read, and different for each direction, so that the two
// counts cannot be mistaken for each other.
TEST_F(UrlSessionTest, ReportsDownloadAndUploadProgress) {
    const std::string big(300000, 'z');
    server.route("*", "/big", [&](const ReceivedRequest&) {
        Reply reply = Reply::text(big);
        reply.contentType = "application/octet-stream";  // sent as it is, not compressed
        return reply;
    });
    auto request = qvtest::requestFor(server.url("/big"));
    request.method = "PUT";
    request.body = std::string(200000, 'u');
    request.setValue("application/octet-stream", "Content-Type");
    std::vector<std::pair<std::int64_t, std::int64_t>> down;
    std::vector<std::pair<std::int64_t, std::int64_t>> up;
    bool done = false;
    auto task = fnd::UrlSession::dataTask(request, [&](const fnd::UrlResponse& response, const std::string& data,
                                                       const std::optional<fnd::Error>& error) {
        EXPECT_FALSE(error);
        EXPECT_EQ(response.statusCode, 200);
        EXPECT_EQ(data.size(), big.size());
        done = true;
    });
    // Both handlers are set before resume(), so no progress can be made ahead of them.
    task->setDownloadProgressHandler([&](std::int64_t received, std::int64_t expected) { down.emplace_back(received, expected); });
    task->setUploadProgressHandler([&](std::int64_t sent, std::int64_t expected) { up.emplace_back(sent, expected); });
    task->resume();
    ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
    ASSERT_FALSE(down.empty());
    // The last report must reach the total, and the total is known here because the body is sent
    // uncompressed with its length.
    EXPECT_EQ(down.back(), (std::pair<std::int64_t, std::int64_t>{300000, 300000}));
    // Pairs sort by the received count first, so this shows that the count never goes back between
    // reports.
    EXPECT_TRUE(std::is_sorted(down.begin(), down.end()));
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up.back(), (std::pair<std::int64_t, std::int64_t>{200000, 200000}));
    EXPECT_EQ(task->countOfBytesReceived(), 300000);
}

// Cancels a load while the server holds its answer back, then cancels it again; one report in all
// may come of it.
TEST_F(UrlSessionTest, CancelEndsOnceWithCancelled) {
    server.route("GET", "/slow", [](const ReceivedRequest&) {
        Reply reply = Reply::text("late");
        reply.delaySeconds = 5;
        return reply;
    });
    int calls = 0;
    std::optional<fnd::Error> error;
    auto task = fnd::UrlSession::dataTask(qvtest::requestFor(server.url("/slow")),
                                          [&](const fnd::UrlResponse&, const std::string&, const std::optional<fnd::Error>& e) {
                                              ++calls;
                                              error = e;
                                          });
    task->resume();
    // Waits for the request to reach the server, so that the cancel hits a transfer under way and
    // not one still to be sent.
    ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() > 0; }));
    task->cancel();
    // The second cancel must not queue a second report.
    task->cancel();
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, fnd::kUrlErrorCancelled);
    EXPECT_EQ(error->localizedDescription, "cancelled");
    EXPECT_EQ(error->userInfo[fnd::kErrorFailingUrlStringKey], server.url("/slow"));
    // The network thread holds a running transfer's task; once it has let go of the cancelled
    // one, nothing more can be reported for it.
    ASSERT_TRUE(qvtest::runUntil([&] { return task.use_count() == 1; }));
    EXPECT_EQ(calls, 1);

    auto delegate = std::make_shared<RecordingDelegate>();
    // Cancelled before the run loop turns, so the failure is the only event the delegate may see.
    auto connection = fnd::UrlSession::connection(qvtest::requestFor(server.url("/slow")), delegate);
    connection->cancel();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"failed -999"}));
}

// What one failing request must report. The text is matched as a part of the description, since
// the full text may hold more around it.
struct ErrorCase {
    const char* name;
    long code;
    const char* descriptionPart;
};

// Each way of failing must give the platform's domain, code and text, name the URL that failed,
// and complete exactly once.
TEST_F(UrlSessionTest, TransportErrorsCarryThePlatformCodesAndTexts) {
    server.route("GET", "/stall", [](const ReceivedRequest&) {
        Reply reply = Reply::text("never in time");
        // Far longer than the 0.3 second time-out given to the requests for this path, so the
        // client always gives up first.
        reply.delaySeconds = 3;
        return reply;
    });
    server.route("GET", "/cut", [](const ReceivedRequest&) {
        Reply reply = Reply::text(std::string(1000, 'c'));
        // Announces 1000 bytes and stops after 100, so the client sees the connection end with 900
        // bytes missing.
        reply.truncateAfter = 100;
        return reply;
    });
    // Stays in scope until the table has been run, because refusedUrl points at its port.
    const qvtest::RefusingPort closed;
    const std::string refusedUrl = closed.url("/x");

    // The stalled path appears twice because its description must hold both the Chinese and the
    // English text, and a row checks only one part. The rows from the unknown host on need no
    // route, as they fail before a server could answer, apart from the truncated one.
    const std::pair<fnd::UrlRequest, ErrorCase> cases[] = {
        {qvtest::requestFor(server.url("/stall"), 0.3), {"time-out", fnd::kUrlErrorTimedOut, "请求超时"}},
        {qvtest::requestFor(server.url("/stall"), 0.3), {"time-out", fnd::kUrlErrorTimedOut, "The request timed out"}},
        {qvtest::requestFor("http://nothing.invalid/"), {"unknown host", fnd::kUrlErrorCannotFindHost, "未能找到使用指定主机名的服务器"}},
        {qvtest::requestFor("http://unmapped.quorvex.test/"), {"unmapped test host", fnd::kUrlErrorCannotFindHost, "未能找到使用指定主机名的服务器"}},
        {qvtest::requestFor(refusedUrl), {"refused", fnd::kUrlErrorCannotConnectToHost, "Could not connect"}},
        {qvtest::requestFor(server.url("/cut")), {"truncated", fnd::kUrlErrorNetworkConnectionLost, "network connection was lost"}},
        {fnd::UrlRequest(*fnd::Url::parse("ftp://127.0.0.1/x")), {"unsupported", fnd::kUrlErrorUnsupportedUrl, "URL"}},
        {fnd::UrlRequest(), {"empty", fnd::kUrlErrorBadUrl, "bad URL"}},
    };
    for (const auto& [request, expected] : cases) {
        const auto result = qvtest::load(request);
        ASSERT_TRUE(result.finished) << expected.name;
        // Stops the test here when there is no error, since the checks below read through it.
        ASSERT_TRUE(result.error) << expected.name;
        EXPECT_EQ(result.error->domain, fnd::kUrlErrorDomain) << expected.name;
        EXPECT_EQ(result.error->code, expected.code) << expected.name;
        EXPECT_NE(result.error->localizedDescription.find(expected.descriptionPart), std::string::npos) << expected.name;
        EXPECT_EQ(result.error->userInfo[fnd::kErrorFailingUrlStringKey], request.url.absoluteString()) << expected.name;
        EXPECT_EQ(result.completions, 1) << expected.name;
    }
}

// A synchronous load blocks its caller, so the main thread is refused with an error and nothing is
// sent. The same request then succeeds from a worker thread.
TEST_F(UrlSessionTest, SynchronousLoadServesBackgroundThreadsOnly) {
    const auto refused = fnd::UrlSession::sendSynchronousRequest(qvtest::requestFor(server.url("/json/list.json")));
    ASSERT_TRUE(refused.error);
    EXPECT_NE(refused.error->localizedDescription.find("main thread"), std::string::npos);
    // Shows that the refusal came before any network traffic.
    EXPECT_EQ(server.requestCount(), 0u);

    fnd::UrlSession::SyncResult result;
    // The worker writes `result` and the test reads it only after join(), so no lock is needed.
    std::thread worker([&] { result = fnd::UrlSession::sendSynchronousRequest(qvtest::requestFor(server.url("/json/list.json"))); });
    worker.join();
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.response.statusCode, 200);
    EXPECT_EQ(result.response.mimeType, "application/json");
    EXPECT_EQ(result.data, "{\"code\": 7, \"list\": [1, 2, 3]}\n");

    // Port 1 is expected to have no listener; a transport error must come back through the result
    // just as it does for an asynchronous load.
    std::thread late([&] { result = fnd::UrlSession::sendSynchronousRequest(qvtest::requestFor("http://127.0.0.1:1/", 1)); });
    late.join();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, fnd::kUrlErrorCannotConnectToHost);
}

// Starts 20 loads before turning the run loop once, so they are in progress together.
TEST_F(UrlSessionTest, ManyConcurrentLoadsAllComplete) {
    int done = 0;
    int failed = 0;
    for (int i = 0; i < 20; ++i) {
        // The differing query makes each request distinct, and no task is kept: the loads must
        // stay alive by themselves after resume().
        fnd::UrlSession::dataTask(qvtest::requestFor(server.url("/json/list.json?i=" + std::to_string(i))),
                                  [&](const fnd::UrlResponse& response, const std::string&,
                                      const std::optional<fnd::Error>& error) {
                                      // Plain counters are enough, because the completions run on
                                      // the main run loop, on the same thread that waits for them.
                                      ++done;
                                      if (error || response.statusCode != 200) ++failed;
                                  })
            ->resume();
    }
    ASSERT_TRUE(qvtest::runUntil([&] { return done == 20; }, 20));
    EXPECT_EQ(failed, 0);
}
