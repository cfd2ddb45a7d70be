/*
 * Puts a drawer container and a paging container into a 320 by 480 window and checks the open
 * side, the frames and pixels, and the order in which child controllers hear about appearing. The
 * children write into one log shared with the fixture, so entries of different controllers stay in
 * sequence. A container goes through show(), which empties that log, before the test acts on it.
 * Gestures start animations that finish when the test moves the manual clock with advance().
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/PagesController.h"
#include "platform/ui/controls/Button.h"
#include "platform/graphics/Image.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/support/TestEnvironment.h"

using namespace ui;

namespace {

// The overrides dereference the log without a check, so it has to be set before the controller can
// appear. They leave out the animated flag, so entries here read the same with and without
// animation.
class Logged : public ViewController {
public:
    std::string name;
    std::shared_ptr<std::vector<std::string>> log;
    void viewWillAppear(bool) override { log->push_back(name + " willAppear"); }
    void viewDidAppear(bool) override { log->push_back(name + " didAppear"); }
    void viewWillDisappear(bool) override { log->push_back(name + " willDisappear"); }
    void viewDidDisappear(bool) override { log->push_back(name + " didDisappear"); }
};

std::shared_ptr<Logged> logged(const std::string& name, std::shared_ptr<std::vector<std::string>> log) {
    auto c = ViewController::create<Logged>();
    c->name = name;
    c->log = std::move(log);
    c->setTitle(name);
    return c;
}

class DrawerAndPagesTest : public ManualClockTest {
protected:
    std::shared_ptr<Window> window = Window::create({0, 0, 320, 480});
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    // The loop has to run before the log is cleared, because the root's didAppear arrives on a
    // later turn and would otherwise land among the test's entries. Layout gives the views their
    // frames before a test reads bounds or taps.
    void show(const std::shared_ptr<ViewController>& root) {
        window->setRootViewController(root);
        fnd::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        log->clear();
    }
};

}  // namespace

TEST_F(DrawerAndPagesTest, DrawerOpensAndClosesByTheClockWithAppearanceForTheDrawer) {
    auto center = logged("C", log);
    auto left = logged("L", log);
    auto drawer = DrawerController::create(center, left);
    drawer->setMaximumLeftDrawerWidth(220);
    drawer->setCloseDrawerGestureModeMask(CloseDrawerGestureModes::All);
    show(drawer);
    bool done = false;
    drawer->toggleDrawerSide(DrawerSide::Left, true, [&](bool f) { done = f; });
    // The whole log is compared, so this also shows that the centre, which stays on screen, hears
    // nothing.
    EXPECT_EQ(*log, (std::vector<std::string>{"L willAppear"}));
    // The animation lasts distance over velocity. The drawer travels its full 220 points, so this
    // moves the clock just to the end.
    advance(220 / DrawerController::kAnimationVelocity);
    EXPECT_TRUE(done);
    EXPECT_EQ(log->back(), "L didAppear");
    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
    // Converting to a null view yields window coordinates: the centre has been pushed right by the
    // drawer's width.
    EXPECT_EQ(center->view()->convertRectToView(center->view()->bounds(), nullptr).x(), 220);
    window->tap(gfx::Point{300, 300});  // a tap on the centre closes
    advance(1);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);
    EXPECT_EQ(log->back(), "L didDisappear");
    EXPECT_EQ(drawer->visibleLeftDrawerWidth(), 0);
}

// A paging screen as the centre: its scroll view does not clip, so the neighbouring page left
// of the shown one lies outside the centre's bounds. With the drawer open, the drawer's menu
// shows in full beside the centre and none of the centre's views is drawn over it.
TEST_F(DrawerAndPagesTest, TheOpenDrawerShowsItsMenuWithNoCentreViewOverIt) {
    auto center = logged("C", log);
    auto left = logged("L", log);
    auto drawer = DrawerController::create(center, left);
    drawer->setMaximumLeftDrawerWidth(220);
    // The sample at x 215 lies 5 points from the centre's edge at 220, where a shadow could tint
    // the colour that is compared exactly.
    drawer->setShowsShadow(false);
    show(drawer);
    auto pages = ScrollView::create(center->view()->bounds());
    pages->setClipsToBounds(false);
    pages->setContentSize({960, 480});
    // Page 1 now fills the centre and page 0 spans x -320 to 0 in it. With the centre moved to
    // 220, that page would cover window x -100 to 220, which is the whole menu.
    pages->setContentOffset({320, 0});
    // The factor is a double because a braced list does not accept a non-constant int where a
    // double is expected.
    for (int page = 0; page < 3; ++page) {
        auto content = View::create({320.0 * page, 0, 320, 480});
        content->setBackgroundColor(gfx::Color::rgb255(0, 0, 255));
        pages->addSubview(content);
    }
    center->view()->addSubview(pages);
    left->view()->setBackgroundColor(gfx::Color::rgb255(255, 0, 0));
    drawer->openDrawerSide(DrawerSide::Left, false);
    window->layoutIfNeeded();

    const gfx::Image screen = renderToImage(window, 1);
    for (const int x : {5, 110, 215}) {
        EXPECT_EQ(screen.colorAt(x, 240), gfx::Color::rgb255(255, 0, 0)) << "the menu at x " << x;
    }
    EXPECT_EQ(screen.colorAt(230, 240), gfx::Color::rgb255(0, 0, 255)) << "the centre beside it";
}

TEST_F(DrawerAndPagesTest, DrawerPanFollowsTheGestureModes) {
    auto drawer = DrawerController::create(logged("C", log), logged("L", log));
    show(drawer);
    window->drag({100, 300}, {300, 300});
    advance(1);
    EXPECT_EQ(drawer->openSide(), DrawerSide::None);  // no open gesture by default
    drawer->setOpenDrawerGestureModeMask(OpenDrawerGestureModes::BezelPanningCenterView);
    // Bezel panning needs a touch that starts at the edge, hence x 5 where the drag above began at
    // x 100.
    window->fling({5, 300}, {200, 300});
    advance(1);

    EXPECT_EQ(drawer->openSide(), DrawerSide::Left);
}

TEST_F(DrawerAndPagesTest, PagesSelectByCodeByTitleAndBySwipe) {
    class Pages : public PagesController {
    public:
        std::vector<long> scrolled, selected;
        // Forwards to the base after recording, since the base does the actual scrolling.
        void scrollToIndex(long index, const std::shared_ptr<ViewController>& c) override {
            scrolled.push_back(index);
            PagesController::scrollToIndex(index, c);
        }
        void didSelectIndex(long index) override { selected.push_back(index); }
    };
    auto pages = ViewController::create<Pages>();
    pages->setTopBarHeight(40);
    pages->setViewControllers({logged("P0", log), logged("P1", log), logged("P2", log)});
    show(pages);
    EXPECT_EQ(pages->scrollView()->frame(), (gfx::Rect{0, 40, 320, 440}));
    EXPECT_EQ(pages->scrollView()->contentSize(), (gfx::Size{960, 440}));
    pages->setSelectedIndex(2, false);
    // Both will-callbacks come before both did-callbacks, and P1 hears nothing although it lies
    // between the two pages.
    EXPECT_EQ(*log, (std::vector<std::string>{"P0 willDisappear", "P2 willAppear", "P0 didDisappear", "P2 didAppear"}));
    EXPECT_EQ(pages->scrollView()->contentOffset().x, 640);
    window->tap(pages->titleButton(1));
    advance(1);
    EXPECT_EQ(pages->selectedIndex(), 1);
    EXPECT_EQ(pages->scrolled, (std::vector<long>{2, 1}));
    window->fling({250, 300}, {100, 300});
    advance(1);
    EXPECT_EQ(pages->selectedIndex(), 2);
    // The selection of page 2 by code is absent here. The title tap and the swipe are what reached
    // didSelectIndex.
    EXPECT_EQ(pages->selected, (std::vector<long>{1, 2}));
    pages->setCustomHeaderView(View::create({0, 0, 320, 44}));
    EXPECT_EQ(pages->titleButton(0), nullptr);
    // A custom header keeps its own height above the pages.
    pages->setTopBarHeight(0);
    // The header's 44 points are taken off the 480 of the window, which leaves 436 despite a top
    // bar height of 0.
    EXPECT_EQ(pages->scrollView()->frame(), (gfx::Rect{0, 44, 320, 436}));
}
