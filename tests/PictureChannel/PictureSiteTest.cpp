// The web picture site on a window's navigation stack against a loopback server serving the
// sample site's pages and pictures: the bar, the spin and the refresh guard, the history
// buttons, the progress line, the long press on the drawn page, the time-out and leaving.

#include "PictureChannel/ImageManger.h"
#include "PictureChannel/PicChannelViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/files/FileSystem.h"
#include "platform/foundation/net/Url.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/web/WebView.h"
#include "tests/PictureChannel/PictureTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/BaseNAViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

class PictureSiteTest : public ManualClockTest {
protected:
    void SetUp() override {
        // The site's root page is its folder's index page.
        server.route("GET", "/", [](const qvtest::ReceivedRequest&) { return rootPage(); });
        setenv("QUORVEX_CONNECT_TO", ("::127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
        nav = BaseNAViewController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }
    void TearDown() override {
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        ui::ActionSheet::resetForTesting();
        unsetenv("QUORVEX_CONNECT_TO");
    }

    static qvtest::Reply rootPage() {
        qvtest::Reply reply = qvtest::Reply::text(
            qvtest::readTextFile(picturetest::sampleSiteContent() / "mpic.qvcdn.quorvex.test" / "index.html"));
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    }

    std::shared_ptr<PicChannelViewController> open() {
        auto page = ui::ViewController::create<PicChannelViewController>();
        nav->pushViewController(page, false);
        fnd::RunLoop::main().runUntilIdle();
        return page;
    }
    // Waits for the page and its pictures; then lets the bar's animations end.
    static bool settle(const PicChannelViewController& page) {
        const bool ended = qvtest::runUntil([&] { return !page.webView()->isLoading(); }) && qvtest::waitForLoadsToEnd();
        advance(1);
        return ended;
    }
    static bool spinning(const PicChannelViewController& page) {
        return page.navRightBar->layer()->animationForKey("rotationAnimation") != nullptr;
    }
    static bool enabled(PicChannelViewController& page, std::size_t item) {
        return page.navigationItem().rightBarButtonItems().at(item)->isEnabled();
    }
    // A point of the web view in window points.
    gfx::Point inWindow(const PicChannelViewController& page, gfx::Point point) const {
        return page.webView()->convertPointToView(point, window.get());
    }
    std::string stackToast() const {
        const auto toast = ui::Toast::currentToast(*nav->view());
        return toast ? toast->text() : "";
    }

    qvtest::LoopbackServer server{qvtest::LoopbackServer::Scheme::Http, picturetest::sampleSiteContent()};
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 320, 480});
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(PictureSiteTest, LoadsTheSiteRootSpinningAndARefreshWhileLoadingDoesNothing) {
    // The page is answered after the checks of the running load.
    qvtest::ReplyGate firstLoad;
    server.route("GET", "/", [&firstLoad](const qvtest::ReceivedRequest&) { return firstLoad.pass(rootPage()); });
    const auto page = open();
    EXPECT_EQ(page->title(), "Quorvex图片");
    EXPECT_EQ(page->titleUMeng, std::optional<std::string>("图片"));
    EXPECT_TRUE(page->barToHiddenCustom);
    const auto events = kit::Analytics::shared().events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& event) { return event.eventId == "left_pic"; }));
    ASSERT_EQ(page->navigationItem().rightBarButtonItems().size(), 3u);
    ASSERT_TRUE(page->webView()->request());
    EXPECT_EQ(page->webView()->request()->url.absoluteString(), PicChannelViewController::siteRoot());
    EXPECT_TRUE(spinning(*page));
    EXPECT_TRUE(page->navRightBar->isSelected());
    page->refreshEvent();  // a load runs: nothing
    firstLoad.open();
    ASSERT_TRUE(settle(*page));
    const auto requests = server.requests();
    const auto roots =
        std::count_if(requests.begin(), requests.end(), [](const auto& request) { return request.path == "/"; });
    EXPECT_EQ(roots, 1);
    EXPECT_FALSE(spinning(*page));
    EXPECT_FALSE(page->navRightBar->isSelected());
    // The page's own selection and link menu are switched off once it has loaded.
    const auto& scripts = page->webView()->injectedScripts();
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), PicChannelViewController::kNoSelectScript), scripts.end());
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), PicChannelViewController::kNoCalloutScript), scripts.end());
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, page->view()->bounds().size.width);
    EXPECT_DOUBLE_EQ(page->progressBGView()->alpha(), 0);

    page->refreshEvent();  // idle: reloads, the line starting again from the new load's first report
    EXPECT_TRUE(spinning(*page));
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, 0.1 * page->view()->bounds().size.width);
    ASSERT_TRUE(settle(*page));
    EXPECT_FALSE(spinning(*page));
}

