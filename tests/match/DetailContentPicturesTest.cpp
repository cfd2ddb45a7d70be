// Pictures the match page opens full screen from its content (the news body's picture, a
// text-live entry's picture) are outside content: neither the browser nor its Save reaches this
// machine for them. The page's site is a loopback test server: a picture address on it stands
// for one that leads to this machine.

#include "PictureChannel/KRTPhotoBrowser.h"
#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/web/ScriptBridge.h"
#include "platform/ui/web/WebView.h"
#include "tests/match/DetailPageFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class DetailContentPicturesTest : public detailtest::DetailPageTest {
protected:
    void SetUp() override {
        DetailPageTest::SetUp();
        ui::Application::sharedApplication().setDelegate(app);
        app->window = window;
        app->rootNAVC = RootNAViewController::create(ui::ViewController::create<ui::ViewController>());
        window->setRootViewController(app->rootNAVC);
        const auto png = gfx::Image::filled(gfx::Color::red(), {4, 4}).pngData();
        server.route("GET", "/probe.png", [png](const auto&) {
            qvtest::Reply answer;
            answer.body.assign(png.begin(), png.end());
            answer.contentType = "image/png";
            return answer;
        });
    }
    void TearDown() override {
        DetailPageTest::TearDown();
        ui::Application::sharedApplication().setDelegate(std::weak_ptr<ui::ApplicationDelegate>{});
    }
    // The browser the entry shows once it opened and its loads ended.
    std::shared_ptr<ui::PhotoBrowser> shown() {
        fnd::RunLoop::main().runUntilIdle();
        qvtest::advance(1);
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        return KRTPhotoBrowser::sharedInstance().shownBrowser();
    }

    std::shared_ptr<AppDelegate> app = AppDelegate::create();
};

}  // namespace

TEST_F(DetailContentPicturesTest, PicturesOfThePagesContentOpenAndSaveNothingFromThisMachine) {
    const std::string probe = server.url("/probe.png");
    struct Row {
        const char* name;
        std::function<void(QVDetailViewController&)> tap;
    };
    const std::vector<Row> rows = {
        {"the news body's picture",
         [&](QVDetailViewController& page) {
             page.webViewNews->navigateFromScript(ui::ScriptBridge::callURL("imageClick", {{"foo", probe}}));
         }},
        {"a text-live entry's picture", [&](QVDetailViewController& page) { page.liveTextRowTapped(probe, 2, *page.view(), 0); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto page = loadedPage(QVDetailViewController::kNews, "/zuqiu/2026-12-13/n1.htm");
        page->webViewNews = ui::WebView::create({0, 40, 200, 10});
        page->webViewNews->setShowsOutsideContent(true);
        page->addJavascriptBridge();
        KRTPhotoBrowser::sharedInstance().reset();
        row.tap(*page);
        const auto browser = shown();
        ASSERT_TRUE(browser);
        EXPECT_EQ(KRTPhotoBrowser::sharedInstance().shownUrl(), probe);
        EXPECT_FALSE(browser->photoAtIndex(0)->underlyingImage());
        window->tap(browser->doneButton());
        EXPECT_TRUE(qvtest::waitForLoadsToEnd());
        EXPECT_TRUE(server.requestsTo("/probe.png").empty());
        browser->dismissViewControllerAnimated(false);
        page->removeJaveScriptBridge();
        qvtest::advance(2);
    }
}
