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
    std::shared_ptr<fnd::ProgressRelay> relay =
        fnd::ProgressRelay::create([this](std::int64_t done, std::int64_t expected) { told.emplace_back(done, expected); });

    static void runLoop() { fnd::RunLoop::main().runUntilIdle(); }
};

TEST_F(ProgressRelayTest, TheFirstCountGoesAtOnceAndLaterOnesAtTheClocksPace) {
    relay->update(10, 100);
    runLoop();
    EXPECT_EQ(told, (std::vector<Count>{{10, 100}}));

    relay->update(20, 100);
    relay->update(30, 100);
    runLoop();
    EXPECT_EQ(told.size(), 1u);  // within the interval
    advance(fnd::ProgressRelay::kIntervalSeconds);
    EXPECT_EQ(told, (std::vector<Count>{{10, 100}, {30, 100}}));  // the latest count only

    advance(1.0);
    relay->update(40, 100);
    runLoop();
    EXPECT_EQ(told.back(), (Count{40, 100}));  // a quiet interval has passed: at once again
}

TEST_F(ProgressRelayTest, FlushTellsTheCountNotToldYetOnce) {
    relay->flush();
    EXPECT_TRUE(told.empty());
    relay->update(10, -1);
    relay->update(25, -1);
    relay->flush();
    relay->flush();
    EXPECT_EQ(told, (std::vector<Count>{{25, -1}}));
    runLoop();
    advance(1.0);
    EXPECT_EQ(told.size(), 1u);  // the report on its way found nothing new
}

TEST_F(ProgressRelayTest, AStoppedRelayReportsNothingAndLeavesNoDelayedCall) {
    relay->update(10, 100);
    runLoop();
    relay->update(30, 100);  // waits for the interval
    const auto scheduledBefore = fnd::RunLoop::main().scheduledCount();
    relay->stop();
    EXPECT_EQ(fnd::RunLoop::main().scheduledCount(), scheduledBefore - 1);
    relay->update(40, 100);
    relay->flush();
    advance(1.0);
    EXPECT_EQ(told, (std::vector<Count>{{10, 100}}));
}

TEST_F(ProgressRelayTest, CountsFromAnotherThreadArriveInOrderEndingWithTheLast) {
    constexpr std::int64_t kChunks = 20000;
    std::atomic<bool> written{false};
    std::thread writer([relay = relay, &written] {
        for (std::int64_t done = 1; done <= kChunks; ++done) relay->update(done, kChunks);
        written = true;
    });
    // The main loop reports while the writer goes on.
    while (!written) advance(fnd::ProgressRelay::kIntervalSeconds);
    writer.join();
    relay->flush();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), (Count{kChunks, kChunks}));
    for (std::size_t i = 1; i < told.size(); ++i) EXPECT_LT(told[i - 1].first, told[i].first);
}