TEST_F(PictureSiteTest, ForwardAndBackFollowTheHistoryAfterEachLoad) {
    const auto page = open();
    ASSERT_TRUE(settle(*page));
    EXPECT_FALSE(enabled(*page, 1));
    EXPECT_FALSE(enabled(*page, 2));
    ASSERT_TRUE(page->webView()->clickLink("page2.html"));
    ASSERT_TRUE(settle(*page));
    EXPECT_FALSE(spinning(*page));  // a link does not start the spin
    EXPECT_FALSE(enabled(*page, 1));
    EXPECT_TRUE(enabled(*page, 2));
    page->goBack();
    ASSERT_TRUE(settle(*page));
    EXPECT_TRUE(enabled(*page, 1));
    EXPECT_FALSE(enabled(*page, 2));
    page->gaForward();
    ASSERT_TRUE(settle(*page));
    EXPECT_EQ(page->webView()->request()->url.absoluteString(), PicChannelViewController::siteRoot() + "/page2.html");
}

TEST_F(PictureSiteTest, TheProgressLineNeverShrinksExceptOnRefreshOrFailure) {
    const auto page = open();
    ASSERT_TRUE(settle(*page));
    // The refresh's page is answered after the checks: its own progress reports would fill the line.
    qvtest::ReplyGate reload;
    server.route("GET", "/", [&reload](const qvtest::ReceivedRequest&) { return reload.pass(rootPage()); });
    const double width = page->view()->bounds().size.width;
    auto& proxy = *std::make_shared<ui::WebViewProgress>();
    page->webViewProgressUpdateProgress(proxy, 0.1);
    advance(0.2);
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, width);  // still full from the load
    EXPECT_DOUBLE_EQ(page->progressBGView()->alpha(), 1);
    page->navRightBar->setSelected(false);
    page->refreshEvent();  // back to the start of the new load
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, 0.1 * width);
    page->webViewProgressUpdateProgress(proxy, 0.5);
    advance(0.2);
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, width / 2);
    page->webViewProgressUpdateProgress(proxy, 0.1);  // a new page starts
    advance(0.2);
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, width / 2);
    fnd::Error failure;
    failure.code = -1003;
    page->webViewDidFailLoadWithError(*page->webView(), failure);
    EXPECT_DOUBLE_EQ(page->progressBGView()->frame().size.width, 0);
    EXPECT_FALSE(spinning(*page));
    EXPECT_EQ(stackToast(), "");  // only a time-out is announced
    failure.code = -1001;
    page->webViewDidFailLoadWithError(*page->webView(), failure);
    EXPECT_EQ(stackToast(), PicChannelViewController::kTimeoutText);
    reload.open();
    ASSERT_TRUE(settle(*page));
}

