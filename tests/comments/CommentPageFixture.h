/*
 * Sets up the shared ground for the comment page tests: a loopback server, one comment engine and
 * a navigation stack in a window. A test registers its routes, calls openPage, waits for the loads
 * to end and then asserts on the page, the engine or the server's request log. The engine is the
 * same object in the fixture and in the page, so a test can read or replace its lists while the
 * page is showing them. The app-wide settings live in singletons that outlast a test, so SetUp
 * puts the ones it relies on back to known values.
 */
#pragma once

#include "comments/CommentTool.h"
#include "comments/KRTCommentViewController.h"
#include "comments/KRTInputTextView.h"
#include "comments/NeiyeCommentObj.h"
#include "comments/QVCommentsTableViewCell.h"
#include "core/AppConfig.h"
#include "core/BaseObject.h"
#include "net/QVAccount.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/net/CookieStore.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/table/TableView.h"
#include "tests/comments/CommentTestSupport.h"
#include "ui/QVTableView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoadHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace commentpage {

inline std::shared_ptr<NeiyeCommentObj> comment(const std::string& id, const std::string& name,
                                                const std::string& content = "好传球") {
    return BaseObject::create<NeiyeCommentObj>(fnd::Json{{"id", id}, {"username", name}, {"content", content}});
}

// A signed-in user: the sign-in cookie on the site's domain.
inline void signIn() {
    fnd::Cookie cookie;
    cookie.name = QVAccount::kAuthCookieName;
    cookie.value = "a1";
    cookie.domain = ".qv.quorvex.test";
    fnd::CookieStore::shared().setCookie(cookie);
}

// The comment page of an item with the engine of files "m-1" and "m-1-luxiang", pushed on a
// navigation stack in a phone-sized window; every host reaches the loopback server.
class CommentPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::Reachability::simulateStatus(fnd::NetworkStatus::ReachableViaWiFi);
        // The load test leaves this singleton at version 2, so each test starts by putting it back
        // to 1.
        AppConfig::sharedManager().commentVersion = 1;
        tool->commentFilenameJijin = "m-1";
        tool->commentFilenameLuxiang = "m-1-luxiang";
        window = ui::Window::create({0, 0, 375, 667});
        nav = ui::NavigationController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    // Runs before the members are destroyed, so the server is still there while the last requests
    // finish. A test whose loads never settle fails here.
    void TearDown() override { EXPECT_TRUE(qvtest::waitForLoadsToEnd()); }

    // Returns right after the push, possibly with requests still running, so callers wait before
    // they look at results. The returned pointer is an owner beside the navigation stack: a test
    // that checks the page's release must both pop the page and reset its pointer.
    std::shared_ptr<KRTCommentViewController> openPage(std::int64_t option) {
        auto page = ui::ViewController::create<KRTCommentViewController>();
        page->setCommentTool(tool);
        page->setSegmentOption(option);
        page->stitle = "青山联客场取胜";
        page->filename = "/news/2026-12-14/101.htm";
        page->shareCurrentURL = "http://www.qv.quorvex.test/news/ios/news/2026-12-14/101.htm";
        page->neiyeLabels = "足球,青山联";
        nav->pushViewController(page, false);
        return page;
    }
    // Newest pages of `perPage` comments each, served as page `pageno` of the PHP pages.
    void serveNewestPages(int perPage, int pageno) {
        // The counter is shared by pointer because the route handler runs after this function has
        // returned. Ids go on across answers and never repeat: with two per page the first answer
        // holds 100 and 101, the second 102 and 103.
        auto next = std::make_shared<int>(0);
        server.route("GET", "/json_cache.php", [perPage, pageno, next](const auto&) {
            fnd::Json list = fnd::Json::array();
            for (int i = 0; i < perPage; ++i) list.push_back({{"id", std::to_string(100 + (*next)++)}, {"content", "评论"}});
            return qvtest::Reply::json(fnd::Json{{"list", list}, {"info", {{"all_num", "500"}, {"pageno", pageno}}}}.dump());
        });
    }
    // The answer is built once, here, so later changes to the comments don't reach it. Only id and
    // content are sent; a user name given to a comment is dropped.
    void serveHot(const NeiyeCommentList& comments) {
        fnd::Json list = fnd::Json::array();
        for (const auto& c : comments) list.push_back({{"id", c->commentID.value_or("")}, {"content", c->commentContent}});
        const std::string text = list.dump();
        server.route("GET", "/mobile/hot.php", [text](const auto&) { return qvtest::Reply::json(text); });
    }
    std::size_t newestRequests() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) count += request.path == "/json_cache.php";
        return count;
    }
    // An empty result means no toast, or one without text; the tests use it for "nothing was
    // said".
    std::string toast() const {
        const auto shown = ui::Toast::currentToast(*nav->view());
        return shown ? shown->text() : std::string();
    }
    // Looks for a label among the direct subviews first, then tries the background view itself;
    // without either the text is empty.
    static std::string backgroundText(const KRTCommentViewController& page) {
        const auto background = page.tableView->backgroundView();
        if (!background) return {};
        for (const auto& sub : background->subviews()) {
            if (const auto label = std::dynamic_pointer_cast<ui::Label>(sub)) return label->text();
        }
        const auto label = std::dynamic_pointer_cast<ui::Label>(background);
        return label ? label->text() : std::string();
    }

    qvtest::LoopbackServer server;
    // Takes a reference to the server, so it must stay declared after it: members are built in
    // this order and destroyed in reverse.
    commenttest::SiteRouting routing{server};
    std::shared_ptr<CommentTool> tool = CommentTool::create();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace commentpage
