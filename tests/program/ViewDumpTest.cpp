/*
 * Builds small view trees by hand and checks two things on them: the indented text listing of what
 * is in sight, and the way a running program finds a tap target by text, picture or line start.
 * The fixture shows one window with a button that counts its taps; tests add views to it, or list
 * a window of their own when the exact output matters. A Program isn't handed the window, but
 * works on what is on screen, alerts, sheets and menus included. Layout, or a frame of the
 * program, has to come before reading positions that layout decides.
 */
#include "program/DeviceProfiles.h"
#include "program/Program.h"
#include "program/ProgramClock.h"
#include "program/ViewDump.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/alert/ActionSheet.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/alert/MenuController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/animation/Transaction.h"
#include "platform/ui/core/TextLayer.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ui::Label> label(const std::string& text, const gfx::Rect& frame) {
    auto view = ui::Label::create(frame);
    view->setText(text);
    return view;
}

std::shared_ptr<ui::TextLayer> textLayer(const std::string& string, const gfx::Rect& frame) {
    auto layer = ui::TextLayer::create();
    // Stays in force until the function returns, so the string and frame set below take effect at
    // once instead of through an implicit animation. It has to be declared before the setters.
    ui::ActionsDisabled still;
    layer->setString(string);
    layer->setFrame(frame);
    return layer;
}

// Shared tree with a mix of listed and unlisted views: a label, a panel with a button, a hidden
// label, a nearly transparent view, a label partly past the left edge and one below the screen.
// The first test pins its full listing, so a view added here changes that expected text.
class ViewDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        // The fractions exercise the rounding of the listing: 10.25 is printed as 10.3 and the
        // height 30.04 as 30.
        window->addSubview(label("比分", {10.25, 20, 100, 30.04}));
        auto panel = ui::View::create({0, 50, 375, 200});
        window->addSubview(panel);
        // The frame is in the panel's coordinates. The panel starts at y 50, so the button is
        // listed at y 150 in window points.
        button = ui::Button::create(gfx::Rect{10, 100, 80, 40});
        button->setTitle("关注", ui::ControlStates::Normal);
        // The button is its own target, held weakly, so the action doesn't keep the button alive.
        // The lambda uses the fixture, which outlives the test body.
        button->addTarget(std::weak_ptr<const void>(button), std::function<void()>([this] { ++taps; }),
                          ui::ControlEvent::TouchUpInside);
        panel->addSubview(button);
        auto hidden = label("隐藏", {0, 0, 50, 20});
        hidden->setHidden(true);
        panel->addSubview(hidden);
        auto faded = ui::View::create({0, 0, 50, 20});
        // Not quite zero, yet low enough to count as invisible. The label inside has full alpha of
        // its own and must vanish together with its parent.
        faded->setAlpha(0.005);
        faded->addSubview(label("透明", {0, 0, 50, 20}));
        panel->addSubview(faded);
        // Outside the window itself, but its child reaches into it.
        auto outside = ui::View::create({-200, 0, 100, 20});
        // In window points this label spans x -50 to 50, so its right half is in sight. Its parent
        // gets no line and adds no indentation either: the label is listed at the level of the
        // window's direct children.
        outside->addSubview(label("边缘", {150, 0, 100, 20}));
        window->addSubview(outside);
        // Starts at y 700, below the 667 points of the window, so it must not be listed.
        window->addSubview(label("屏幕外", {0, 700, 100, 20}));
    }

    // Makes a program on a manual clock, so time doesn't run on by itself during a test. The
    // window is found through its being key and visible, which is why SetUp must have run first.
    // The profile's screen matches the 375 by 667 window used throughout.
    std::unique_ptr<Program> program() {
        auto clock = std::make_shared<ProgramClock>(std::make_shared<fnd::ManualClock>());
        return std::make_unique<Program>(*findDeviceProfile("iphone6"), clock, nullptr);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Button> button;
    // Touches that reached the fixture's button. Tests also use it to prove that a tap meant for
    // something else did not land there.
    int taps = 0;
};

