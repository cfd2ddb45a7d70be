#include "platform/foundation/Clock.h"
#include "platform/foundation/date/Date.h"
#include "tests/support/TestEnvironment.h"

#include <atomic>
#include <memory>
#include <thread>

using fnd::Clock;
using fnd::ManualClock;

// Background work (a poller's gap check, a cache's age test) reads the clock while the main
// thread installs another one, as every test does when it starts: each reading ends on a live
// clock and gives the reading of one of the installed clocks.
TEST(ClockTest, ReadingsOnOtherThreadsOutliveAnInstall) {
    constexpr double firstStart = 1000;
    Clock::install(std::make_shared<ManualClock>(firstStart));
    std::atomic<bool> readerDone = false;
    std::atomic<int> readingsOutOfRange = 0;
    std::thread reader([&] {
        for (int i = 0; i < 2000; ++i) {
            const double now = fnd::Date::now().secondsSince1970();
            if (now < firstStart) ++readingsOutOfRange;
        }
        readerDone = true;
    });
    double start = firstStart;
    while (!readerDone) Clock::install(std::make_shared<ManualClock>(++start));
    reader.join();
    EXPECT_EQ(readingsOutOfRange, 0);
    EXPECT_EQ(Clock::current().now(), start);
    ASSERT_NE(fnd::manualClock(), nullptr);
    EXPECT_EQ(fnd::manualClock()->now(), start);
}