// The page's pictures are 300 x 200 points, 10 in: the picture of the picture host, then the
// site's placeholder of a picture not loaded yet; the title follows.
TEST_F(PictureSiteTest, ALongPressOnThePageAnswersByWhatLiesUnderTheFinger) {
    const auto page = open();
    ASSERT_TRUE(settle(*page));
    const auto drawn = qvtest::appHome() / "picture-site.png";
    window->layoutIfNeeded();
    ASSERT_TRUE(ui::renderToPNG(*window, drawn));
    picturetest::keepPicture(drawn);
    struct Row {
        const char* name;
        gfx::Point point;
        const char* toast;
        bool sheet;
    };
    const Row rows[] = {
        {"the margin beside the pictures: nothing", {315, 100}, "", false},
        {"the title under them: nothing", {20, 440}, "", false},
        {"the placeholder: not loaded yet", {150, 300}, PicChannelViewController::kNotLoadedText, false},
        {"a picture: the save sheet", {150, 100}, "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        window->longPress(inWindow(*page, row.point));
        EXPECT_EQ(stackToast(), row.toast);
        EXPECT_EQ(static_cast<bool>(ui::ActionSheet::topSheet()), row.sheet);
        advance(2);
    }
    const auto sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->numberOfButtons(), 2);
    const std::string address = "http://img.qvcdn.quorvex.test/pic/court-1.jpg";
    EXPECT_EQ(page->webviewImageURL(), address);
    ASSERT_TRUE(sheet->tapButtonWithTitle("保存图片"));
    const auto saved = fnd::AppFolders::documents() / "imgAlbum" / "court-1.jpg";
    ASSERT_TRUE(qvtest::runUntil([&] { return fnd::FileSystem::exists(saved); }));
    EXPECT_EQ(qvtest::readTextFile(saved),
              qvtest::readTextFile(picturetest::sampleSiteContent() / "img.qvcdn.quorvex.test" / "pic" / "court-1.jpg"));
}

// A picture the page names is outside content: saved from the long-press menu, it reaches
// nothing on this machine (a second test server stands for this machine's own services).
// The site's page itself does not load it either: a page of a web host loads nothing from
// this machine.
TEST_F(PictureSiteTest, ALongPressedPictureAtAnAddressOfThisMachineSavesNothingFromThere) {
    qvtest::LoopbackServer target;
    target.route("GET", "/probe.jpg", [](const qvtest::ReceivedRequest&) {
        qvtest::Reply picture;
        picture.body =
            qvtest::readTextFile(picturetest::sampleSiteContent() / "img.qvcdn.quorvex.test" / "pic" / "court-1.jpg");
        picture.contentType = "image/jpeg";
        return picture;
    });
    const std::string probe = target.url("/probe.jpg");
    server.route("GET", "/", [probe](const qvtest::ReceivedRequest&) {
        qvtest::Reply reply = qvtest::Reply::text(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
            "body{margin:0}img{display:block;width:300px;height:200px;margin:10px}</style></head>"
            "<body><img src=\"" + probe + "\" alt=\"本机\"></body></html>");
        reply.contentType = "text/html; charset=utf-8";
        return reply;
    });
    // Only the site's own host is placed on the site's server: an address of this machine is
    // dialled as written.
    const auto site = fnd::Url::parse(PicChannelViewController::siteRoot());
    ASSERT_TRUE(site);
    const std::string port = std::to_string(server.port());
    setenv("QUORVEX_CONNECT_TO",
           (site->host() + ":" + std::to_string(site->effectivePort()) + ":127.0.0.1:" + port).c_str(), 1);
    const auto page = open();
    ASSERT_TRUE(settle(*page));
    window->layoutIfNeeded();
    window->longPress(inWindow(*page, {150, 100}));
    const auto sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(page->webviewImageURL(), probe);
    ASSERT_TRUE(sheet->tapButtonWithTitle("保存图片"));
    EXPECT_TRUE(ImageManger::sharedManager().isDowning());
    EXPECT_TRUE(qvtest::runUntil([] { return !ImageManger::sharedManager().isDowning(); }));
    EXPECT_EQ(target.requestCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(fnd::AppFolders::documents() / "imgAlbum" / "probe.jpg"));
    advance(5);
}

TEST_F(PictureSiteTest, TheBackButtonPopsThePageWhichIsDestroyed) {
    std::weak_ptr<PicChannelViewController> gone;
    {
        const auto page = open();
        gone = page;
        ASSERT_TRUE(settle(*page));
        page->cancelDidPress();
        EXPECT_FALSE(page->barToHiddenCustom);
        advance(1);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(gone.expired());
}

}  // namespace