TEST_F(ViewDumpTest, ListsTheVisibleViewsWithFramesInWindowPointsAndTheirTexts) {
    // The button places its title label during layout, so the label's frame is only meaningful
    // after this.
    window->layoutIfNeeded();
    // The title's place depends on text measurement, so it is read from the view rather than
    // written down as fixed numbers. The other frames in the expected text are constants.
    const gfx::Rect title = frameInWindow(*button->titleLabel());
    const std::string titleFrame = dumpNumber(title.origin.x) + "," + dumpNumber(title.origin.y) + "," +
                                   dumpNumber(title.size.width) + "," + dumpNumber(title.size.height);
    const std::string dump = dumpVisibleViews({window}, {375, 667});
    EXPECT_EQ(dump,
              "UIWindow 0,0,375,667\n"
              "  UILabel 10.3,20,100,30 \"比分\"\n"
              "  UIView 0,50,375,200\n"
              "    UIButton 10,150,80,40 \"关注\"\n"
              "      UILabel " + titleFrame + " \"关注\"\n"
              "  UILabel -50,0,100,20 \"边缘\"\n")
        << dump;
}

TEST_F(ViewDumpTest, TextLayersThatMeetTheWindowAreListedOneLevelBelowTheirView) {
    // A strip scrolled 100 pt along, with text layers in its layer: one in sight, one nested in a
    // plain layer, one scrolled out on the left, one hidden.
    auto strip = ui::View::create({0, 600, 375, 60});
    // A bounds origin of x 100 is what scrolling does: everything inside shifts 100 points left.
    // The first text at 150,8 therefore appears at 50,608, as the strip itself starts at y 600.
    strip->setBounds({100, 0, 375, 60});
    strip->layer()->addSublayer(textLayer("好球", {150, 8, 30, 20}));
    auto bubble = ui::Layer::create();
    {
        ui::ActionsDisabled still;
        // On screen the bubble begins at 200,636, and its text at 25,1 inside it lands at 225,637.
        // The plain layer gets no line, and the nested text is indented no deeper than a direct
        // one.
        bubble->setFrame({300, 36, 80, 20});
    }
    bubble->addSublayer(textLayer("打赏", {25, 1, 30, 18}));
    strip->layer()->addSublayer(bubble);
    // Spans 0 to 40 before the shift and -100 to -60 after it, wholly past the left edge.
    strip->layer()->addSublayer(textLayer("早走了", {0, 8, 40, 20}));
    // Its place, 60,636 on screen, is in sight, so the hidden flag alone has to keep it out.
    auto hidden = textLayer("藏", {160, 36, 20, 20});
    hidden->setHidden(true);
    strip->layer()->addSublayer(hidden);
    // A window without the fixture's views, so that the whole listing can be compared exactly.
    auto only = ui::Window::create({0, 0, 375, 667});
    only->addSubview(strip);
    EXPECT_EQ(dumpVisibleViews({only}, {375, 667}),
              "UIWindow 0,0,375,667\n"
              "  UIView 0,600,375,60\n"
              "    TextLayer 50,608,30,20 \"好球\"\n"
              "    TextLayer 225,637,30,18 \"打赏\"\n");
    // What a script waits for.
    EXPECT_TRUE(visibleTextLayerShows({only}, {375, 667}, "打赏"));
    EXPECT_FALSE(visibleTextLayerShows({only}, {375, 667}, "早走了"));
    EXPECT_FALSE(visibleTextLayerShows({only}, {375, 667}, "藏"));
    // The text must match as a whole: this is only the beginning of the layer that reads "好球".
    EXPECT_FALSE(visibleTextLayerShows({only}, {375, 667}, "好"));
}

TEST_F(ViewDumpTest, TapByTextHitsTheFirstVisibleViewShowingExactlyThatText) {
    auto running = program();
    std::string message;
    EXPECT_EQ(running->tapText("关注", message), ExitStatus::kDone);
    EXPECT_EQ(taps, 1);
    // Part of the button's title is not enough, and the hidden label below is not a target
    // although its text matches in full. Both attempts must leave the tap count at 1.
    EXPECT_EQ(running->tapText("关", message), ExitStatus::kTextNotFound);
    EXPECT_EQ(running->tapText("隐藏", message), ExitStatus::kTextNotFound);
    // The failure message has to name the text that was looked for, so that a failing script can
    // be understood.
    EXPECT_NE(message.find("隐藏"), std::string::npos);
    EXPECT_EQ(taps, 1);
}

