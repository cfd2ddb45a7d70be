// Containers load their child screens when they are put on show, not when they are built: a
// tree of containers made (and its tab bar styled) at start-up loads no screen; installed as a
// window's root, it loads the screens that appear, inside the window, before they appear.

#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/DrawerController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBar.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <functional>
#include <string>
#include <vector>

using namespace ui;

namespace {

// A screen that, as it loads, lays a guide over the window it will show in (as a first-run
// guide does) and notes the order of its load and appearance.
class GuideScreen : public ViewController {
public:
    std::weak_ptr<Window> window;
    std::shared_ptr<View> guide;
    std::vector<std::string> events;

    void viewDidLoad() override {
        events.push_back("load");
        const auto shownIn = window.lock();
        if (!shownIn) return;
        guide = View::create(shownIn->bounds());
        shownIn->addSubview(guide);
    }
    void viewWillAppear(bool) override { events.push_back("will appear"); }
};

struct Tree {
    std::shared_ptr<ViewController> root;
    std::shared_ptr<GuideScreen> shown;   // the screen the tree shows first
    std::shared_ptr<GuideScreen> hidden;  // a screen of the tree that is not shown
};

std::shared_ptr<GuideScreen> screen() { return ViewController::create<GuideScreen>(); }

Tree navigationTree() {
    auto top = screen();
    auto under = screen();
    auto nav = NavigationController::create(under);
    nav->pushViewController(top, false);
    return {nav, top, under};
}

Tree tabTree() {
    auto first = screen();
    auto second = screen();
    auto tabs = TabBarController::create();
    tabs->setViewControllers({NavigationController::create(first), NavigationController::create(second)});
    // Styling the bar, as a start-up does before anything shows.
    tabs->tabBar()->setTranslucent(false);
    return {tabs, first, second};
}

// The tabs in a drawer on a navigation stack: the program's own tree.
Tree drawerTree() {
    auto tabs = tabTree();
    auto menu = screen();
    auto drawer = DrawerController::create(tabs.root, menu);
    auto rootStack = NavigationController::create(drawer);
    rootStack->setNavigationBarHidden(true);
    return {rootStack, tabs.shown, menu};
}

struct LoadingCase {
    const char* name;
    std::function<Tree()> make;
};

class ChildScreenLoadingTest : public ManualClockTest, public ::testing::WithParamInterface<LoadingCase> {
protected:
    std::shared_ptr<Window> window = Window::create({0, 0, 320, 480});
};

}  // namespace

TEST_P(ChildScreenLoadingTest, ScreensLoadWhenTheirContainerIsShownAndInsideTheWindow) {
    const Tree tree = GetParam().make();
    tree.shown->window = window;
    tree.hidden->window = window;
    tree.root->view();  // even a loaded container view loads no child screen off screen
    EXPECT_FALSE(tree.shown->isViewLoaded());
    EXPECT_FALSE(tree.hidden->isViewLoaded());

    window->setRootViewController(tree.root);
    fnd::RunLoop::main().runUntilIdle();
    window->layoutIfNeeded();

    ASSERT_TRUE(tree.shown->isViewLoaded());
    EXPECT_FALSE(tree.hidden->isViewLoaded());
    EXPECT_TRUE(tree.shown->isVisible());
    EXPECT_EQ(tree.shown->events, (std::vector<std::string>{"load", "will appear"}));
    EXPECT_EQ(tree.shown->view()->window(), window);
    // The guide it laid over the window as it loaded lies over the root screen.
    ASSERT_FALSE(window->subviews().empty());
    EXPECT_EQ(window->subviews().back(), tree.shown->guide);
}

INSTANTIATE_TEST_SUITE_P(Containers, ChildScreenLoadingTest,
                         ::testing::Values(LoadingCase{"Navigation", navigationTree}, LoadingCase{"Tabs", tabTree},
                                           LoadingCase{"TabsInADrawerOnAStack", drawerTree}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManualClockTest, ASecondTabLoadsWhenItIsSelectedOnScreen) {
    auto window = Window::create({0, 0, 320, 480});
    const Tree tree = tabTree();
    auto tabs = std::static_pointer_cast<TabBarController>(tree.root);
    tabs->setSelectedIndex(1);  // chosen before it shows: only the chosen tab loads
    window->setRootViewController(tabs);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(tree.shown->isViewLoaded());
    ASSERT_TRUE(tree.hidden->isViewLoaded());
    EXPECT_TRUE(tree.hidden->isVisible());
    tabs->setSelectedIndex(0);
    EXPECT_TRUE(tree.shown->isVisible());
    EXPECT_EQ(tree.shown->view()->window(), window);
}
