#pragma once

#include "core/AppConfig.h"
#include "match/QVDetailViewController.h"
#include "net/QVAccount.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/foundation/Json.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "tests/support/TestEnvironment.h"
#include "ui/QVLabel.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace detailtest {

// A live football match with text live, a guess page and a match file with report and highlights.
inline fnd::Json liveItem() {
    return fnd::Json::parse(R"({
        "match_id": "77", "title": "青山联 vs 白河队", "labels": "足球,青山联,白河队", "txt_live": true,
        "guess": "http://guess.qv.quorvex.test/guess/77", "filename": "/quorvex/2026/qv-77-pinglun.htm",
        "match_format_date": "2026-12-13", "thumbnail": "http://img.qvcdn.quorvex.test/77.jpg",
        "rooms": [], "league": {"name_cn": "青山杯"},
        "channel": [{"name": "文字直播", "url": "http://zhibo.qv.quorvex.test/77"},
                    {"name": "比分直播", "url": "http://bifen.qv.quorvex.test/77"}]})");
}

inline fnd::Json liveMatchFile() {
    return fnd::Json::parse(R"({
        "match_date": "2026-12-13", "match_time": "2026-12-13 19:30", "home_team": "青山联", "visit_team": "白河队",
        "home_logo": "qsl", "visit_logo": "bhd", "quorvex_url": "/quorvex/2026/qv-77.htm",
        "zhanbao_url": "/zhanbao/77.htm", "jijin_url": "/jijin/77.htm"})");
}

class DetailPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppConfig::sharedManager().setUrlDomain(server.origin());
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Transfers (the server clock check among them) end before the test does.
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
    }
    std::shared_ptr<QVDetailViewController> makePage(const std::string& link) {
        auto page = ui::ViewController::create<QVDetailViewController>();
        page->matchFileBase = server.origin();
        page->voteBase = server.origin();
        if (!link.empty()) page->setNeiyeLinkURL(link, 0);
        return page;
    }
    // A loaded page of the kind that sends no request of its own (no link).
    std::shared_ptr<QVDetailViewController> loadedPage(std::int32_t kind, const std::string& filename) {
        auto page = makePage("");
        page->view();
        page->viewCtrlType = kind;
        page->filename = filename;
        page->neiyeUrl = server.origin() + "/m/ios/json" + filename;
        return page;
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> list;
        for (const auto& request : server.requests()) list.push_back(request.path);
        return list;
    }
    void serveJson(const std::string& path, const fnd::Json& body) {
        const std::string text = body.dump();
        server.route("GET", path, [text](const auto&) { return qvtest::Reply::json(text); });
    }

    qvtest::LoopbackServer server;
    std::shared_ptr<ui::Window> window;
};

// A page opened from the served item and pushed on a navigation stack in the window; its tabs
// are built once this returns true.
inline bool pushServedPage(const std::shared_ptr<ui::Window>& window,
                           const std::shared_ptr<QVDetailViewController>& page,
                           std::shared_ptr<ui::NavigationController>& nav) {
    nav = ui::NavigationController::create(ui::ViewController::create<ui::ViewController>());
    window->setRootViewController(nav);
    nav->pushViewController(page, false);
    return qvtest::runUntil([&] { return page->switchBtn != nullptr; });
}

// A signed-in user: the sign-in cookie on the site's domain.
inline void signInForComments() {
    fnd::Cookie cookie;
    cookie.name = QVAccount::kAuthCookieName;
    cookie.value = "a1";
    cookie.domain = ".qv.quorvex.test";
    fnd::CookieStore::shared().setCookie(cookie);
}

// The text of the toast shown over `view`, "" when none.
inline std::string toastText(const ui::View& view) {
    const auto toast = ui::Toast::currentToast(view);
    return toast ? toast->text() : std::string();
}

// A basketball head with its parts built, as the page builds it.
inline std::shared_ptr<QVHeadNBALiveView> builtHead(double width = 320) {
    auto head = QVHeadNBALiveView::create({0, 0, width, QVHeadNBALiveView::kRunningHeight});
    head->creatContentView();
    return head;
}

}  // namespace detailtest
