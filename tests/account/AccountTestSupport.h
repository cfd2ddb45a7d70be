#pragma once

// What the account tests share: the site's hosts (plain and secure) on loopback servers, a shell
// with its window and root navigation stack, and readings of what the user sees.

#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/Promise.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/TestCertificates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace accounttest {

// Every host (user centre, message server, the platforms' APIs) reaches the two servers.
class LoopbackHosts : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QUORVEX_CA_FILE", qvtest::TestCertificates::shared().caFile().c_str(), 1);
        const std::string entries =
            ":80:127.0.0.1:" + std::to_string(plain.port()) + ",:443:127.0.0.1:" + std::to_string(secure.port());
        setenv("QUORVEX_CONNECT_TO", entries.c_str(), 1);
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi);
    }
    void TearDown() override {
        unsetenv("QUORVEX_CONNECT_TO");
        unsetenv("QUORVEX_CA_FILE");
    }
    template <typename T>
    static bool settled(const fnd::Promise<T>& promise) {
        return qvtest::runUntil([&] { return promise.isSettled(); }, 20.0);
    }

    qvtest::LoopbackServer plain;
    qvtest::LoopbackServer secure{qvtest::LoopbackServer::Scheme::Https};
};

// The shell's window and root navigation stack (the drawer's menu too), for pages.
class ShellTest : public LoopbackHosts {
protected:
    void SetUp() override {
        LoopbackHosts::SetUp();
        shell = AppDelegate::create();
        ui::Application::sharedApplication().setDelegate(shell);
        shell->window = ui::Window::create({0, 0, 375, 667});
        shell->creatSideMenuAndMainViewController();
        shell->window->setRootViewController(shell->rootNAVC);
        shell->window->makeKeyAndVisible();
        settle();
    }
    void TearDown() override {
        ui::Application::sharedApplication().setDelegate(std::weak_ptr<ui::ApplicationDelegate>{});
        shell.reset();
        LoopbackHosts::TearDown();
    }
    void settle() {
        fnd::RunLoop::main().runUntilIdle();
        qvtest::advance(1);
        shell->window->layoutIfNeeded();
    }
    void push(const std::shared_ptr<ui::ViewController>& page) {
        shell->rootNAVC->pushViewController(page, false);
        settle();
    }
    std::shared_ptr<ui::ViewController> top() const { return shell->rootNAVC->topViewController(); }
    std::size_t depth() const { return shell->rootNAVC->viewControllers().size(); }
    // The toast on screen over the window ("" when none).
    std::string toast() const {
        const auto current = ui::Toast::currentToast(*shell->window);
        return current ? current->text() : std::string();
    }

    std::shared_ptr<AppDelegate> shell;
};

}  // namespace accounttest

#include "account/UserLoginStore.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/PropertyList.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/ui/controls/Button.h"

#include <vector>

namespace accounttest {

// The site's four sign-in cookies for `name`, as a QQ login leaves them.
inline void signInCookies(const std::string& name, const std::string& domain = ".qv.quorvex.test") {
    auto& store = fnd::CookieStore::shared();
    for (const auto& [cookieName, value] :
         std::vector<std::pair<std::string, std::string>>{{"Example_auth", "token-" + name},
                                                          {"bbs_username", name},
                                                          {"figureurl", "http%3A%2F%2Fimg%2Fa.png"},
                                                          {"openid", "OPEN-" + name}}) {
        fnd::Cookie cookie;
        cookie.name = cookieName;
        cookie.value = value;
        cookie.domain = domain;
        cookie.expiresDate = 4e9;
        store.setCookie(cookie);
    }
}

// The buttons directly on `view`, in order.
inline std::vector<std::shared_ptr<ui::Button>> buttonsOn(const ui::View& view) {
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (const auto& subview : view.subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(subview)) buttons.push_back(button);
    return buttons;
}

inline std::shared_ptr<ui::Button> buttonTitled(const ui::View& view, const std::string& title) {
    for (const auto& button : buttonsOn(view))
        if (button->currentTitle() == title) return button;
    return nullptr;
}

inline void tap(const std::shared_ptr<ui::Button>& button) {
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
}

// The login store as the platform's property-list reader reads it.
inline fnd::Json loginStore() {
    return fnd::PropertyList::readDictionary(fnd::AppFolders::documents() / UserLoginStore::kFileName)
        .value_or(fnd::Json::object());
}

}  // namespace accounttest
