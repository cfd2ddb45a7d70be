/*
 * Exercises the simple browser page and the action sheet it shows. The first test uses the sheet
 * alone with a recording delegate; the others push the page, let it load from the loopback server
 * and follow its history, its sheet actions and its address. The sheet reports a position to its
 * delegate, and the page turns that position into an action on the address now shown. Sheet and
 * page animations need advance(), while transfers need waitForLoad().
 */
#include "web/QVWebBridgeViewController.h"

#include <gtest/gtest.h>

#include "platform/services/Pasteboard.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/web/WebView.h"
#include "tests/web/WebTestShell.h"
#include "web/QVActivityView.h"

namespace {

constexpr const char* kBridgeHelpPage = "http://web.qv.quorvex.test/help/index.html";

// Records what the sheet reports, keeping choices and cancellations apart so a test can see that
// one was not taken for the other.
class Chooser : public QVActivityViewDelegate {
public:
    std::vector<long> chosen;
    int cancelled = 0;
    void activityViewDidClickOnIndex(QVActivityView&, long index) override { chosen.push_back(index); }
    void activityViewDidClickCancelButtton(QVActivityView&) override { ++cancelled; }
};

// Depth first in subview order, so activity buttons come in the order they were laid out and the
// cancel button comes last.
std::vector<std::shared_ptr<ui::Button>> activityButtons(const ui::View& view) {
    std::vector<std::shared_ptr<ui::Button>> found;
    for (const auto& sub : view.subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sub)) found.push_back(button);
        for (auto& deeper : activityButtons(*sub)) found.push_back(deeper);
    }
    return found;
}

class WebBridgeTest : public WebShellTest {
protected:
    // Without an address the page is created with no URL at all, which is a different case from a
    // URL that fails to load.
    std::shared_ptr<QVWebBridgeViewController> push(const std::optional<std::string>& address) {
        auto page = QVWebBridgeViewController::initWithURL(address ? fnd::Url::parse(*address) : std::nullopt);
        navigation()->pushViewController(page, false);
        advance(0.5);
        return page;
    }
    void waitForLoad(const std::shared_ptr<QVWebBridgeViewController>& page) {
        // A page that has not begun a load is not loading either, so the request must exist before
        // the end of loading means anything.
        ASSERT_TRUE(waitFor([&] { return page->webView()->request() && !page->webView()->isLoading(); }));
        advance(1);
    }
};

}  // namespace

TEST_F(WebBridgeTest, TheSheetLaysOutRowsOfThreeAndReportsPositions) {
    const auto sheet = QVActivityView::initWithActivity({0, 2, 1, 7});
    const auto chooser = std::make_shared<Chooser>();
    sheet->delegate = chooser;
    // Four activities are passed but three count: 7 gets no button. The fourth button found below
    // is the wide cancel button.
    EXPECT_EQ(sheet->postionIndexNumber(), 3);
    // The cancel button starts at 168, is 50 high and has 10 points below it: 168 + 50 + 10 = 228.
    EXPECT_DOUBLE_EQ(sheet->activityHeight(), 228);
    const auto buttons = activityButtons(*sheet->activityView());
    ASSERT_EQ(buttons.size(), 4u);
    // Three buttons of 60 and four gaps of 35 fill the width: 3 * 60 + 4 * 35 = 320. The second
    // button therefore starts at 35 + 60 + 35 = 130.
    EXPECT_EQ(buttons[0]->frame(), (gfx::Rect{35, 36, 60, 60}));
    EXPECT_EQ(buttons[1]->frame(), (gfx::Rect{35 + 60 + 35, 36, 60, 60}));
    EXPECT_EQ(buttons[3]->frame(), (gfx::Rect{21, 168, 280, 50}));
    // The cancel button's tag is the position after the last activity, the same number as
    // postionIndexNumber().
    EXPECT_EQ(buttons[3]->tag(), 3);
    sheet->show();
    advance(0.5);
    EXPECT_EQ(sheet->activityView()->frame(), (gfx::Rect{0, 480 - 228, 320, 228}));
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "activity-sheet.png"));
    buttons[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    advance(0.5);
    // Position 1 is reported, not the activity number 2 that was passed at that position.
    EXPECT_EQ(chooser->chosen, std::vector<long>{1});
    EXPECT_FALSE(sheet->superview());
    sheet->show();
    advance(0.5);
    buttons[3]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Shown again with no clock step after the cancel press. That press and the tap that follows
    // add up to one cancellation, and neither is reported as a choice.
    sheet->show();
    advance(0.5);
    sheet->handleTapToCancel();
    advance(0.5);
    EXPECT_EQ(chooser->cancelled, 1);
    EXPECT_EQ(chooser->chosen.size(), 1u);

    const auto empty = QVActivityView::initWithActivity({});
    // With no rows only the cancel button remains, at 108: 108 + 50 + 10 = 168. One row of buttons
    // makes the sheet 60 points taller.
    EXPECT_DOUBLE_EQ(empty->activityHeight(), 168);
    EXPECT_EQ(activityButtons(*empty->activityView()).front()->frame().origin.y, 108);
}

