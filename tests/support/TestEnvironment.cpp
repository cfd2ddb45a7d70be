#include "tests/support/TestEnvironment.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <cstdlib>
#include <system_error>

namespace qvtest {

namespace {

std::filesystem::path currentHome;

std::filesystem::path makeFreshHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvex-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary app folder");
    return pattern;
}

// Resets process-wide state so that tests run in one process do not see each other.
class FreshStateListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        currentHome = makeFreshHome();
        setenv("QUORVEX_HOME", currentHome.c_str(), 1);
        fnd::Clock::install(std::make_shared<fnd::ManualClock>());
        fnd::RunLoop::main().resetForTesting();
        fnd::NotificationCenter::defaultCenter().resetForTesting();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        fnd::RunLoop::main().resetForTesting();
        fnd::NotificationCenter::defaultCenter().resetForTesting();
        std::error_code ignored;
        std::filesystem::remove_all(currentHome, ignored);
    }
};

}  // namespace

std::filesystem::path appHome() { return currentHome; }

std::filesystem::path fixturePath(const std::string& relative) {
    return std::filesystem::path(QV_TEST_FIXTURES_DIR) / relative;
}

void advance(double seconds) { fnd::RunLoop::main().advance(seconds); }

bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
    return fnd::RunLoop::main().runUntil(done, realTimeoutSeconds);
}

}  // namespace qvtest

double ManualClockTest::now() { return fnd::Clock::current().now(); }

double ManualClockTest::uptime() { return fnd::Clock::current().uptime(); }

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    if (!getenv("QUORVEX_RESOURCES")) setenv("QUORVEX_RESOURCES", QV_RESOURCES_DIR, 1);
    if (!getenv("TZ")) setenv("TZ", "Asia/Shanghai", 1);
    fnd::RunLoop::main();
    ::testing::UnitTest::GetInstance()->listeners().Append(new qvtest::FreshStateListener());
    return RUN_ALL_TESTS();
}
