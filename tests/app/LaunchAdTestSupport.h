#pragma once

// A shell for the launch screen's tests: an application delegate with a window, a root stack
// that loads nothing, a tab bar whose selected tab has a first screen, and a loopback server
// that answers every host (ad lists, pictures, pings).

#include "app/AppDelegate.h"
#include "app/KRTAdViewController.h"
#include "app/RootNAViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qvtest {

// Counts the notifications of one name for the life of the counter.
struct NotificationCount {
    explicit NotificationCount(const char* name) {
        fnd::NotificationCenter::defaultCenter().addObserver(this, name, [this](const fnd::Notification&) { ++count; });
    }
    ~NotificationCount() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }
    int count = 0;
};

inline std::string pngBody(double width, double height) {
    const auto bytes = gfx::Image::filled(gfx::Color::rgb255(28, 92, 170), {width, height}).pngData();
    return std::string(bytes.begin(), bytes.end());
}

// Draws the view into the test's folder; with QV_TEST_RENDERS set, keeps a copy there to look at.
inline bool renderForReview(const std::shared_ptr<ui::View>& view, const std::string& name) {
    const auto path = appHome() / name;
    if (!ui::renderToPNG(view, path, 1)) return false;
    if (const char* keep = std::getenv("QV_TEST_RENDERS"); keep && *keep) {
        std::error_code ignored;
        std::filesystem::copy_file(path, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
    return true;
}

class AdShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string connect = ":80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", connect.c_str(), 1);
        server.route("GET", "/ad.png", [](const auto&) { return Reply{200, pngBody(300, 450), "image/png"}; });
        server.route("GET", "/square.png", [](const auto&) { return Reply{200, pngBody(200, 200), "image/png"}; });
        delegate = AppDelegate::create();
        ui::Application::sharedApplication().setDelegate(delegate);
        delegate->window = ui::Window::create({0, 0, 375, 667});
        home = ui::ViewController::create<ui::ViewController>();
        delegate->tabBarCtrl = ui::TabBarController::create();
        delegate->tabBarCtrl->setViewControllers({ui::NavigationController::create(home)});
        delegate->rootNAVC = RootNAViewController::create(delegate->tabBarCtrl);
        delegate->ningMaskblockV();
        delegate->window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Picture loads and pings begun by the screens end before the test does.
        EXPECT_TRUE(waitForLoadsToEnd());
        unsetenv("QUORVEX_CONNECT_TO");
    }

    // A launch screen as the window's root (or laid over it in overlay mode).
    std::shared_ptr<KRTAdViewController> showScreen(bool overlay = false) {
        auto screen = ui::ViewController::create<KRTAdViewController>();
        if (overlay) {
            screen->shouldRemove = true;
            delegate->window->addSubview(screen->view());
        } else {
            delegate->window->setRootViewController(screen);
        }
        delegate->window->layoutIfNeeded();
        return screen;
    }

    // Requests that reached the server for the path.
    std::size_t requestsFor(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == path;
        return count;
    }

    std::string url(const std::string& path) const { return "http://ad.qv.quorvex.test" + path; }

    LoopbackServer server;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<ui::ViewController> home;
};

}  // namespace qvtest