// Rows of a list are laid in the view tree in any order: "taptop" takes the row highest on screen.
TEST_F(ViewDumpTest, TapTopmostTakesTheViewHighestOnScreenOfThoseShowingTheText) {
    int lowerTaps = 0;
    auto lower = ui::Button::create(gfx::Rect{10, 500, 80, 40});
    lower->setTitle("江东流星", ui::ControlStates::Normal);
    lower->addTarget(std::weak_ptr<const void>(lower), std::function<void()>([&lowerTaps] { ++lowerTaps; }),
                     ui::ControlEvent::TouchUpInside);
    int upperTaps = 0;
    auto upper = ui::Button::create(gfx::Rect{10, 300, 80, 40});
    upper->setTitle("江东流星", ui::ControlStates::Normal);
    upper->addTarget(std::weak_ptr<const void>(upper), std::function<void()>([&upperTaps] { ++upperTaps; }),
                     ui::ControlEvent::TouchUpInside);
    // The lower button goes in first on purpose: a search in tree order would pick it, while the
    // one at y 300 is higher on screen than the one at y 500.
    window->addSubview(lower);
    window->addSubview(upper);
    auto running = program();
    std::string message;
    ASSERT_EQ(running->tapTopmost("江东流星", message), ExitStatus::kDone) << message;
    EXPECT_EQ(upperTaps, 1);
    EXPECT_EQ(lowerTaps, 0);
}

