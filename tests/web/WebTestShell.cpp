/*
 * Builds and takes down the miniature app in which the web page tests run, and offers ways to read
 * what is on screen. SetUp starts the server, points connections at it, and then assembles
 * delegate, window, tabs and drawer in the order in which they depend on each other. The helpers
 * work on the first tab's stack, where the tests push their pages, and read toasts and rendered
 * pixels from there. TearDown clears the connection setting before the server is destroyed with
 * the fixture.
 */
#include "tests/web/WebTestShell.h"

#include "app/AppDelegate.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/web/WebView.h"
#include "ui/BaseViewController.h"
#include "ui/Tosat.h"

#include <cmath>
#include <cstdlib>

namespace {

// Only descendants are examined, so a label passed in as the root would not add its own text.
// Texts come in depth-first order.
void collectLabelTexts(const ui::View& view, std::vector<std::string>& texts) {
    for (const auto& sub : view.subviews()) {
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(sub)) texts.push_back(label->text());
        collectLabelTexts(*sub, texts);
    }
}

// The sample site lies beside the resources folder: for a folder /src/resources this gives
// /src/tools/sample-site/content.
std::filesystem::path sampleSiteContent() {
    return std::filesystem::path(QV_RESOURCES_DIR).parent_path() / "tools" / "sample-site" / "content";
}

}  // namespace

void WebShellTest::SetUp() {
    // The server comes first because its port is needed for the connection setting below.
    server = std::make_unique<qvtest::LoopbackServer>(qvtest::LoopbackServer::Scheme::Http, sampleSiteContent());
    // The host and port before the target are left empty, so the entry matches every connection.
    // It has to be in place before a page can load.
    setenv("QUORVEX_CONNECT_TO", ("::127.0.0.1:" + std::to_string(server->port())).c_str(), 1);
    // The screen size is fixed before window and controllers exist, so they are laid out for 320
    // by 480 points from the start.
    ui::Screen::mainScreen().setProfileForTesting(ui::ScreenProfile::iPhone4());
    app = AppDelegate::create();
    ui::Application::sharedApplication().setDelegate(app);
    window = ui::Window::create({0, 0, 320, 480});
    app->window = window;
    app->tabBarCtrl = ui::TabBarController::create();
    std::vector<std::shared_ptr<ui::ViewController>> tabs;
    // The loop runs over the addresses of the delegate's members, so one assignment fills the
    // member while the tab list receives the same controller.
    for (auto* nav : {&app->navSaishiController, &app->navVideoController, &app->navNewsController,
                      &app->navcJiFengBan, &app->navMoreController}) {
        *nav = ui::NavigationController::create(ui::ViewController::create<BaseViewController>());
        tabs.push_back(*nav);
    }
    app->tabBarCtrl->setViewControllers(tabs);
    app->menuController = ui::DrawerController::create(app->tabBarCtrl, nullptr);
    // The drawer is the root, not the tab bar, so a page presented over the whole app is found on
    // menuController.
    window->setRootViewController(app->menuController);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    advance(1);
}

// Also removes an entry that a test has set in place of the shell's own. The condition below is
// never true, so the loop runs for its full 0.05 seconds.
void WebShellTest::TearDown() {
    unsetenv("QUORVEX_CONNECT_TO");
    // Transfers still running end before the server goes.
    qvtest::runUntil([] { return false; }, 0.05);
}

std::shared_ptr<ui::NavigationController> WebShellTest::navigation() const { return app->navSaishiController; }

std::shared_ptr<BaseViewController> WebShellTest::screen() const {
    return std::dynamic_pointer_cast<BaseViewController>(app->navSaishiController->viewControllers().front());
}

std::vector<std::string> WebShellTest::bannerTexts() {
    std::vector<std::string> texts;
    for (const auto& toast : Tosat::registeredToasts()) {
        // A registered toast may have no view, and it is then skipped.
        if (toast->toastView) collectLabelTexts(*toast->toastView, texts);
    }
    return texts;
}

// No toast and a toast with empty text both give an empty string.
std::string WebShellTest::windowToastText() const {
    const auto toast = ui::Toast::currentToast(*window);
    return toast ? toast->text() : "";
}

std::string WebShellTest::stackToastText() const {
    const auto toast = ui::Toast::currentToast(*navigation()->view());
    return toast ? toast->text() : "";
}

bool WebShellTest::drawsNightPage(ui::WebView& webView) {
    const auto close = [](const gfx::Color& a, const gfx::Color& b) {
        return std::abs(a.r - b.r) < 0.03 && std::abs(a.g - b.g) < 0.03 && std::abs(a.b - b.b) < 0.03;
    };
    // Pending main loop work is finished first, so the picture includes script changes that are
    // still queued.
    fnd::RunLoop::main().runUntilIdle();
    const auto image = ui::renderToImage(webView, 1);
    const gfx::Size size = webView.bounds().size;
    // The background is sampled 4 points in from the bottom right corner, where short pages have
    // no text. For a view of 320 by 400 that is pixel (316, 396).
    if (image.isNull() || !close(image.colorAt(static_cast<int>(size.width) - 4, static_cast<int>(size.height) - 4),
                                 gfx::Color::rgb255(0x18, 0x20, 0x2E)))
        return false;
    const auto runs = webView.visibleTextRuns();
    if (runs.empty()) return false;
    const gfx::Rect text = runs.front().frame;
    for (int y = static_cast<int>(text.minY()); y < static_cast<int>(text.maxY()); ++y) {
        for (int x = static_cast<int>(text.minX()); x < static_cast<int>(text.maxX()); ++x) {
            // One matching pixel is enough, because the edges of glyphs blend with the background
            // and do not have the full text colour.
            if (close(image.colorAt(x, y), gfx::Color::rgb255(0x99, 0x99, 0x99))) return true;
        }
    }
    return false;
}
