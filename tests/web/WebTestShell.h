#pragma once

#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class NavigationController;
class WebView;
class Window;
}  // namespace ui
class AppDelegate;
class BaseViewController;

// A test shell for the web pages: an application delegate with a window, a drawer around the
// tab bar of five stacks (each with a plain screen), and a loopback server that every host name
// reaches (QUORVEX_CONNECT_TO) serving the sample site's content folder.
class WebShellTest : public ManualClockTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stack of the selected tab (the live schedule) and its first screen.
    std::shared_ptr<ui::NavigationController> navigation() const;
    std::shared_ptr<BaseViewController> screen() const;
    // Texts of the sliding banners on screen and of the key window's toast.
    static std::vector<std::string> bannerTexts();
    std::string windowToastText() const;
    // The toast on a screen's navigation stack view.
    std::string stackToastText() const;
    // Whether the web view draws its page in the night theme's colours: the background
    // #18202E below the text and the first line of text in grey #999999.
    static bool drawsNightPage(ui::WebView& webView);
    // Runs the main loop until the condition holds (real time, for loopback transfers).
    static bool waitFor(const std::function<bool()>& done) { return qvtest::runUntil(done, 20); }

    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<qvtest::LoopbackServer> server;
};
