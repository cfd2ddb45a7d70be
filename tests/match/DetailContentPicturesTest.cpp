// Pictures the match page opens full screen from its content (the news body's picture, a
// text-live entry's picture) or saves from the news body's long-press menu are outside content:
// neither the browser nor a Save reaches this machine for them. The page's site is a loopback
// test server: a picture address on it stands for one that leads to this machine.

#include "PictureChannel/ImageManger.h"
#include "PictureChannel/KRTPhotoBrowser.h"
#include "app/AppDelegate.h"
#include "app/RootNAViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/web/ScriptBridge.h"
#include "platform/ui/web/WebView.h"
#include "tests/match/DetailPageFixture.h"

#include <filesystem>
#include <functional>
#include <optional>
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

// The news body's long-press menu offers to save the picture under the finger: an address the
// body names, saved as outside content.
TEST_F(DetailContentPicturesTest, ALongPressedPictureOfTheNewsBodySavesNothingFromThisMachine) {
    const std::string probe = server.url("/probe.png");
    const auto page = loadedPage(QVDetailViewController::kNews, "/zuqiu/2026-12-13/n1.htm");
    page->webViewNews = ui::WebView::create({0, 40, 200, 10});
    page->webViewNews->setScriptHandler([probe](ui::WebView&, const std::string& script) -> std::optional<std::string> {
        if (fnd::hasPrefix(script, "MyAppGetHTMLElementsAtPoint(")) return ",IMG,P,BODY,HTML,";
        if (fnd::hasPrefix(script, "document.elementFromPoint(")) return probe;
        return std::nullopt;
    });
    page->openContextualMenuAt({30, 40});
    const auto sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->tapButtonWithTitle("保存图片"));
    EXPECT_TRUE(ImageManger::sharedManager().isDowning());
    EXPECT_TRUE(qvtest::runUntil([] { return !ImageManger::sharedManager().isDowning(); }));
    EXPECT_TRUE(server.requestsTo("/probe.png").empty());
    EXPECT_FALSE(
        std::filesystem::exists(fnd::AppFolders::documents() / "imgAlbum" / ImageManger::albumNameForURL(probe)));
    qvtest::advance(5);
}
