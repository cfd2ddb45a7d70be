/*
 * Tests WorkQueue and Semaphore, together with the way background work returns to the main loop.
 * Tasks block on semaphores to hold a queue in a known state, so the checks do not depend on
 * thread timing; every blocked task needs its own signal before waitUntilIdle() can return. A
 * semaphore can be waited on by a thread or through whenAvailable(), whose continuation runs on
 * the main loop. The timed variants use the main loop's clock, which the test advances.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Semaphore.h"
#include "platform/foundation/WorkQueue.h"
#include "tests/support/TestEnvironment.h"

#include <atomic>
#include <thread>

using fnd::RunLoop;
using fnd::Semaphore;
using fnd::WorkQueue;

TEST(WorkQueueTest, SerialQueueRunsTasksOneAtATimeInOrder) {
    // Without a width the queue runs one task at a time.
    WorkQueue queue("serial");
    // Needs no lock, since the tasks never overlap and the vector is read only after
    // waitUntilIdle().
    std::vector<int> order;
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    for (int i = 0; i < 20; ++i) {
        queue.async([&, i] {
            // The increment yields the number of tasks inside at this moment, this one included,
            // so an overlap would record 2.
            maxConcurrent = std::max(maxConcurrent.load(), ++concurrent);
            order.push_back(i);
            --concurrent;
        });
    }
    queue.waitUntilIdle();
    EXPECT_EQ(maxConcurrent.load(), 1);
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST(WorkQueueTest, WidthBoundsTheTasksRunningAtOnce) {
    WorkQueue queue("bounded", 3);
    std::atomic<int> concurrent{0};
    std::atomic<int> maxConcurrent{0};
    Semaphore release(0);
    std::atomic<int> started{0};
    for (int i = 0; i < 6; ++i) {
        queue.async([&] {
            maxConcurrent = std::max(maxConcurrent.load(), ++concurrent);
            ++started;
            release.wait();
            --concurrent;
        });
    }
    while (started.load() < 3) std::this_thread::yield();
    // Three tasks hold the whole width while blocked, so the other three have not started. Running
    // tasks are not counted as pending.
    EXPECT_EQ(queue.pendingCount(), 3u);
    // One signal for each of the six tasks, including those that start only when an earlier one
    // ends.
    for (int i = 0; i < 6; ++i) release.signal();
    queue.waitUntilIdle();
    EXPECT_EQ(maxConcurrent.load(), 3);
}

TEST(WorkQueueTest, CancelPendingDropsOnlyWorkNotStarted) {
    WorkQueue queue("cancel");
    Semaphore running(0), release(0);
    std::atomic<int> ran{0};
    queue.async([&] {
        running.signal();
        release.wait();
        ++ran;
    });
    // Makes sure the first task has started; otherwise cancelPending() could drop it as well.
    running.wait();
    for (int i = 0; i < 5; ++i) queue.async([&] { ran += 100; });
    queue.cancelPending();
    release.signal();
    queue.waitUntilIdle();
    // A dropped task that ran all the same would add 100.
    EXPECT_EQ(ran.load(), 1);
}

TEST(WorkQueueTest, IdleOnlyWithNothingQueuedOrRunning) {
    WorkQueue queue("idle");
    EXPECT_TRUE(queue.isIdle());
    Semaphore running(0), release(0);
    queue.async([&] {
        running.signal();
        release.wait();
    });
    queue.async([] {});
    running.wait();
    EXPECT_FALSE(queue.isIdle());
    // Removes the queued empty task, leaving the blocked one as the sole reason the queue is not
    // idle.
    queue.cancelPending();
    EXPECT_FALSE(queue.isIdle());  // the first task still runs
    release.signal();
    queue.waitUntilIdle();
    EXPECT_TRUE(queue.isIdle());
}

TEST(WorkQueueTest, ResultsComeBackOnTheMainLoop) {
    bool onMain = false;
    bool done = false;
    WorkQueue::global().async([&] {
        // Made on the queue and copied into the main-thread call.
        int result = 6 * 7;
        // result is copied because it ends with the task, perhaps before the main loop runs this
        // call. The flags belong to the test, which waits for them.
        RunLoop::main().post([&, result] {
            onMain = RunLoop::isMainThread() && result == 42;
            done = true;
        });
    });
    ASSERT_TRUE(qvtest::runUntil([&] { return done; }));
    EXPECT_TRUE(onMain);
}

TEST(SemaphoreTest, BlockingWaitAndTimeout) {
    // The single count goes to the first tryWait(); the next fails at once, and the timed wait
    // fails after 0.01 seconds.
    Semaphore semaphore(1);
    EXPECT_TRUE(semaphore.tryWait());
    EXPECT_FALSE(semaphore.tryWait());
    EXPECT_FALSE(semaphore.waitFor(0.01));
    std::thread signaller([&] { semaphore.signal(); });
    semaphore.wait();
    signaller.join();
}

TEST(SemaphoreTest, ContinuationRunsOnTheMainLoopOnceSignalled) {
    Semaphore semaphore(0);
    std::vector<int> order;
    semaphore.whenAvailable([&] { order.push_back(1); });
    semaphore.whenAvailable([&] { order.push_back(2); });
    // Draining the loop with a count of zero must leave both continuations waiting.
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(order.empty());
    std::thread signaller([&] { semaphore.signal(); });
    signaller.join();
    ASSERT_TRUE(qvtest::runUntil([&] { return order.size() == 1; }));
    // Of these two signals one goes to the second continuation, and the other stays in the count.
    semaphore.signal();
    semaphore.signal();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The third signal was not taken by a continuation: the count holds it.
    EXPECT_TRUE(semaphore.tryWait());
}

// A continuation with a time limit runs once: with true when a signal comes in time, with false
// (taking no count) when the limit passes first on the main loop's clock.
TEST(SemaphoreTest, ContinuationWithTimeLimit) {
    struct Case {
        double signalAfter;  // negative: no signal
        std::vector<bool> expected;
        // Whether a tryWait() after the run still finds a count, which shows that a continuation
        // past its limit took none.
        bool countLeft;
    };
    // With a limit of 5, a signal at 4.99 reaches the continuation and is used up. At 5.01 the
    // continuation has already run with false, so the signal stays in the count.
    const Case cases[] = {
        {1.0, {true}, false},
        {4.99, {true}, false},
        {5.01, {false}, true},
        {-1, {false}, false},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left on the loop, so that the scheduledCount() check
        // concerns this case alone.
        RunLoop::main().resetForTesting();
        Semaphore semaphore(0);
        std::vector<bool> results;
        semaphore.whenAvailable([&](bool obtained) { results.push_back(obtained); }, 5.0);
        if (c.signalAfter >= 0) {
            RunLoop::main().advance(c.signalAfter);
            semaphore.signal();
        }
        // Goes past the limit in every case, so a continuation that already got its count would
        // show up as a second result if the limit also fired.
        RunLoop::main().advance(10);
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(results, c.expected) << c.signalAfter;
        EXPECT_EQ(semaphore.tryWait(), c.countLeft) << c.signalAfter;
        EXPECT_EQ(RunLoop::main().scheduledCount(), 0u) << c.signalAfter;
    }
}

TEST(SemaphoreTest, ContinuationWithTimeLimitPassesAtOnceWhenACountIsFree) {
    Semaphore semaphore(1);
    std::vector<bool> results;
    semaphore.whenAvailable([&](bool obtained) { results.push_back(obtained); }, 5.0);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(semaphore.tryWait());
    // A free count is taken at once, and no timeout may stay scheduled.
    EXPECT_EQ(RunLoop::main().scheduledCount(), 0u);
}

TEST(WorkQueueTest, TasksPostedAtOnceBesideAnIdleWorkerAllRunUpToTheWidth) {
    WorkQueue queue("widening", 4);
    // One worker exists and is idle.
    queue.async([] {});
    queue.waitUntilIdle();
    Semaphore release(0);
    std::atomic<int> started{0};
    // One idle worker can take only one of these blocking tasks, so the queue has to add three
    // workers. Counting the same idle worker for several posts would leave tasks stuck behind a
    // blocked one.
    for (int i = 0; i < 4; ++i) {
        queue.async([&] {
            ++started;
            release.wait();
        });
    }
    // Bounds the spin below, so that missing workers end in a failed check and not in an endless
    // loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (started < 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(started.load(), 4) << "blocking tasks do not wait behind each other";
    // The signals are counted, so a task that starts late still finds its own and the queue can
    // drain.
    for (int i = 0; i < 4; ++i) release.signal();
    queue.waitUntilIdle();
}
