#pragma once

// What the mall tests share: the mall domain on a loopback server whose routes answer JSON texts
// by path, a window with a navigation stack, and readings of what the user sees.

#include "core/AppConfig.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/Promise.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/BaseViewController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace malltest {

// The bytes of a file.
inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MallServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi);
        AppConfig::sharedManager().mall = fnd::Json{{"enable", "enable"}, {"domain", server.origin()}};
    }
    // Answers GET `path` with `body` (and `status`).
    void serve(const std::string& path, const std::string& body, int status = 200) {
        server.route("GET", path, [body, status](const qvtest::ReceivedRequest&) { return qvtest::Reply::json(body, status); });
    }
    void serveJson(const std::string& path, const fnd::Json& body) { serve(path, body.dump()); }
    // The same, answered once `gate` opens.
    void serveThrough(qvtest::ReplyGate& gate, const std::string& path, const std::string& body, int status = 200) {
        server.route("GET", path, [&gate, body, status](const qvtest::ReceivedRequest&) {
            return gate.pass(qvtest::Reply::json(body, status));
        });
    }
    template <typename T>
    static bool settled(const fnd::Promise<T>& promise) {
        return qvtest::runUntil([&] { return promise.isSettled(); }, 20.0);
    }
    // Runs the loop until `count` requests for `path` came and their answers were taken in.
    bool waitForRequests(const std::string& path, std::size_t count) {
        const bool came = qvtest::runUntil([&] { return requestsFor(path) >= count; }, 20.0);
        return came && qvtest::waitForLoadsToEnd();
    }
    std::size_t requestsFor(const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : server.requests())
            if (request.path == path) ++count;
        return count;
    }

    qvtest::LoopbackServer server;
};

// A mall server and a window with a navigation stack on a plain screen.
class MallScreenTest : public MallServerTest {
protected:
    void SetUp() override {
        MallServerTest::SetUp();
        window->makeKeyAndVisible();
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }
    void push(const std::shared_ptr<ui::ViewController>& page) {
        navigation->pushViewController(page, false);
        settle();
    }
    void settle() {
        fnd::RunLoop::main().runUntilIdle();
        qvtest::advance(1);
        window->layoutIfNeeded();
    }
    // Pushes `page` whose first request for `path` is held by `gate` (serveThrough), then lets it
    // be answered and takes the answer in without letting time pass: a toast it shows is still up.
    void pushThenAnswer(const std::shared_ptr<ui::ViewController>& page, qvtest::ReplyGate& gate,
                        const std::string& path) {
        push(page);
        gate.open();
        EXPECT_TRUE(waitForRequests(path, 1));
    }
    // The toast text on `view` ("" when none).
    static std::string toastOn(const std::shared_ptr<ui::View>& view) {
        const auto toast = view ? ui::Toast::currentToast(*view) : nullptr;
        return toast ? toast->text() : std::string();
    }
    std::string windowToast() const { return toastOn(window); }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<BaseViewController> root = ui::ViewController::create<BaseViewController>();
    std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::create(root);
};

// The same, with every host name on port 80 (mall, statistics, comment counts, feedback)
// reaching the test's server.
class MallHostsTest : public MallScreenTest {
protected:
    void SetUp() override {
        MallScreenTest::SetUp();
        const std::string entries = ":80:127.0.0.1:" + std::to_string(server.port());
        setenv("QUORVEX_CONNECT_TO", entries.c_str(), 1);
        server.route("POST", "/api/statis/add", [](const qvtest::ReceivedRequest&) { return qvtest::Reply::json("{}"); });
    }
    void TearDown() override { unsetenv("QUORVEX_CONNECT_TO"); }
    // The page names logged to the statistics host so far, in order.
    std::vector<std::string> loggedNames() {
        qvtest::waitForLoadsToEnd();
        std::vector<std::string> names;
        for (const auto& request : server.requests())
            if (request.path == "/api/statis/add") names.push_back(request.param("name"));
        return names;
    }
};

}  // namespace malltest
