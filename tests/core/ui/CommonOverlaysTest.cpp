/*
 * Checks the loading overlay, the alert text overlay and the table footer built by Common, mostly
 * by walking the view tree they leave behind. The LoadingOverlay tests put a screen inside a
 * navigation controller in a key window, and overlays shown for that screen are looked up in the
 * navigation controller's view, not in the screen's own. Overlay parts are found by tag, and
 * frames are compared with exact numbers, so the screen profile and the text measurer are fixed
 * first. Hiding the loading overlay is animated, so tests step the clock with qvtest::advance
 * before they expect it gone.
 */
#include "core/Common.h"

#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationBar.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/table/TableView.h"
#include "tests/support/TestEnvironment.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

namespace {

// These tags must equal the ones Common puts on its views. They are the tests' only handle on the
// veil, the blocker and the alert overlay.
constexpr long kVeil = 9998;
constexpr long kBlocker = 9999;
constexpr long kAlertOverlay = 998;

// Looks at direct children only, while viewWithTag also finds nested views. A count of 1 therefore
// proves that the overlay hangs directly on the host and was not added twice.
long countTagged(const ui::View& host, long tag) {
    long count = 0;
    for (const auto& child : host.subviews()) count += child->tag() == tag ? 1 : 0;
    return count;
}

// The index is also the stacking order: a lower index lies further back. A view that is not a
// direct child gives the number of children, one past the last index.
long indexOf(const ui::View& host, const std::shared_ptr<ui::View>& view) {
    const auto& children = host.subviews();
    return std::find(children.begin(), children.end(), view) - children.begin();
}

class LoadingOverlay : public ::testing::Test {
protected:
    // The profile fixes a screen of 320 x 568 points, on which the box position and the touch
    // points below depend. The controller must be the window's root and laid out before a test
    // compares the blocker with the navigation bar.
    void SetUp() override {
        ui::Screen::mainScreen().setProfileForTesting(ui::ScreenProfile::iPhone5());
        window = ui::Window::create();
        window->makeKeyAndVisible();
        screen = ui::ViewController::create();
        navigation = ui::NavigationController::create(screen);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();  // the navigation view holds its bar and content from here on
    }
    std::shared_ptr<ui::View> host() { return navigation->view(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;
};

// The second show must find the first overlay and add nothing, hence exactly one veil and one
// blocker after two calls.
TEST_F(LoadingOverlay, OneOverlayBlocksTheContentButNotTheBar) {
    Common::showWaitingOnViewControl(screen);
    Common::showWaitingOnViewControl(screen);
    ASSERT_EQ(countTagged(*host(), kVeil), 1);
    ASSERT_EQ(countTagged(*host(), kBlocker), 1);
    EXPECT_TRUE(Common::isWaitingAnimating(screen));
    const auto veil = host()->viewWithTag(kVeil);
    const auto blocker = host()->viewWithTag(kBlocker);
    // The veil is frontmost, yet the touches below reach the blocker and the bar, so the veil has
    // to let touches through. The blocker sits behind the bar: it catches touches on the content
    // while back navigation stays usable.
    EXPECT_EQ(host()->subviews().back(), veil);
    EXPECT_LT(indexOf(*host(), blocker), indexOf(*host(), navigation->navigationBar()));

    // A touch on the content lands on the blocker, one on the bar reaches the bar.
    EXPECT_EQ(window->hitTest({160, 300}, nullptr), blocker);
    const auto onBar = window->hitTest({160, 40}, nullptr);
    ASSERT_TRUE(onBar);
    EXPECT_TRUE(onBar->isDescendantOfView(navigation->navigationBar()));

    const auto box = veil->viewWithTag(867);
    ASSERT_TRUE(box);
    // The box is centred on the screen: (320 - 110) / 2 = 105 and (568 - 110) / 2 = 229.
    EXPECT_EQ(box->frame(), (gfx::Rect{105, 229, 110, 110}));
    const auto spin = box->viewWithTag(857)->layer()->animationForKey("rotationAnimation");
    ASSERT_TRUE(spin);
    // A show for a view controller asks for this repeat count. A show on a plain view and a
    // restarted spin use 1000, which is how the later test tells them apart.
    EXPECT_EQ(spin->repeatCount, 2147483648.0);
    const auto path = qvtest::appHome() / "loading-overlay.png";
    EXPECT_TRUE(ui::renderToPNG(window, path, 1));
}

// Hiding removes the blocker at once but leaves the veil until its fade ends. A show in between
// neither adds a second veil nor brings the blocker back, and it does not stop the fade, so after
// 0.31 seconds nothing is left and the caller has to show again.
TEST_F(LoadingOverlay, AShowDuringTheFadeOutShowsNothing) {
    Common::showWaitingOnViewControl(screen);
    Common::hideWaitingOnViewControl(screen);
    EXPECT_EQ(countTagged(*host(), kBlocker), 0);
    Common::showWaitingOnViewControl(screen);
    EXPECT_EQ(countTagged(*host(), kVeil), 1);
    EXPECT_EQ(countTagged(*host(), kBlocker), 0);
    qvtest::advance(0.31);
    EXPECT_EQ(countTagged(*host(), kVeil), 0);
    EXPECT_FALSE(Common::isWaitingAnimating(screen));
}

// The portrait origin {105, 229} becomes {229, 105}. The orientation is set before the show
// because the box is placed from the status bar orientation.
TEST_F(LoadingOverlay, TheBoxSwapsItsOriginInLandscape) {
    ui::Application::sharedApplication().setStatusBarOrientation(ui::InterfaceOrientation::LandscapeLeft);
    Common::showWaitingOnViewControl(screen);
    EXPECT_EQ(host()->viewWithTag(867)->frame().origin, (gfx::Point{229, 105}));
}

// Runs the plain-view path first, then the controller path, then the blocker without a box. The
// order matters: the last part needs a loading overlay still on the host to show that it is
// removed.
TEST_F(LoadingOverlay, PlainViewsGetNoBlockerAndSpinsRestart) {
    auto plain = ui::View::create({0, 0, 320, 400});
    screen->view()->addSubview(plain);
    Common::showWaitingOnView(plain);
    EXPECT_TRUE(Common::isWaitingAnimating(plain));
    EXPECT_EQ(countTagged(*plain, kBlocker), 0);
    EXPECT_EQ(plain->viewWithTag(857)->layer()->animationForKey("rotationAnimation")->repeatCount, 1000);
    Common::hideWaitingOnView(plain);
    qvtest::advance(0.31);
    EXPECT_FALSE(Common::isWaitingAnimating(plain));

    Common::showWaitingOnViewControl(screen);
    Common::beginRotateOnLoadingVOnViewcontrol(screen);  // the parent is the navigation controller
    // The show had set the much larger count, so 1000 proves that the animation was replaced under
    // the same key.
    EXPECT_EQ(host()->viewWithTag(857)->layer()->animationForKey("rotationAnimation")->repeatCount, 1000);

    // The stand-alone blocker replaces the loading overlay and stays until a hide.
    Common::showNoThingView(plain, screen);
    // One call touches both arguments: the controller's host loses its blocker and the plain view
    // gains one.
    EXPECT_EQ(countTagged(*host(), kBlocker), 0);
    EXPECT_EQ(countTagged(*plain, kBlocker), 1);
    EXPECT_EQ(plain->viewWithTag(kBlocker)->frame(), plain->frame());
    Common::hideWaitingOnView(plain);
    // No clock step is needed here, because the blocker goes at once and only the veil fades.
    EXPECT_EQ(countTagged(*plain, kBlocker), 0);
}

class AlertTextOverlay : public ::testing::Test {
protected:
    void SetUp() override { gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>()); }
};

// Covers the layout with a bar alone, with both texts and with an explicit rectangle. The child
// order is fixed: backdrop first, then the main text if given, then the bar if given.
TEST_F(AlertTextOverlay, TextsStandAtTheirPlacesAndASecondOverlayReplacesTheFirst) {
    auto view = ui::View::create({0, 0, 320, 480});
    Common::hideAlertTextOnView(view);  // nothing there: nothing happens
    Common::showAlertTextOnViewFrame(view, 0.2, std::nullopt, std::string("点击重试"), nullptr, {});
    auto overlay = view->viewWithTag(kAlertOverlay);
    ASSERT_TRUE(overlay);
    ASSERT_EQ(overlay->subviews().size(), 2u);  // the backdrop and the bar
    EXPECT_EQ(overlay->subviews()[0]->alpha(), 0.2);
    // Without a main text the bar moves up to y = 50. Its width is the view's less 20 points on
    // each side: 320 - 40 = 280.
    EXPECT_EQ(overlay->subviews()[1]->frame(), (gfx::Rect{20, 50, 280, 40}));

    Common::showAlertTextOnViewFrame(view, 0, std::string("暂无数据"), std::string("点击重试"), nullptr, {});
    // The second show came without a hide, so a count of 1 means that it removed the first overlay
    // itself.
    ASSERT_EQ(countTagged(*view, kAlertOverlay), 1);
    overlay = view->viewWithTag(kAlertOverlay);
    ASSERT_EQ(overlay->subviews().size(), 3u);
    const auto main = std::dynamic_pointer_cast<QVLabel>(overlay->subviews()[1]);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->frame(), (gfx::Rect{0, 170, 320, 50}));
    EXPECT_EQ(main->text(), "暂无数据");
    const auto bar = std::dynamic_pointer_cast<ui::Label>(overlay->subviews()[2]);
    // The bar follows the main text without a gap: 170 + 50 = 220.
    EXPECT_EQ(bar->frame(), (gfx::Rect{20, 220, 280, 40}));
    EXPECT_EQ(bar->backgroundColor(), gfx::Color::rgb255(116, 181, 247));
    EXPECT_EQ(bar->textColor(), gfx::Color::white());

