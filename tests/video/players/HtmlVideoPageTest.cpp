// The HTML5 video page: its generated page, the play/pause statements and refresh.

#include "video/HtmlVideoVController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a visible landscape window whose plain root controller presents the page. The
// presentation keeps the page alive, which the last test relies on.
class HtmlVideoPageTest : public ManualClockTest {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 667, 375});
        root = ui::ViewController::create<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        fnd::RunLoop::main().runUntilIdle();
    }
    // The button is switched off before the page gets its address and is presented. Draining the
    // run loop lets the queued work of the presentation finish, so callers can check the page at
    // once.
    std::shared_ptr<HtmlVideoVController> open(const std::string& url, bool withButton = true) {
        auto page = ui::ViewController::create<HtmlVideoVController>();
        if (!withButton) page->donotShowPlayStopButton();
        page->playVideoWithURLStr(url, "星河综合台", false);
        root->presentViewController(page, false);
        fnd::RunLoop::main().runUntilIdle();
        return page;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
};

TEST_F(HtmlVideoPageTest, TheGeneratedPageHoldsOneAutoplayingVideoOfTheAddress) {
    const std::string html = HtmlVideoVController::htmlForAddress("http://vod.quorvex.test/a.mp4?x=1&y=2");
    EXPECT_EQ(html.find("<style"), 0u) << "the style comes before the document type";
    // A missing background rule would fail here too, since find() then returns npos, the largest
    // value of its type.
    EXPECT_LT(html.find("background:#505050"), html.find("<!DOCTYPE html>"));
    for (const char* part : {"<meta charset=\"utf-8\">", "content=\"IE=edge,chrome=1\"",
                             "content=\"width=device-width, initial-scale=1.0, user-scalable=no\"",
                             "content=\"telephone=no\"", "name=\"apple-mobile-web-app-capable\" content=\"yes\"",
                             "content=\"black\"", "margin:0;", "id=\"v\"", "name=\"video\"", "autoplay=\"autoplay\"",
                             "src=\"http://vod.quorvex.test/a.mp4?x=1&amp;y=2\"", "width=\"100%\"", "webkit-playsinline"}) {
        EXPECT_NE(html.find(part), std::string::npos) << part << "\n" << html;
    }
}

TEST_F(HtmlVideoPageTest, QuotesAndMarkupInTheAddressStayInsideTheAttribute) {
    // The address tries to end the src attribute with a quote and open a script element of its
    // own.
    const std::string html =
        HtmlVideoVController::htmlForAddress("http://x.quorvex.test/a.mp4\"><script>alert(1)</script><b '");
    EXPECT_EQ(html.find("<script>"), std::string::npos) << html;
    // The final plain quote is the attribute's own closing one. It follows the escaped apostrophe,
    // so the whole address, space included, lies inside the attribute.
    EXPECT_NE(html.find("a.mp4&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;b &#39;\""), std::string::npos) << html;
}

TEST_F(HtmlVideoPageTest, ThePlayPauseButtonSendsPauseThenPlayAndRefreshLoadsThePageAgain) {
    const auto page = open("http://vod.quorvex.test/a.mp4");
    ASSERT_TRUE(page->playButton);
    EXPECT_EQ(page->webVideo->pageContent(), page->htmlStr);
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey(HtmlVideoVController::kCacheModelKey), 0);
    // The integer read alone might not tell a stored 0 from an absent key, so the stored object is
    // compared as well.
    EXPECT_EQ(fnd::UserDefaults::standard().objectForKey(HtmlVideoVController::kCacheModelKey), 0);
    // The page starts by playing, so the first press pauses and leaves the button selected; the
    // second plays and clears it.
    page->playButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(page->playButton->isSelected());
    page->playButton->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(page->playButton->isSelected());
    EXPECT_EQ(page->webVideo->injectedScripts(),
              (std::vector<std::string>{HtmlVideoVController::kPauseScript, HtmlVideoVController::kPlayScript}));
    page->refreshEvent();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(page->webVideo->pageContent(), page->htmlStr);
    // The content is the same before and after a refresh and so proves no reload. The emptied
    // script list does, since it held two entries just before.
    EXPECT_TRUE(page->webVideo->injectedScripts().empty()) << "a fresh page";
}

TEST_F(HtmlVideoPageTest, WithoutTheButtonATapOnlyTogglesTheHeadBarAndTheStatusBar) {
    const auto page = open("http://vod.quorvex.test/a.mp4", false);
    EXPECT_FALSE(page->playButton);
    // Called directly in place of a tap. The first call moves the bar up by 64 points and hides
    // the status bar, and the second brings the bar back to 0.
    page->headToolHiddenState();
    EXPECT_TRUE(page->hiddenBar);
    EXPECT_TRUE(ui::Application::sharedApplication().isStatusBarHidden());
    EXPECT_EQ(page->headTitleV->frame().origin.y, -64);
    page->headToolHiddenState();
    EXPECT_FALSE(page->hiddenBar);
    EXPECT_EQ(page->headTitleV->frame().origin.y, 0);
    // Two toggles have injected no script, so playback was left alone.
    EXPECT_TRUE(page->webVideo->injectedScripts().empty());
    EXPECT_EQ(page->supportedInterfaceOrientations(), ui::InterfaceOrientationMasks::Landscape);
}

TEST_F(HtmlVideoPageTest, BackDismissesThePageAndItGoes) {
    // Only a weak pointer is kept: the shared one returned by open() ends with this statement.
    // From here the presentation holds the page, which is why lock() still works on the next line.
    std::weak_ptr<HtmlVideoVController> weak = open("http://vod.quorvex.test/a.mp4");
    weak.lock()->finishEvent();
    advance(1);
    EXPECT_FALSE(root->presentedViewController());
    // Expiry shows that nothing, not even a reference cycle within the page, holds it after the
    // dismissal.
    EXPECT_TRUE(weak.expired());
}

}  // namespace