// A button that shows only an icon is named in the dump by its resource picture, and a script
// taps it by that name or by the start of its line; a picture made in code has no name.
TEST_F(ViewDumpTest, AnIconButtonIsNamedByItsPictureAndTapsByItOrByItsLine) {
    const gfx::Image arrow = gfx::ImageLibrary::shared().imageNamed("arrow");
    // Without the resource picture the button would have no name to look for, so the test stops
    // here rather than failing later for an unclear reason.
    ASSERT_FALSE(arrow.isNull());
    auto icon = ui::Button::create(gfx::Rect{200, 300, 40, 40});
    icon->setImage(arrow, ui::ControlStates::Normal);
    int iconTaps = 0;
    icon->addTarget(std::weak_ptr<const void>(icon), std::function<void()>([&iconTaps] { ++iconTaps; }),
                    ui::ControlEvent::TouchUpInside);
    window->addSubview(icon);
    auto drawn = ui::ImageView::create(gfx::Rect{0, 400, 20, 20});
    // This picture doesn't come from the image library, so its line must end right after the
    // frame, which the expected newline checks.
    drawn->setImage(gfx::Image::filled(gfx::Color::black(), {20, 20}));
    window->addSubview(drawn);
    window->layoutIfNeeded();
    const std::string dump = dumpVisibleViews({window}, {375, 667});
    EXPECT_NE(dump.find(" image \"arrow\"\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("UIImageView 0,400,20,20\n"), std::string::npos) << dump;
    auto running = program();
    std::string message;
    ASSERT_EQ(running->tapImage("arrow", "", message), ExitStatus::kDone) << message;
    EXPECT_EQ(iconTaps, 1);
    // The line is matched without its indentation. The same button is hit a second time, so the
    // count goes from 1 to 2.
    ASSERT_EQ(running->tapView("UIButton 200,300,40,40", message), ExitStatus::kDone) << message;
    EXPECT_EQ(iconTaps, 2);
    EXPECT_EQ(taps, 0);
}

// A list under a bar: the first row's mark lies half under the bar, whose button a finger on
// the mark's centre would touch. A tap by picture touches the part in sight, and a row's title
// picks the mark of that row.
TEST_F(ViewDumpTest, APictureTapTouchesThePartInSightInsideTheNamedRow) {
    const gfx::Image arrow = gfx::ImageLibrary::shared().imageNamed("arrow");
    ASSERT_FALSE(arrow.isNull());
    auto list = ui::View::create({0, 400, 375, 200});
    // The clip limits what is in sight to y 400 to 600. Without it the first row would reach up
    // over the place of the bar.
    list->setClipsToBounds(true);
    window->addSubview(list);
    auto bar = ui::Button::create(gfx::Rect{0, 370, 375, 30});
    bar->setTitle("评论", ui::ControlStates::Normal);
    int barTaps = 0;
    bar->addTarget(std::weak_ptr<const void>(bar), std::function<void()>([&barTaps] { ++barTaps; }),
                   ui::ControlEvent::TouchUpInside);
    window->addSubview(bar);
    std::vector<std::string> tapped;
    // The first row spans y 355 to 435 on screen and its mark 375 to 415, so the mark's centre at
    // 395 falls on the bar and only 400 to 415 is in sight. The second row's mark, at 480 to 520,
    // is fully visible.
    for (const auto& [title, top] : {std::pair<std::string, double>{"集锦", -45}, {"短片", 60}}) {
        auto row = ui::Button::create(gfx::Rect{0, top, 375, 80});
        row->setTitle(title, ui::ControlStates::Normal);
        auto mark = ui::ImageView::create(gfx::Rect{20, 20, 40, 40});
        mark->setImage(arrow);
        // Image views ignore touches by default, so without this the recognizer below would get
        // none and the row would take the touch.
        mark->setUserInteractionEnabled(true);
        // The title is copied into the handler because the pairs it comes from live only as long
        // as the loop, while the taps happen after it.
        mark->addGestureRecognizer(ui::TapGestureRecognizer::create(
            mark, [&tapped, name = title](ui::GestureRecognizer&) { tapped.push_back(name); }));
        row->addSubview(mark);
        list->addSubview(row);
    }
    window->layoutIfNeeded();
    auto running = program();
    std::string message;
    // An empty row text means no restriction, so the first mark in sight is taken. Naming "短片" in
    // the next call picks the mark inside the view showing that text.
    ASSERT_EQ(running->tapImage("arrow", "", message), ExitStatus::kDone) << message;
    ASSERT_EQ(running->tapImage("arrow", "短片", message), ExitStatus::kDone) << message;
    EXPECT_EQ(tapped, (std::vector<std::string>{"集锦", "短片"}));
    EXPECT_EQ(barTaps, 0);
    // The bar does show this text but has no such picture inside it. The search must fail rather
    // than fall back to a mark elsewhere.
    EXPECT_EQ(running->tapImage("arrow", "评论", message), ExitStatus::kTextNotFound);
    EXPECT_EQ(message, "no visible view showing the text \"评论\" holds the picture \"arrow\"");
}

TEST_F(ViewDumpTest, TapByTextWaitsWhileTouchesAreIgnoredAndCoversFade) {
    auto running = program();
    std::string message;
    // A transition that ignores touches ends on the main loop's next turn: the tap lands after it.
    auto& application = ui::Application::sharedApplication();
    application.beginIgnoringInteractionEvents();
    // Queued, not run yet: nothing else in the test turns the main loop, so the tap itself has to
    // do so while it waits.
    fnd::RunLoop::main().post([&application] { application.endIgnoringInteractionEvents(); });
    ASSERT_EQ(running->tapText("关注", message), ExitStatus::kDone);
    EXPECT_EQ(taps, 1);
    // A cover that stays over the button is what a finger touches too: the tap goes to it at once.
    auto cover = ui::Button::create(gfx::Rect{0, 0, 375, 667});
    int coverTaps = 0;
    cover->addTarget(std::weak_ptr<const void>(cover), std::function<void()>([&coverTaps] { ++coverTaps; }),
                     ui::ControlEvent::TouchUpInside);
    window->addSubview(cover);
    // The text is still found under the cover, and the call reports success although another view
    // got the touch. Success means that the touch was made where the text is, not that the text's
    // own view received it.
    ASSERT_EQ(running->tapText("关注", message), ExitStatus::kDone);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(coverTaps, 1);
}

TEST_F(ViewDumpTest, TouchesWaitForAPushToEnd) {
    auto running = program();
    auto first = ui::ViewController::create();
    auto nav = ui::NavigationController::create(first);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    auto second = ui::ViewController::create();
    // Starts as true so that the test also fails if the button is never touched. Only a touch
    // after the transition sets it to false.
    bool tappedDuringPush = true;
    auto next = ui::Button::create(gfx::Rect{100, 300, 100, 40});
    next->setTitle("下一步", ui::ControlStates::Normal);
    next->addTarget(std::weak_ptr<const void>(next), std::function<void()>([&] { tappedDuringPush = nav->isTransitioning(); }),
                    ui::ControlEvent::TouchUpInside);
    second->view()->addSubview(next);
    nav->pushViewController(second, true);
    ASSERT_TRUE(nav->isTransitioning());
    // The push ends on the main loop's next turn (its clock stands still here).
    fnd::RunLoop::main().post([nav] { nav->finishTransition(); });
    // The centre of the button, which covers x 100 to 200 and y 300 to 340. A tap at a bare point
    // has to wait for the push just as a tap by text does.
    running->tap({150, 320});
    EXPECT_FALSE(tappedDuringPush);
}

TEST_F(ViewDumpTest, AShownAlertIsDumpedAboveTheWindowAndItsButtonsTap) {
    long clicked = -1;
    struct Delegate : ui::AlertViewDelegate {
        long* clicked;
        explicit Delegate(long* target) : clicked(target) {}
        // Claims every optional callback, so the click is delivered; the ones not overridden here
        // keep their base behaviour.
        bool responds(Op) const override { return true; }
        void alertViewClickedButtonAtIndex(ui::AlertView&, long index) override { *clicked = index; }
    };
    auto delegate = std::make_shared<Delegate>(&clicked);
    auto alert = ui::AlertView::create("更新提醒", "有新版本", delegate, "取消", {"立即更新"});
    alert->show();
    auto running = program();
    // A frame is run before listing, so that the roots read next are those of a screen that has
    // been brought up to date with the alert.
    running->frame();
    const std::string dump = dumpVisibleViews(running->screenRoots(), running->screenSize());
    EXPECT_NE(dump.find("UILabel"), std::string::npos);
    EXPECT_NE(dump.find("\"更新提醒\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("UIButton"), std::string::npos);

    std::string message;
    ASSERT_EQ(running->tapText("立即更新", message), ExitStatus::kDone);
    running->frame();
    // The cancel button has index 0, so the first of the other buttons is 1. The starting value -1
    // would mean that no click arrived.
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(running->screenRoots().size(), 1u);
}

TEST_F(ViewDumpTest, ViewsThatAClippingAncestorHidesAreNotListed) {
    auto frameView = ui::View::create({0, 300, 100, 100});
    frameView->setClipsToBounds(true);
    frameView->addSubview(label("里面", {10, 10, 50, 20}));
    // Covers x 80 to 130 in a box 100 wide: 20 points remain in sight, and a partly clipped view
    // is still listed.
    frameView->addSubview(label("一半", {80, 10, 50, 20}));
    frameView->addSubview(label("外面", {-120, 10, 100, 20}));
    // Clipped away and clipping itself, so its child is gone too, although the child's frame lies
    // inside the outer view.
    auto hiddenPart = ui::View::create({150, 0, 50, 50});
    // This flag makes the difference. A parent that is out of sight but doesn't clip still lets
    // its child show, as the fixture's label at the left edge does; one that clips takes its
    // children with it.
    hiddenPart->setClipsToBounds(true);
    hiddenPart->addSubview(label("更远", {-150, 50, 50, 20}));
    frameView->addSubview(hiddenPart);
    window->addSubview(frameView);
    const std::string dump = dumpVisibleViews({window}, {375, 667});
    for (const char* shown : {"\"里面\"", "\"一半\""}) EXPECT_NE(dump.find(shown), std::string::npos) << shown << dump;
    for (const char* gone : {"\"外面\"", "\"更远\""}) EXPECT_EQ(dump.find(gone), std::string::npos) << gone << dump;
    auto running = program();
    std::string message;
    // Tapping follows the same visibility as the listing, so clipped text can't be tapped.
    EXPECT_EQ(running->tapText("外面", message), ExitStatus::kTextNotFound);
}

TEST_F(ViewDumpTest, TextLayersThatAClippingViewHidesAreNotListed) {
    // A clipping strip holding a text layer past its right edge, and a plain view inside a
    // clipping box whose text layer lies below the box.
    auto strip = ui::View::create({0, 400, 100, 40});
    strip->setClipsToBounds(true);
    strip->layer()->addSublayer(textLayer("在内", {10, 10, 40, 20}));
    strip->layer()->addSublayer(textLayer("裁掉", {150, 10, 40, 20}));
    auto box = ui::View::create({200, 400, 100, 40});
    box->setClipsToBounds(true);
    auto inner = ui::View::create({0, 0, 100, 40});
    // The layer lies at y 60, below the 40 points of the box. The view holding it doesn't clip, so
    // the clip has to be taken from an ancestor further up.
    inner->layer()->addSublayer(textLayer("框外", {0, 60, 40, 20}));
    box->addSubview(inner);
    // The window-level first-run guide: a picture over everything that takes taps.
    auto guide = ui::ImageView::create(gfx::Rect{0, 0, 375, 667});
    guide->setUserInteractionEnabled(true);
    auto only = ui::Window::create({0, 0, 375, 667});
    only->addSubview(strip);
    only->addSubview(box);
    // Added last, so it lies over everything. The text layer under it must still be listed and
    // found: being covered doesn't take a text out of the listing, while being clipped does.
    only->addSubview(guide);
    const std::string dump = dumpVisibleViews({only}, {375, 667});
    EXPECT_NE(dump.find("\"在内\""), std::string::npos) << dump;
    for (const char* gone : {"\"裁掉\"", "\"框外\""}) EXPECT_EQ(dump.find(gone), std::string::npos) << gone << dump;
    EXPECT_NE(dump.find("UIImageView 0,0,375,667"), std::string::npos) << dump;
    EXPECT_TRUE(visibleTextLayerShows({only}, {375, 667}, "在内"));
    EXPECT_FALSE(visibleTextLayerShows({only}, {375, 667}, "裁掉"));
    EXPECT_FALSE(visibleTextLayerShows({only}, {375, 667}, "框外"));
}

// Page text is listed below its web view and tapped like a view's text; what the web view's
// scroll view or a clipping ancestor hides is not.
// A segmented control draws its titles itself: each is listed below it and taps its segment.
TEST_F(ViewDumpTest, ASegmentedControlsTitlesAreListedAndTapTheirSegments) {
    auto segments = ui::SegmentedControl::create(gfx::Rect{57, 300, 264, 30});
    segments->insertSegmentWithTitle("足球", 0);
    segments->insertSegmentWithTitle("NBA", 1);
    segments->setSelectedSegmentIndex(0);
    window->addSubview(segments);
    window->layoutIfNeeded();
    const std::string dump = dumpVisibleViews({window}, {375, 667});
    // Two segments share the width of 264 equally, 132 each, so the second begins at 57 + 132 =
    // 189. They are indented one level below the control.
    EXPECT_NE(dump.find("  UISegmentedControl 57,300,264,30\n    Segment 57,300,132,30 \"足球\"\n"
                        "    Segment 189,300,132,30 \"NBA\"\n"),
              std::string::npos)
        << dump;
    auto running = program();
    std::string message;
    ASSERT_EQ(running->tapText("NBA", message), ExitStatus::kDone) << message;
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
}

TEST_F(ViewDumpTest, AWebViewsPageTextIsListedAndTaps) {
    auto holder = ui::View::create({0, 400, 375, 100});
    holder->setClipsToBounds(true);
    // The holder shows y 400 to 500 and the web view starts at 370, so page points 30 to 130 are
    // in sight. With paragraphs 40 high, the second and third are shown, the first one's text lies
    // above the clip and the fifth, from 160, below it.
    auto web = ui::WebView::create({0, -30, 375, 200});
    holder->addSubview(web);
    window->addSubview(holder);
    std::vector<std::string> asked;
    struct Links : ui::WebViewDelegate {
        std::vector<std::string>* asked = nullptr;
        bool webViewShouldStartLoadWithRequestNavigationType(ui::WebView&, const fnd::UrlRequest& r,
                                                             ui::WebViewNavigationType) override {
            asked->push_back(r.url.path());
            // Refusing the request keeps the loaded page in place, which the scrolling check at
            // the end relies on.
            return false;
        }
    };
    auto links = std::make_shared<Links>();
    links->asked = &asked;
    web->loadHTMLString("<style>body{margin:0} p{margin:0;height:40px}</style><p>被遮住</p><p>第二行 <a href='/rules'>赛制说明</a></p>"
                        "<p>第三行</p><p>第四行</p><p>滚动后</p><p style='margin-top:400px'>最后</p>",
                        fnd::Url::parse("http://www.qv.quorvex.test/page.html"));
    // Set after the load has been started, since this delegate refuses whatever it is asked about
    // and its list must end up holding the link's path alone.
    web->setDelegate(links);
    // Loading goes on in the main loop, and there is no page text to list until the page exists.
    ASSERT_TRUE(qvtest::runUntil([&] { return web->page() != nullptr; }));
    const std::string dump = dumpVisibleViews({window}, {375, 667});
    // Six spaces are the third level: window, holder, web view, then text. The web view's inner
    // scroll view adds no level.
    EXPECT_NE(dump.find("\n      WebText 0,"), std::string::npos) << dump;
    for (const char* shown : {"\"第二行\"", "\"赛制说明\"", "\"第三行\""}) EXPECT_NE(dump.find(shown), std::string::npos) << shown << dump;
    for (const char* gone : {"\"被遮住\"", "\"最后\"", "\"滚动后\""}) EXPECT_EQ(dump.find(gone), std::string::npos) << gone << dump;
    EXPECT_TRUE(findVisibleDrawnText({window}, {375, 667}, "第三行"));
    EXPECT_FALSE(findVisibleDrawnText({window}, {375, 667}, "被遮住"));
    auto running = program();
    std::string message;
    EXPECT_EQ(running->tapText("赛制说明", message), ExitStatus::kDone) << message;
    EXPECT_EQ(asked, (std::vector<std::string>{"/rules"}));
    // Scrolling by 100 moves the fifth paragraph from y 530 to 430 on screen, into the part the
    // holder shows.
    web->scrollView()->setContentOffset({0, 100});
    EXPECT_NE(dumpVisibleViews({window}, {375, 667}).find("\"滚动后\""), std::string::npos);
}

TEST_F(ViewDumpTest, AShownSheetIsDumpedLastAndOnlyItsButtonsTap) {
    struct Delegate : ui::ActionSheetDelegate {
        long clicked = -1;
        void actionSheetClickedButtonAtIndex(ui::ActionSheet&, long index) override { clicked = index; }
    };
    auto delegate = std::make_shared<Delegate>();
    auto sheet = ui::ActionSheet::create(std::string("选择要打开得信号"), delegate, std::string("取消"), std::nullopt,
                                         {"关注"});
    sheet->showInView(window);
    auto running = program();
    running->frame();
    const std::string dump = dumpVisibleViews(running->screenRoots(), running->screenSize());
    const auto title = dump.find("\"选择要打开得信号\"");
    ASSERT_NE(title, std::string::npos) << dump;
    // The title "关注" also belongs to the window's button, so the last occurrence is searched for;
    // it has to come after the sheet's title.
    EXPECT_GT(dump.rfind("\"关注\""), title) << "the sheet's button after its title, at the end\n" << dump;
    EXPECT_GT(title, dump.find("\"比分\""));

    // "关注" is on the window too, under the sheet: the tap reaches the sheet's button only.
    std::string message;
    ASSERT_EQ(running->tapText("关注", message), ExitStatus::kDone);
    running->frame();
    // In a sheet the other buttons are counted from 0 even though there is a cancel button, unlike
    // in the alert above, where cancel takes 0.
    EXPECT_EQ(delegate->clicked, 0);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(running->screenRoots().size(), 1u);
}

TEST_F(ViewDumpTest, BackCancelsASheetBeforeAnyScreenGoes) {
    auto sheet = ui::ActionSheet::create(std::nullopt, {}, std::string("取消"), std::nullopt, {"分享"});
    sheet->showInView(window);
    auto running = program();
    running->frame();
    running->key("back");
    running->frame();
    EXPECT_FALSE(sheet->isVisible());
    // Only the sheet's root is gone; the key press was used up by the sheet and the window stays.
    EXPECT_EQ(running->screenRoots().size(), 1u);
}

TEST_F(ViewDumpTest, TheShownMenuIsDumpedLastAndATapOnAnItemRunsIt) {
    std::vector<std::string> ran;
    auto& menu = ui::MenuController::sharedMenuController();
    menu.setMenuItems({{"复制", "copy:", [&ran] { ran.push_back("复制"); }},
                       {"举报", "report:", [&ran] { ran.push_back("举报"); }}});
    // An empty rectangle makes the menu point at a single spot, well away from the fixture's
    // button, so the later tap on that button can't hit the menu.
    menu.setTargetRect({187, 400, 0, 0}, window);
    menu.setMenuVisible(true);
    auto running = program();
    running->frame();
    const std::string dump = dumpVisibleViews(running->screenRoots(), running->screenSize());
    const auto copy = dump.find("\"复制\"");
    ASSERT_NE(copy, std::string::npos) << dump;
    // "边缘" is the last line of the window's own listing, so anything after it comes from the menu.
    EXPECT_GT(copy, dump.rfind("\"边缘\"")) << "after the window's views\n" << dump;
    std::string message;
    ASSERT_EQ(running->tapText("复制", message), ExitStatus::kDone);
    running->frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"复制"}));
    EXPECT_FALSE(menu.isMenuVisible());

    // A tap elsewhere hides it, and the tap goes on to what lies there.
    menu.setMenuVisible(true);
    running->frame();
    // Unlike a sheet, the menu doesn't swallow a touch outside it: the same tap hides it and
    // presses the button, and no item runs.
    ASSERT_EQ(running->tapText("关注", message), ExitStatus::kDone);
    running->frame();
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(ViewDumpTest, DumpAndScreenshotWriteFilesOrReportThatTheyCannot) {
    auto running = program();
    std::string message;
    const auto tree = qvtest::appHome() / "tree.txt";
    ASSERT_EQ(running->dump(tree, message), ExitStatus::kDone);
    // With nothing shown over the window, the program's listing equals that of the window alone,
    // and the file holds just this text.
    EXPECT_EQ(qvtest::readTextFile(tree), dumpVisibleViews({window}, {375, 667}));
    const auto picture = qvtest::appHome() / "screen.png";
    ASSERT_EQ(running->screenshot(picture, message), ExitStatus::kDone);
    const gfx::Image image = gfx::Image::fromFile(picture, 1);
    // The picture is in pixels: 375 by 667 points at two pixels per point give 750 by 1334.
    EXPECT_EQ(image.pixelWidth(), 750);
    EXPECT_EQ(image.pixelHeight(), 1334);

    // The folder "missing" doesn't exist, and neither call may create it silently: each has to
    // report that it can't write.
    EXPECT_EQ(running->dump(qvtest::appHome() / "missing" / "tree.txt", message), ExitStatus::kCannotWrite);
    EXPECT_EQ(running->screenshot(qvtest::appHome() / "missing" / "s.png", message), ExitStatus::kCannotWrite);
}

TEST(ViewDumpNumbersTest, RoundToOneDecimalWithoutTrailingZeros) {
    EXPECT_EQ(dumpNumber(12), "12");
    EXPECT_EQ(dumpNumber(12.04), "12");
    // 12.25 is exact in binary, so this is a true half and must go up. Formatting that rounds
    // halves to even would give 12.2.
    EXPECT_EQ(dumpNumber(12.25), "12.3");
    // Rounds to zero from below, and the sign must go too: "-0" would make listings of equal
    // places differ.
    EXPECT_EQ(dumpNumber(-0.01), "0");
    EXPECT_EQ(dumpNumber(-3.5), "-3.5");
}

}  // namespace
