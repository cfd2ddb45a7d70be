/*
 * Tests the main run loop, the timers built on it and PostBatch, mostly on a clock that moves only
 * when a test calls advance(). Posted work runs when the loop is drained, and delayed work runs as
 * the clock passes its due time. Timers, delayed calls and cancellation share the loop's schedule,
 * so a scheduledCount() of zero shows that nothing was left behind.
 */
#include "platform/foundation/PostBatch.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "tests/support/TestEnvironment.h"

#include <thread>
#include <vector>

using fnd::RunLoop;
using fnd::Timer;

class RunLoopTest : public ManualClockTest {};

TEST_F(RunLoopTest, PostedTasksRunInOrderAfterDelayedOnesAreDue) {
    std::vector<std::string> order;
    auto& loop = RunLoop::main();
    loop.postAfter(0.3, [&] { order.push_back("late"); });
    loop.postAfter(0.1, [&] { order.push_back("early"); });
    loop.post([&] { order.push_back("first"); });
    loop.post([&] { order.push_back("second"); });
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // At 0.2 only the call due at 0.1 has run; the next step reaches 0.3, although that call was
    // scheduled first.
    advance(0.2);
    EXPECT_EQ(order.back(), "early");
    advance(0.1);
    EXPECT_EQ(order.back(), "late");
    EXPECT_EQ(loop.scheduledCount(), 0u);
}

TEST_F(RunLoopTest, DelayedCallSeesTheClockAtItsOwnInstant) {
    double seenAt = 0;
    const double start = uptime();
    RunLoop::main().postAfter(2.5, [&] { seenAt = uptime(); });
    // The clock stops at each due instant on the way, so the call reads 2.5 and not the final 10.
    advance(10);
    EXPECT_DOUBLE_EQ(seenAt - start, 2.5);
    EXPECT_DOUBLE_EQ(uptime() - start, 10);
}

TEST_F(RunLoopTest, CancelByIdAndByOwner) {
    // Each task adds a different power of ten, so the sum tells which ones ran.
    int ran = 0;
    auto& loop = RunLoop::main();
    const int ownerA = 0, ownerB = 0;
    const auto id = loop.postAfter(1, [&] { ran += 1; });
    loop.postAfter(1, [&] { ran += 10; }, &ownerA);
    loop.postAfter(2, [&] { ran += 100; }, &ownerA);
    loop.postAfter(1, [&] { ran += 1000; }, &ownerB);
    EXPECT_TRUE(loop.cancel(id));
    // A cancelled id is no longer known, so a second cancel reports false.
    EXPECT_FALSE(loop.cancel(id));
    loop.cancelAll(&ownerA);
    advance(5);
    EXPECT_EQ(ran, 1000);
}

TEST_F(RunLoopTest, RepeatingTimerFiresOncePerIntervalUntilInvalidated) {
    int ticks = 0;
    // The timer ends itself from inside its own callback. It ticks at 1, 2 and 3 within the first
    // 3.5 seconds, then at 4 and 5, and the rest of the advance brings no more.
    auto timer = Timer::scheduled(1.0, true, [&](Timer& t) {
        if (++ticks == 5) t.invalidate();
    });
    advance(3.5);
    EXPECT_EQ(ticks, 3);
    advance(10);
    EXPECT_EQ(ticks, 5);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(RunLoop::main().scheduledCount(), 0u);
}

TEST_F(RunLoopTest, OneShotTimerInvalidatesAfterFiring) {
    int ticks = 0;
    auto timer = Timer::scheduled(2.0, false, [&](Timer&) { ++ticks; });
    advance(1.9);
    EXPECT_EQ(ticks, 0);
    advance(0.1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, FireNowKeepsTheRepeatingSchedule) {
    std::vector<double> firedAt;
    const double start = uptime();
    auto timer = Timer::scheduled(1.0, true, [&](Timer&) { firedAt.push_back(uptime() - start); });
    advance(0.5);
    // The manual firing at 0.5 is an extra one: the next regular tick still comes at 1.0, not at
    // 1.5.
    timer->fire();
    advance(0.5);
    EXPECT_EQ(firedAt, (std::vector<double>{0.5, 1.0}));
    timer->invalidate();
}

TEST_F(RunLoopTest, ParkedTimerStaysValidAndResumes) {
    int ticks = 0;
    auto timer = Timer::scheduled(1.0, true, [&](Timer&) { ++ticks; });
    timer->pause();
    advance(100);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(timer->isValid());
    // The argument sets the delay to the first tick only; after that the interval of 1.0 applies
    // again.
    timer->resume(0.25);
    advance(0.25);
    EXPECT_EQ(ticks, 1);
    advance(1);
    EXPECT_EQ(ticks, 2);
    timer->invalidate();
}

TEST_F(RunLoopTest, TimerDroppedByItsHolderKeepsRunningUntilInvalidated) {
    int ticks = 0;
    std::weak_ptr<Timer> weak;
    {
        auto timer = Timer::scheduled(1.0, true, [&](Timer&) { ++ticks; });
        // Keeps track of the timer without keeping it alive; the schedule holds it once the local
        // handle is gone.
        weak = timer;
    }
    advance(2);
    EXPECT_EQ(ticks, 2);
    ASSERT_FALSE(weak.expired());
    // Invalidating releases the schedule's hold, and the temporary from lock() ends with the
    // statement, so the timer is destroyed here.
    weak.lock()->invalidate();
    EXPECT_TRUE(weak.expired());
}

TEST_F(RunLoopTest, WorkPostedFromAnotherThreadRunsOnTheMainThread) {
    bool ranOnMain = false;
    bool done = false;
    std::thread worker([&] {
        EXPECT_FALSE(RunLoop::isMainThread());
        RunLoop::main().post([&] {
            ranOnMain = RunLoop::isMainThread();
            done = true;
        });
    });
    // The loop has to run on this thread for the posted work to execute, and done is set there,
    // not on the worker.
    EXPECT_TRUE(qvtest::runUntil([&] { return done; }));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST_F(RunLoopTest, BatchHoldsItsThreadsPostsUntilItClosesAndThenRunsThemInOrder) {
    std::vector<int> order;
    auto& loop = RunLoop::main();
    {
        const fnd::PostBatch batch;
        loop.post([&] { order.push_back(1); });
        {
            const fnd::PostBatch inner;  // joins the outer batch
            loop.post([&] { order.push_back(2); });
        }
        // Another thread's posts are not held.
        std::thread([&] { loop.post([&] { order.push_back(0); }); }).join();
        // Posts 1 and 2 are still held although the inner batch has closed; only the outermost
        // batch releases them. The loop thus finds just the 0 from the other thread.
        loop.runUntilIdle();
        EXPECT_EQ(order, (std::vector<int>{0}));
        loop.post([&] { order.push_back(3); });
    }
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}
