#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace qvtest {

// Every test starts with a fresh app folder ($QUORVEX_HOME), a manual clock at
// 2026-12-13 10:00:00 +0800, an empty main run loop and no notification observers.
std::filesystem::path appHome();
// A file in tests/fixtures/.
std::filesystem::path fixturePath(const std::string& relative);
// Moves the manual clock forward, firing timers and delayed calls in time order.
void advance(double seconds);
// Runs the main loop until `done` holds, waiting in real time for background work. The limit is
// generous: a loaded machine can take seconds for a TLS handshake under the sanitizers, and a
// wait that succeeds returns at once.
bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds = 30.0);
// Runs the main loop until no picture download is running or waiting (at most
// `realTimeoutSeconds`): screens start picture loads that must end before their test does.
bool waitForPictureLoads(double realTimeoutSeconds = 20);
// Runs the main loop until the background queue has nothing queued or running, no picture load
// is running or waiting and every transfer started so far has delivered its final report: then
// nothing more is on its way. A case waits on it to show that a request or answer that must
// not come did not, instead of waiting for a while.
bool waitForLoadsToEnd(double realTimeoutSeconds = 30);

}  // namespace qvtest

// Fixtures for tests that want to name what they rely on.
class ManualClockTest : public ::testing::Test {
protected:
    static void advance(double seconds) { qvtest::advance(seconds); }
    static double now();
    static double uptime();
};

class AppFolderTest : public ::testing::Test {
protected:
    static std::filesystem::path home() { return qvtest::appHome(); }
};
