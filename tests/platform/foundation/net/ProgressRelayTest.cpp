/*
 * Checks that a stream of counts reaches a callback as a few reports on the main loop. update()
 * records the latest pair and lets a report go out at most once per interval, flush() tells a
 * count not yet told without waiting for the loop, and stop() silences the relay for good. Tests
 * move time with advance() and compare what the callback stored in told.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/ProgressRelay.h"
#include "tests/support/TestEnvironment.h"

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Count = std::pair<std::int64_t, std::int64_t>;

}  // namespace

class ProgressRelayTest : public ManualClockTest {
protected:
    std::vector<Count> told;
    // The callback writes to told, which is declared first so that it is built before the relay
    // and destroyed after this handle.
    std::shared_ptr<fnd::ProgressRelay> relay =
        fnd::ProgressRelay::create([this](std::int64_t done, std::int64_t expected) { told.emplace_back(done, expected); });

    static void runLoop() { fnd::RunLoop::main().runUntilIdle(); }
    static constexpr double kInterval = fnd::ProgressRelay::kIntervalSeconds;
};

TEST_F(ProgressRelayTest, CountsAreReportedOncePerIntervalTellingTheLatest) {
    relay->update(10, 100);
    runLoop();
    EXPECT_TRUE(told.empty());  // a transfer that ends within the first interval reports at its end

    advance(kInterval);
    relay->update(20, 100);
    relay->update(30, 100);  // while the report is on its way
    runLoop();
    EXPECT_EQ(told, (std::vector<Count>{{30, 100}}));

    // 40 and 50 fall within the interval that began with the last report and are held back. 60
    // comes a full interval later and replaces them, so neither is ever told.
    relay->update(40, 100);
    advance(kInterval / 2);
    relay->update(50, 100);
    EXPECT_EQ(told.size(), 1u);
    advance(kInterval / 2);
    relay->update(60, 100);
    runLoop();
    EXPECT_EQ(told, (std::vector<Count>{{30, 100}, {60, 100}}));
}

TEST_F(ProgressRelayTest, FlushTellsTheCountNotToldYetOnce) {
    relay->flush();
    EXPECT_TRUE(told.empty());
    relay->update(10, -1);
    relay->update(25, -1);
    relay->flush();
    relay->flush();
    EXPECT_EQ(told, (std::vector<Count>{{25, -1}}));
    advance(kInterval);
    relay->update(25, -1);
    runLoop();
    EXPECT_EQ(told.size(), 1u);  // the report found nothing new
}

TEST_F(ProgressRelayTest, AStoppedRelayReportsNothing) {
    advance(kInterval);
    // The interval has passed, so a report may already be waiting in the loop when stop() is
    // called; it too must stay silent.
    relay->update(10, 100);
    relay->stop();
    runLoop();
    advance(kInterval);
    relay->update(20, 100);
    relay->flush();
    runLoop();
    EXPECT_TRUE(told.empty());
}

TEST_F(ProgressRelayTest, CountsFromAnotherThreadArriveInOrderEndingWithTheLast) {
    constexpr std::int64_t kChunks = 20000;
    std::atomic<bool> written{false};
    std::thread writer([relay = relay, &written] {
        for (std::int64_t done = 1; done <= kChunks; ++done) relay->update(done, kChunks);
        written = true;
    });
    // The main loop reports while the writer goes on.
    while (!written) advance(kInterval);
    // The writer must be done before flush(), or the last count told might not be kChunks.
    writer.join();
    relay->flush();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), (Count{kChunks, kChunks}));
    // Strictly rising counts also show that flush() did not repeat one the loop had already told.
    for (std::size_t i = 1; i < told.size(); ++i) EXPECT_LT(told[i - 1].first, told[i].first);
}
