/*
 * Checks how fnd::UrlTaskGroup limits the number of its tasks that run at once and passes a freed
 * place on. Each test starts its loads through startIn, which puts the task into the group,
 * resumes it and files its end under an index in `results`. A ReplyGate holds the server's answers
 * back, so the tests can read the counts of running and waiting tasks while nothing moves, then
 * open the gate and let all loads end.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlSession.h"
#include "platform/foundation/net/UrlTaskGroup.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/ReplyGate.h"

#include <algorithm>

using qvtest::LoopbackServer;
using qvtest::ReceivedRequest;
using qvtest::Reply;

class UrlTaskGroupTest : public ManualClockTest {
protected:
    // Runs before the members are destroyed, also after a failed ASSERT, so no server handler is
    // left waiting at the gate when the server goes away.
    void TearDown() override { gate->open(); }

    // Routes `path` through the gate.
    void gated(const std::string& path) {
        // The handler holds its own share of the gate. Answering with the path lets a test match
        // each body to its request.
        server.route("GET", path, [gate = gate](const ReceivedRequest& request) { return gate->pass(Reply::text(request.path)); });
    }

    // Resumes a load of `url` in `group`; its end goes to results[index].
    std::shared_ptr<fnd::UrlTask> startIn(const std::shared_ptr<fnd::UrlTaskGroup>& group, const std::string& url,
                                          std::size_t index) {
        // Grown before the task exists, so that allFinished() counts this load as open from the
        // start. Growing may move the elements, which is why the completion keeps the index and
        // not a reference.
        if (results.size() <= index) results.resize(index + 1);
        const auto task = fnd::UrlSession::dataTask(
            fnd::UrlRequest(*fnd::Url::parse(url)),
            [this, index](const fnd::UrlResponse& response, const std::string& data, const std::optional<fnd::Error>& error) {
                auto& result = results[index];
                result.finished = true;
                result.response = response;
                result.data = data;
                result.error = error;
                ++result.completions;
            });
        // Joined before resume(), so that the task is subject to the limit from the moment it is
        // started.
        task->setGroup(group);
        task->resume();
        return task;
    }

    // Covers the loads started so far; with none started it is true.
    bool allFinished() const {
        return std::all_of(results.begin(), results.end(), [](const auto& result) { return result.finished; });
    }

    // Lists the paths in the order in which the server recorded the requests.
    std::vector<std::string> arrivedPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : server.requests()) paths.push_back(request.path);
        return paths;
    }

    // Declared before the server and so destroyed after it.
    std::shared_ptr<qvtest::ReplyGate> gate = std::make_shared<qvtest::ReplyGate>();
    LoopbackServer server;
    std::vector<qvtest::LoadResult> results;
};

TEST_F(UrlTaskGroupTest, OneAtATimeTheTasksRunInTheOrderTheyWereResumed) {
    const auto group = std::make_shared<fnd::UrlTaskGroup>(1);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string path = "/part/" + std::to_string(i);
        // Held at the gate, so the first task is still running while the counts are read.
        gated(path);
        startIn(group, server.url(path), i);
        expected.push_back(path);
    }
    // Six were resumed with a limit of 1, so one runs and five wait, without the run loop having
    // turned.
    EXPECT_EQ(group->runningCount(), 1u);
    EXPECT_EQ(group->waitingCount(), 5u);
    gate->open();
    ASSERT_TRUE(qvtest::runUntil([&] { return allFinished(); }));
    // With one place, the order of arrival at the server is the order in which the group started
    // the tasks.
    EXPECT_EQ(arrivedPaths(), expected);
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_FALSE(results[i].error) << i;
        EXPECT_EQ(results[i].data, expected[i]);
    }
    EXPECT_EQ(group->runningCount(), 0u);
    EXPECT_EQ(group->waitingCount(), 0u);
}

TEST_F(UrlTaskGroupTest, NoMoreThanTheLimitRunAtOnce) {
    const auto group = std::make_shared<fnd::UrlTaskGroup>(3);
    for (std::size_t i = 0; i < 8; ++i) {
        gated("/held/" + std::to_string(i));
        startIn(group, server.url("/held/" + std::to_string(i)), i);
    }
    // Waits for three requests to be held at the server; of the eight, 8 - 3 = 5 must then still
    // wait.
    ASSERT_TRUE(qvtest::runUntil([&] { return gate->held() == 3; }));
    EXPECT_EQ(group->waitingCount(), 5u);
    gate->open();
    ASSERT_TRUE(qvtest::runUntil([&] { return allFinished(); }));
    // The peak over the whole test, so it also covers the time after the gate was opened.
    EXPECT_EQ(gate->mostHeld(), 3);
    EXPECT_EQ(server.requestCount(), 8u);
}

TEST_F(UrlTaskGroupTest, ACancelledTaskGivesUpItsTurnOrItsPlace) {
    const auto group = std::make_shared<fnd::UrlTaskGroup>(1);
    gated("/first");
    server.route("GET", "/later", [](const ReceivedRequest& request) { return Reply::text(request.path); });
    const auto first = startIn(group, server.url("/first"), 0);
    // Has no route, and needs none: it is cancelled while waiting and must never reach the server.
    const auto waiting = startIn(group, server.url("/never"), 1);
    startIn(group, server.url("/later"), 2);
    ASSERT_TRUE(qvtest::runUntil([&] { return gate->held() == 1; }));

    waiting->cancel();
    fnd::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(results[1].finished);
    EXPECT_EQ(results[1].error->code, fnd::kUrlErrorCancelled);
    // Only /later still waits; the cancelled task left the queue without taking a turn.
    EXPECT_EQ(group->waitingCount(), 1u);

    // The running task's place goes to the next waiting one at once.
    first->cancel();
    ASSERT_TRUE(qvtest::runUntil([&] { return allFinished(); }));
    EXPECT_EQ(results[0].error->code, fnd::kUrlErrorCancelled);
    EXPECT_FALSE(results[2].error);
    EXPECT_EQ(results[2].data, "/later");
    for (const auto& path : arrivedPaths()) EXPECT_NE(path, "/never");
    // The server's handler for /first is still held although its load was cancelled, so it has to
    // be let go before the loads can be waited out.
    gate->open();
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    EXPECT_EQ(group->runningCount(), 0u);
}

TEST_F(UrlTaskGroupTest, TasksThatFailAtOnceHandTheirPlaceOn) {
    // A long run of loads that end as soon as their turn comes, behind a held one.
    const auto group = std::make_shared<fnd::UrlTaskGroup>(1);
    gated("/first");
    server.route("GET", "/last", [](const ReceivedRequest& request) { return Reply::text(request.path); });
    startIn(group, server.url("/first"), 0);
    // Large enough to show trouble if each ending started the next task inside its own call, which
    // would nest 2000 calls deep.
    constexpr std::size_t kFailing = 2000;
    // The session does not support ftp, so these loads end without touching the network, one after
    // another.
    for (std::size_t i = 1; i <= kFailing; ++i) startIn(group, "ftp://127.0.0.1/file" + std::to_string(i), i);
    startIn(group, server.url("/last"), kFailing + 1);
    // Until the gate opens the held first load keeps the only place, so all the failing ones are
    // queued behind it.
    ASSERT_TRUE(qvtest::runUntil([&] { return gate->held() == 1; }));
    gate->open();
    ASSERT_TRUE(qvtest::runUntil([&] { return allFinished(); }));
    EXPECT_FALSE(results.front().error);
    // ASSERT stops at the first wrong entry, where EXPECT could print up to 2000 messages.
    for (std::size_t i = 1; i <= kFailing; ++i) ASSERT_EQ(results[i].error->code, fnd::kUrlErrorUnsupportedUrl) << i;
    // The last task gets its turn only if each failure before it gave its place back.
    EXPECT_EQ(results.back().data, "/last");
}
