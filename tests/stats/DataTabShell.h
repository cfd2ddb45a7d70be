#pragma once

#include "platform/foundation/Json.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class NavigationController;
class Window;
}  // namespace ui
class AppDelegate;
class IntergralRankingVC;

// The shell's real tab bar (five stacks inside the drawer) in a window, with the data tab chosen
// before anything is shown, and a loopback server that every host name reaches.
class DataTabTest : public ManualClockTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the shell for the current device and screen and shows the data tab.
    void showShell();
    // A menu of `count` leagues "联赛1".. each with its page "/p/<n>.html" (label = name).
    static fnd::Json menuOf(std::size_t count, fnd::Json important = nullptr);
    void serveMenu(const fnd::Json& menu);
    void servePages(std::size_t count);

    std::shared_ptr<IntergralRankingVC> tab() const;
    std::shared_ptr<ui::NavigationController> stack() const;
    // Requests of the path so far.
    std::size_t requestsFor(const std::string& path) const;
    // The names of the page views reported to the statistics host so far, in order.
    std::vector<std::string> pageViews() const;
    std::string toastText() const;
    // Texts of every label under the tab's view.
    std::vector<std::string> labelTexts() const;
    bool waiting() const;
    // Runs the loop until the tab holds its league bar.
    bool waitForBar() const;
    // Taps the league button with the 1-based index and lets the page scroll end.
    void tapLeague(long index);

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<ui::Window> window;
    qvtest::LoopbackServer server;
};
