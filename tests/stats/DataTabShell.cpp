/*
 * Runs the real app shell against a loopback server for the data tab tests. SetUp redirects
 * connections to the server, the serve methods lay down its routes, and showShell builds the
 * delegate, window and tabs and picks the data tab, which then asks for the menu. Routes for the
 * menu and pages therefore belong before showShell, and the methods that look at the tab work only
 * after it, since they go through `app`. Requests are judged afterwards from the server's record.
 */
#include "tests/stats/DataTabShell.h"

#include "app/AppDelegate.h"
#include "core/Common.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "stats/IntergralRankingVC.h"

#include <cstdlib>

namespace {

// Walks depth first, adding a label before the labels inside it. Visibility is not looked at, so
// hidden labels are listed too, and the starting view itself is not.
void collectLabelTexts(const ui::View& view, std::vector<std::string>& texts) {
    for (const auto& sub : view.subviews()) {
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(sub)) texts.push_back(label->text());
        collectLabelTexts(*sub, texts);
    }
}

}  // namespace

void DataTabTest::SetUp() {
    setenv("QUORVEX_CONNECT_TO", ("::127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
}

void DataTabTest::TearDown() {
    // Running loads end while the server still answers; only then is it stopped and the
    // redirection removed.
    qvtest::waitForLoadsToEnd();
    server.stop();
    unsetenv("QUORVEX_CONNECT_TO");
}

void DataTabTest::showShell() {
    const auto size = ui::Screen::mainScreen().bounds().size;
    app = AppDelegate::create();
    ui::Application::sharedApplication().setDelegate(app);
    window = ui::Window::create({0, 0, size.width, size.height});
    app->window = window;
    app->creatSideMenuAndMainViewController();
    // As in the program: the tabs come on show with the schedule (which loads the team
    // catalogue), then the user picks the data tab.
    window->setRootViewController(app->menuController);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    app->tabBarCtrl->setSelectedIndex(3);
    // A second layout gives the newly chosen tab its frames, which taps and frame checks rely on.
    window->layoutIfNeeded();
}

fnd::Json DataTabTest::menuOf(std::size_t count, fnd::Json important) {
    fnd::Json leagues = fnd::Json::array();
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string name = "联赛" + std::to_string(i);
        leagues.push_back({{"label", name},
                           {"name", name},
                           {"url", "http://www.qv.quorvex.test/p/" + std::to_string(i) + ".html"},
                           {"list", fnd::Json::array()}});
    }
    fnd::Json menu = {{"league", leagues}};
    // A null `important` leaves the key out of the menu altogether, which differs from sending a
    // number such as 0 or -1.
    if (!important.is_null()) menu["important"] = important;
    return menu;
}

void DataTabTest::serveMenu(const fnd::Json& menu) {
    // The text is made now and held by the route, so later changes to `menu` do not reach the
    // server.
    server.route("GET", "/json/paihang/", [text = menu.dump()](const auto&) { return qvtest::Reply::json(text); });
}

void DataTabTest::servePages(std::size_t count) {
    for (std::size_t i = 1; i <= count; ++i) {
        // The number is captured by value because the route answers long after the loop has ended.
        server.route("GET", "/p/" + std::to_string(i) + ".html", [i](const auto&) {
            auto reply = qvtest::Reply::text("<html><body>联赛" + std::to_string(i) + "</body></html>");
            reply.contentType = "text/html; charset=utf-8";
            return reply;
        });
    }
}

std::shared_ptr<IntergralRankingVC> DataTabTest::tab() const {
    // The tab is the bottom controller of its stack, so it is still found when a browser has been
    // pushed on top.
    return std::dynamic_pointer_cast<IntergralRankingVC>(stack()->viewControllers().front());
}

std::shared_ptr<ui::NavigationController> DataTabTest::stack() const {
    return std::dynamic_pointer_cast<ui::NavigationController>(app->navcJiFengBan);
}

std::size_t DataTabTest::requestsFor(const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : server.requests()) count += request.path == path ? 1 : 0;
    return count;
}

std::vector<std::string> DataTabTest::pageViews() const {
    std::vector<std::string> names;
    for (const auto& request : server.requests()) {
        const auto name = request.param("name");
        // Both conditions matter: requests to other hosts may carry a "name" too, and a statistics
        // request without one is not a page view.
        if (request.header("Host").find("statis") != std::string::npos && !name.empty()) names.push_back(name);
    }
    return names;
}

std::string DataTabTest::toastText() const {
    const auto toast = ui::Toast::currentToast(*stack()->view());
    return toast ? toast->text() : "";
}

std::vector<std::string> DataTabTest::labelTexts() const {
    std::vector<std::string> texts;
    collectLabelTexts(*tab()->view(), texts);
    return texts;
}

bool DataTabTest::waiting() const { return Common::isWaitingAnimating(tab()); }

bool DataTabTest::waitForBar() const {
    // The bar does not exist until the menu has been handled. A false result means it never came
    // within the wait.
    return qvtest::runUntil([this] { return tab()->switchBtn != nullptr; });
}

void DataTabTest::tapLeague(long index) {
    window->tap(tab()->switchBtn->getBtnIndex(index));
    advance(1);
}