    Common::hideAlertTextOnView(view);
    EXPECT_FALSE(view->viewWithTag(kAlertOverlay));

    // The explicit rectangle takes a plain label.
    Common::showAlertTextOnViewFrame(view, 0, std::string("出错了"), std::nullopt, nullptr, {}, {0, 100, 320, 200});
    overlay = view->viewWithTag(kAlertOverlay);
    EXPECT_EQ(overlay->frame(), (gfx::Rect{0, 100, 320, 200}));
    EXPECT_FALSE(std::dynamic_pointer_cast<QVLabel>(overlay->subviews()[1]));
    // Child frames are relative to the overlay, so the label stands at 100 + 30 = 130 in the view.
    EXPECT_EQ(overlay->subviews()[1]->frame().y(), 30);
}

// The target only guards the callback. The overlay must not keep it alive, otherwise the reset
// below would not stop the retries.
TEST_F(AlertTextOverlay, EachTapRetriesOnceWhileTheTargetLives) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto view = ui::View::create({0, 0, 375, 667});
    window->addSubview(view);
    auto target = std::make_shared<int>(0);
    int taps = 0;
    Common::showAlertTextOnViewFrame(view, 0.5, std::string("网络错误"), std::nullopt, [&] { ++taps; }, target);
    // Two distant points both count, so the whole overlay takes taps and one tap does not use it
    // up.
    window->tap(gfx::Point{100, 500});
    window->tap(gfx::Point{100, 100});
    EXPECT_EQ(taps, 2);
    target.reset();
    window->tap(gfx::Point{100, 500});
    EXPECT_EQ(taps, 2);
    const auto path = qvtest::appHome() / "alert-text-overlay.png";
    EXPECT_TRUE(ui::renderToPNG(window, path, 1));
}