TEST_F(WebBridgeTest, ThePageFollowsItsHistoryAndActsOnTheSheet) {
    const auto page = push(kBridgeHelpPage);
    const auto& items = page->navigationItem().rightBarButtonItems();
    ASSERT_EQ(items.size(), 4u);
    // The progress view belongs to the navigation bar, not to the page's own view, so popping the
    // page does not remove it by itself. The last check of this test covers its removal.
    EXPECT_EQ(page->progressView()->superview(), navigation()->navigationBar());
    waitForLoad(page);
    // Item 3 goes back and item 2 goes forward. After the first load there is no history in either
    // direction.
    EXPECT_FALSE(items[3]->isEnabled());
    EXPECT_FALSE(items[2]->isEnabled());
    EXPECT_FALSE(ui::Application::sharedApplication().isNetworkActivityIndicatorVisible());
    page->webView()->clickLink("http://fans.quorvex.test/links.html");  // every link loads inside
    waitForLoad(page);
    EXPECT_TRUE(items[3]->isEnabled());
    EXPECT_EQ(page->URL()->absoluteString(), "http://fans.quorvex.test/links.html");
    page->webView()->goBack();
    waitForLoad(page);
    EXPECT_TRUE(items[2]->isEnabled());

    page->showActivity();
    advance(0.5);
    ASSERT_TRUE(page->activityView());
    // The delegate method is called directly, without pressing the sheet. Position 0 copies the
    // address, 2 opens it outside the app and 1 reloads it; after going back, that address is the
    // help page again.
    page->activityViewDidClickOnIndex(*page->activityView(), 0);
    EXPECT_EQ(svc::Pasteboard::generalPasteboard().string(), std::optional<std::string>(kBridgeHelpPage));
    page->activityViewDidClickOnIndex(*page->activityView(), 2);
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), kBridgeHelpPage);
    const auto requests = server->requestCount();
    page->activityViewDidClickOnIndex(*page->activityView(), 1);
    waitForLoad(page);
    EXPECT_EQ(server->requestCount(), requests + 1);
    navigation()->popViewControllerAnimated(false);
    advance(1);
    // The test still holds the page after the pop, so its progress view can be examined.
    EXPECT_FALSE(page->progressView()->superview());
}

TEST_F(WebBridgeTest, AnEmptyAddressLoadsNothingUntilAsked) {
    const auto page = push(std::nullopt);
    EXPECT_FALSE(page->webView()->request());
    // The page stays usable without a first address: a later call starts the load that its
    // creation left out.
    page->loadWithURL(*fnd::Url::parse(kBridgeHelpPage));
    waitForLoad(page);
    EXPECT_NE(page->webView()->pageContent().find("帮助中心"), std::string::npos);
    page->clear();
    EXPECT_TRUE(page->title().empty());
    advance(1);
}
