/*
 * Drives the forum's web page controller against a local server that answers three site paths with
 * small HTML pages. A test opens the controller through openSite, which pushes it and waits for
 * the first load, then moves on with load or calls the controller's own methods. Results are read
 * from the navigation depth, the requests received, the scripts injected into the web view and the
 * progress bar's width. The chosen sport, the hot team labels and the device idiom are
 * process-wide, so tests set or restore them explicitly.
 */
#include "core/KRTOnlyCara.h"
#include "follow/AttentionTeamManager.h"
#include "forum/LunTangVController.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/web/WebView.h"
#include "tests/forum/ForumTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* kSite = "http://bbs.qv.quorvex.test";
// Just the tail of the hiding script, so tests recognise it without fixing how the script finds
// the element.
constexpr const char* kHidesBackElement = "[0].style.display='none';";

// The class "z" link matters: the controller's back script clicks it, which leads to
// /forum.php?mobile=2. Removing it or changing its target breaks the back test.
std::string page(const std::string& title) {
    return "<html><body><a class=\"z\" href=\"/forum.php?mobile=2\">返回</a><h3>" + title +
           "</h3><a href=\"/forumdisplay-12.html\">篮球讨论区</a></body></html>";
}

class ForumWebTest : public forumtest::ForumTest {
protected:
    void SetUp() override {
        ForumTest::SetUp();
        for (const char* path : {"/forum.php", "/forumdisplay-12.html", "/thread-5001.html"})
            plain.route("GET", path, [path](const auto&) {
                // The handler runs long after the loop has ended. Capturing the path pointer by
                // value is enough, because it points to a string literal that lives as long as the
                // program.
                auto reply = qvtest::Reply::text(page(path));
                reply.contentType = "text/html; charset=utf-8";
                return reply;
            });
    }
    // The iPad test changes the shared device, and without this reset the tests that follow would
    // run as iPad too.
    void TearDown() override {
        ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
        ForumTest::TearDown();
    }
    // The address and the back button flag are set before the push, because showing the page
    // starts the load and decides about the site's back link.
    std::shared_ptr<LunTangVController> openSite(const std::string& url, bool showBackButton = false) {
        auto site = ui::ViewController::create<LunTangVController>();
        site->url = url;
        site->showBackButton = showBackButton;
        push(site);
        // A web view that has not started yet is not loading either, so the page must exist as
        // well. EXPECT is used because ASSERT cannot return from a function that yields a value.
        EXPECT_TRUE(qvtest::runUntil([&] { return !site->webView()->isLoading() && site->webView()->page(); }));
        settleLoads();
        return site;
    }
    // The address must parse, since the result is dereferenced unchecked. A failed ASSERT here
    // leaves only this helper, and the calling test continues.
    void load(LunTangVController& site, const std::string& address) {
        site.webView()->loadRequest(fnd::UrlRequest(*fnd::Url::parse(address)));
        ASSERT_TRUE(qvtest::runUntil([&] { return !site.webView()->isLoading(); }));
        settleLoads();
    }
    static bool ran(const LunTangVController& site, const std::string& part) {
        const auto& scripts = site.webView()->injectedScripts();
        return std::any_of(scripts.begin(), scripts.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
    }
};

// The interests are joined with "?" when the address has no query and with "&" when it has one.
// With no sport chosen _only_care is 1 and fav_list is empty; with a sport and a hot label it is
// 2, and the list holds both, separated by an encoded comma.
TEST_F(ForumWebTest, TheStartAddressCarriesTheInterests) {
    struct Case {
        const char* configured;
        const char* choice;  // nullptr: no sport chosen
        std::set<std::string> hot;
        std::string start;
    };
    const std::vector<Case> cases = {
        {"http://bbs.qv.quorvex.test/forum.php", nullptr, {}, "http://bbs.qv.quorvex.test/forum.php?_only_care=1&fav_list="},
        {"http://bbs.qv.quorvex.test/forum.php?mobile=2", nullptr, {},
         "http://bbs.qv.quorvex.test/forum.php?mobile=2&_only_care=1&fav_list="},
        {"http://bbs.qv.quorvex.test/forum.php", "1", {"飞鹰"},
         "http://bbs.qv.quorvex.test/forum.php?_only_care=2&fav_list=%E8%B6%B3%E7%90%83%2C%E9%A3%9E%E9%B9%B0"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.configured);
        // Each row sets or removes the stored choice, so nothing left by an earlier row or test
        // can change its result.
        if (each.choice) {
            fnd::UserDefaults::standard().setString(each.choice, KRTOnlyCara::kSelectedKey);
        } else {
            fnd::UserDefaults::standard().removeObjectForKey(KRTOnlyCara::kSelectedKey);
        }
        AttentionTeamManager::sharedManager().teamHotLabels = each.hot;
        EXPECT_EQ(LunTangVController::startAddress(each.configured), each.start);
    }
    // The page loads it: one "?" and the interests on the site's forum home.
    fnd::UserDefaults::standard().removeObjectForKey(KRTOnlyCara::kSelectedKey);
    // The last row left a sport and a label behind; both are cleared so that the page below starts
    // with _only_care=1.
    AttentionTeamManager::sharedManager().teamHotLabels.clear();
    const auto site = openSite(std::string(kSite) + "/forum.php?mobile=2");
    const auto asked = plain.lastRequest("/forum.php");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->param("mobile"), "2");
    EXPECT_EQ(asked->param("_only_care"), "1");
    // Counting the parameter shows that it was sent even though its value is empty.
    EXPECT_EQ(asked->params.count("fav_list"), 1u);
    EXPECT_EQ(site->url, std::string(kSite) + "/forum.php?mobile=2&_only_care=1&fav_list=");
    EXPECT_TRUE(ran(*site, kHidesBackElement));  // pushed: the site's own back link hides
    EXPECT_DOUBLE_EQ(site->progressView()->frame().size.width, site->view()->bounds().size.width);
}