TEST_F(AlertTextOverlay, CallerPlacedOverlayAndTableFooter) {
    auto view = ui::View::create({0, 0, 320, 480});
    // This variant returns the overlay without adding it or tagging it. The caller has to place
    // it, and hideAlertTextOnView, which works on the tagged one, is not meant for it.
    const auto overlay = Common::showAlertTextUsingBackgroundOnViewFrame(view, 0.3, std::nullopt,
                                                                         std::string("没有更多"), true, nullptr, {});
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->tag(), 0);
    EXPECT_FALSE(overlay->superview());
    ASSERT_EQ(overlay->subviews().size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<QVLabel>(overlay->subviews()[1])->text(), "");  // always made
    const auto sub = std::dynamic_pointer_cast<ui::Label>(overlay->subviews()[2]);
    // The main label is made even without a text, so the second label keeps its place below it at
    // 220 and does not move up to 50.
    EXPECT_EQ(sub->frame().y(), 220);
    // Accepts both an unset background and a clear one.
    EXPECT_FALSE(sub->backgroundColor() && !sub->backgroundColor()->isClear());
    EXPECT_EQ(sub->textColor(), gfx::Color::darkText());

    auto table = ui::TableView::create({0, 0, 320, 400});
    const auto foot = Common::showFootViewOnTableV(*table, "已经到底了", 60);
    EXPECT_EQ(foot->frame(), (gfx::Rect{0, 0, 320, 400}));
    const auto label = std::dynamic_pointer_cast<ui::Label>(foot->subviews().at(0));
    // The label's top lies the given 60 points above the bottom of the footer, which is as large
    // as the table: 400 - 60 = 340.
    EXPECT_EQ(label->frame(), (gfx::Rect{0, 340, 320, 16}));
    EXPECT_EQ(label->textColor(), gfx::Color::rgb255(150, 150, 150));
}

}  // namespace