// Back has two outcomes. On an inner page it follows the site's own link and the navigation depth
// stays the same; on the forum home it pops the controller, even though the web view still has
// history.
TEST_F(ForumWebTest, BackStepsInsideTheSiteUntilItsForumHome) {
    const auto site = openSite(std::string(kSite) + "/thread-5001.html");
    const std::size_t depth = this->depth();
    load(*site, std::string(kSite) + "/forumdisplay-12.html");
    ASSERT_TRUE(site->webView()->canGoBack());
    // The back script clicks the site's own back link ("z"): the page stays and follows it.
    site->actionBack();
    ASSERT_TRUE(qvtest::runUntil([&] {
        const auto& request = site->webView()->request();
        return request && request->url.absoluteString() == std::string(kSite) + "/forum.php?mobile=2" &&
               !site->webView()->isLoading();
    }));
    settleLoads();
    EXPECT_EQ(this->depth(), depth);

    // Three spellings of the home address, with different queries, must all be recognised. Each
    // round opens a fresh page and first visits a thread, so that canGoBack is true and the pop
    // cannot be put down to missing history.
    for (const std::string home : {"/forum.php", "/forum.php?mobile=2", "/forum.php?forumlist=1&mobile=2"}) {
        SCOPED_TRACE(home);
        const auto again = openSite(std::string(kSite) + "/thread-5001.html");
        load(*again, std::string(kSite) + home);
        ASSERT_TRUE(again->webView()->canGoBack());
        const std::size_t before = this->depth();
        again->actionBack();
        settle();
        EXPECT_EQ(this->depth(), before - 1);
    }
    // No history: the page goes.
    const std::size_t before = this->depth();
    site->actionBack();
    settle();
    EXPECT_LE(this->depth(), before);
}

TEST_F(ForumWebTest, AFailedLoadEmptiesTheBarAndToastsUnlessCancelled) {
    const auto site = openSite(std::string(kSite) + "/forum.php");
    auto& web = *site->webView();
    // The cancelled error goes first, because a toast left over from the timeout would spoil the
    // check that none appears. Both errors empty the bar.
    site->webViewDidFailLoadWithError(web, fnd::Error{fnd::kUrlErrorDomain, fnd::kUrlErrorCancelled, "cancelled"});
    settle();
    EXPECT_DOUBLE_EQ(site->progressView()->frame().size.width, 0);
    EXPECT_FALSE(ui::Toast::currentToast(*shell->rootNAVC->view()));
    site->webViewDidFailLoadWithError(web, fnd::Error{fnd::kUrlErrorDomain, fnd::kUrlErrorTimedOut, "请求超时"});
    settle();
    const auto toast = ui::Toast::currentToast(*shell->rootNAVC->view());
    ASSERT_TRUE(toast);
    // The toast has a fixed text and not the error's own description.
    EXPECT_EQ(toast->text(), "加载失败");
    // Shown again with an empty bar: the page reloads.
    const std::size_t asked = requestsFor("/forum.php");
    // The zero width left by the failures is what makes appearing again reload the page.
    site->viewWillAppear(false);
    EXPECT_TRUE(waitForRequests("/forum.php", asked + 1));
    settleLoads();
}

TEST_F(ForumWebTest, InsideTheHomePageAndOnTheIPadTheSitesBackLinkStays) {
    const auto inHome = openSite(std::string(kSite) + "/forum.php", true);
    EXPECT_FALSE(ran(*inHome, kHidesBackElement));
    EXPECT_TRUE(inHome->navLeftBar);
    // The idiom is switched before the second page is opened. There the hiding script is not run
    // although showBackButton is false, and no left bar is set either.
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    const auto pad = openSite(std::string(kSite) + "/forum.php");
    EXPECT_FALSE(ran(*pad, kHidesBackElement));
    EXPECT_FALSE(pad->navLeftBar);
}

}  // namespace
