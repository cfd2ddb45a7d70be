// The lifecycle tables of platform/ui/README.md, row by row.
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <memory>
#include <string>
#include <vector>

using namespace ui;

namespace {

using Log = std::vector<std::string>;

// Writes its callbacks into a shared log, and adds the animated flag to the appearance ones. Each
// override dereferences the log, viewDidLoad included, so the log must be in place before anything
// asks for the view.
class Recording : public ViewController {
public:
    std::string name;
    std::shared_ptr<Log> log;

    // Name and log are set before the controller is handed out. Setting the title does not load
    // the view, so "didLoad" turns up later, when a container or window first needs it.
    static std::shared_ptr<Recording> make(const std::string& name, std::shared_ptr<Log> log) {
        auto c = ViewController::create<Recording>();
        c->name = name;
        c->log = std::move(log);
        c->setTitle(name);
        return c;
    }
    // For a controller named B, add("didAppear", true) writes "B didAppear(1)".
    void add(const std::string& what, bool animated) { log->push_back(name + " " + what + (animated ? "(1)" : "(0)")); }
    void viewDidLoad() override { log->push_back(name + " didLoad"); }
    void viewWillAppear(bool a) override { add("willAppear", a); }
    void viewDidAppear(bool a) override { add("didAppear", a); }
    void viewWillDisappear(bool a) override { add("willDisappear", a); }
    void viewDidDisappear(bool a) override { add("didDisappear", a); }
    // A null parent means removal from a container and is written as "nil"; otherwise the parent's
    // class name is logged.
    void willMoveToParentViewController(const std::shared_ptr<ViewController>& p) override {
        log->push_back(name + " willMove " + (p ? p->className() : "nil"));
    }
    void didMoveToParentViewController(const std::shared_ptr<ViewController>& p) override {
        log->push_back(name + " didMove " + (p ? p->className() : "nil"));
    }
};

// Each test starts with controller A as the root of a navigation controller that is already on
// screen, and with an empty log.
class LifecycleTest : public ManualClockTest {
protected:
    void SetUp() override {
        log = std::make_shared<Log>();
        window = Window::create({0, 0, 320, 480});
        root = Recording::make("A", log);
        nav = NavigationController::create(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Lets A's pending didAppear arrive now, so that the clear below removes it too.
        fnd::RunLoop::main().runUntilIdle();
        log->clear();
    }
    // Empties the vector itself and keeps the pointer, so the controllers that share it go on
    // writing to the same log. Each call returns what was added since the previous one.
    Log take() { return std::exchange(*log, {}); }

    std::shared_ptr<Log> log;
    std::shared_ptr<Window> window;
    std::shared_ptr<Recording> root;
    std::shared_ptr<NavigationController> nav;
};

}  // namespace

TEST_F(LifecycleTest, WindowRootAppearsAfterTheLoopTurns) {
    // A separate log keeps this window's entries apart from those of the fixture's controller A.
    auto log2 = std::make_shared<Log>();
    auto w = Window::create({0, 0, 320, 480});
    auto c = Recording::make("R", log2);
    w->setRootViewController(c);
    // Loading and willAppear happen inside the call that sets the root; didAppear waits for the
    // loop.
    EXPECT_EQ(*log2, (Log{"R didLoad", "R willAppear(0)"}));
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_EQ(log2->back(), "R didAppear(0)");
    EXPECT_TRUE(c->isVisible());
}

TEST_F(LifecycleTest, PushWithoutAnimation) {
    auto b = Recording::make("B", log);
    nav->pushViewController(b, false);
    // The parent notices enclose the whole sequence: willMove comes first, even before the view
    // loads, and didMove comes last, after both did-callbacks.
    EXPECT_EQ(take(), (Log{"B willMove UINavigationController", "B didLoad", "A willDisappear(0)", "B willAppear(0)",
                           "A didDisappear(0)", "B didAppear(0)", "B didMove UINavigationController"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->navigationController(), nav);
    EXPECT_EQ(b->view()->superview(), nav->view());
    // A stays on the stack, but its view is taken out of the hierarchy once B covers it.
    EXPECT_EQ(root->view()->superview(), nullptr);
}

TEST_F(LifecycleTest, PushAnimatedFinishesByTheClock) {
    auto b = Recording::make("B", log);
    nav->pushViewController(b, true);
    EXPECT_EQ(take(), (Log{"B willMove UINavigationController", "B didLoad", "A willDisappear(1)", "B willAppear(1)"}));
    // The stack already counts B while the transition is still running. The did-callbacks and
    // didMove wait for the clock.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    advance(kNavigationTransitionDuration);
    EXPECT_EQ(take(), (Log{"A didDisappear(1)", "B didAppear(1)", "B didMove UINavigationController"}));
}

TEST_F(LifecycleTest, PopReleasesThePoppedControllerOnceTheCallerLetsGo) {
    // Each pass pushes and pops B, so the second pass begins with A alone on the stack again.
    for (bool animated : {false, true}) {
        std::weak_ptr<ViewController> weak;
        {
            // The inner scope drops the test's own reference, so B is kept alive by the navigation
            // controller from here on.
            auto b = Recording::make("B", log);
            weak = b;
            nav->pushViewController(b, false);
        }
        take();
        auto popped = nav->popViewControllerAnimated(animated);
        ASSERT_EQ(popped, weak.lock());
        const std::string a = animated ? "(1)" : "(0)";
        if (animated) {
            EXPECT_EQ(take(), (Log{"B willMove nil", "B willDisappear" + a, "A willAppear" + a}));
            advance(kNavigationTransitionDuration);
            EXPECT_EQ(take(), (Log{"B didDisappear" + a, "A didAppear" + a, "B didMove nil"}));
        } else {
            EXPECT_EQ(take(), (Log{"B willMove nil", "B willDisappear" + a, "A willAppear" + a, "B didDisappear" + a,
                                   "A didAppear" + a, "B didMove nil"}));
        }
        // This gives up the caller's reference. If the stack or the finished transition still held
        // B, the weak pointer below would not have expired.
        popped.reset();
        EXPECT_TRUE(weak.expired()) << animated;
    }
}

TEST_F(LifecycleTest, PopToRootSendsAppearanceOnlyToTheTopAndTheRoot) {
    std::weak_ptr<ViewController> weakB, weakC;
    {
        auto b = Recording::make("B", log);
        auto c = Recording::make("C", log);
        weakB = b;
        weakC = c;
        nav->pushViewController(b, false);
        nav->pushViewController(c, false);
    }
    take();
    nav->popToRootViewControllerAnimated(false);
    // B was covered by C, so it gets the parent notices but no appearance callbacks. Those notices
    // run from the top of the stack downwards, C before B.
    EXPECT_EQ(take(), (Log{"C willMove nil", "B willMove nil", "C willDisappear(0)", "A willAppear(0)", "C didDisappear(0)",
                           "A didAppear(0)", "C didMove nil", "B didMove nil"}));
    EXPECT_TRUE(weakB.expired());
    EXPECT_TRUE(weakC.expired());
    // With the root alone on the stack a pop does nothing and returns null.
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);
}

TEST_F(LifecycleTest, StackChangesOffScreenSendNoAppearance) {
    auto log2 = std::make_shared<Log>();
    auto offscreenRoot = Recording::make("X", log2);
    auto other = NavigationController::create(offscreenRoot);
    // Animation is requested, yet without a window the push completes at once: didMove is logged
    // without moving the clock, and neither view is loaded.
    other->pushViewController(Recording::make("Y", log2), true);
    EXPECT_EQ(*log2, (Log{"X willMove UINavigationController", "X didMove UINavigationController",
                          "Y willMove UINavigationController", "Y didMove UINavigationController"}));
    EXPECT_FALSE(other->isTransitioning());
}

TEST_F(LifecycleTest, TabSwitch) {
    auto log2 = std::make_shared<Log>();
    auto w = Window::create({0, 0, 320, 480});
    auto first = Recording::make("T1", log2);
    auto second = Recording::make("T2", log2);
    auto tabs = TabBarController::create();
    tabs->setViewControllers({first, second});
    w->setRootViewController(tabs);
    fnd::RunLoop::main().runUntilIdle();
    // Both tabs get their parent notices when they are set, but only the selected one loads its
    // view and appears.
    EXPECT_EQ(*log2, (Log{"T1 willMove UITabBarController", "T1 didMove UITabBarController", "T2 willMove UITabBarController",
                          "T2 didMove UITabBarController", "T1 didLoad", "T1 willAppear(0)", "T1 didAppear(0)"}));
    log2->clear();
    tabs->setSelectedIndex(1);
    // T2's view loads on its first selection, ahead of the appearance callbacks. The switch is not
    // animated, so the full sequence is there without moving the clock or running the loop.
    EXPECT_EQ(*log2, (Log{"T2 didLoad", "T1 willDisappear(0)", "T2 willAppear(0)", "T1 didDisappear(0)", "T2 didAppear(0)"}));
    EXPECT_EQ(tabs->selectedViewController(), second);
}

TEST_F(LifecycleTest, PresentAndDismiss) {
    for (bool animated : {false, true}) {
        const std::string a = animated ? "(1)" : "(0)";
        std::weak_ptr<ViewController> weak;
        // Declared outside the inner block because the completion captures it by reference and,
        // when animated, runs after that block has ended.
        int completions = 0;
        {
            auto modal = Recording::make("M", log);
            weak = modal;
            root->presentViewController(modal, animated, [&] { ++completions; });
        }
        if (animated) {
            EXPECT_EQ(completions, 0);
            advance(kModalTransitionDuration);
        }
        Log got = take();
        // Loading the modal's view can put one entry at the front. It is removed if present, so
        // the comparison covers the appearance order alone.
        if (!got.empty() && got.front() == "M didLoad") got.erase(got.begin());
        EXPECT_EQ(got, (Log{"A willDisappear" + a, "M willAppear" + a, "A didDisappear" + a, "M didAppear" + a}));
        EXPECT_EQ(completions, 1);
        auto modal = weak.lock();
        ASSERT_TRUE(modal);
        // The call was made on root, but the presentation belongs to the navigation controller
        // that contains it, and the modal names that one as its presenter.
        EXPECT_EQ(nav->presentedViewController(), modal);
        EXPECT_EQ(modal->presentingViewController(), nav);
        modal->dismissViewControllerAnimated(animated, [&] { ++completions; });
        // Dropping the strong reference before the animation ends lets the expiry check below show
        // that the dismissal released the modal.
        modal.reset();
        if (animated) advance(kModalTransitionDuration);
        EXPECT_EQ(take(), (Log{"M willDisappear" + a, "A willAppear" + a, "M didDisappear" + a, "A didAppear" + a}));
        EXPECT_EQ(completions, 2);
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(nav->presentedViewController(), nullptr);
    }
}

TEST_F(LifecycleTest, ADismissalBegunDuringThePresentationLeavesThePresenterShown) {
    std::weak_ptr<ViewController> weak;
    {
        auto modal = Recording::make("M", log);
        weak = modal;
        root->presentViewController(modal, true);
        // The clock has not moved since the presentation began, so the dismissal is asked for
        // while that transition is still in progress.
        modal->dismissViewControllerAnimated(true);
    }
    advance(kModalTransitionDuration);
    fnd::RunLoop::main().runUntilIdle();
    // The end of a presentation takes the presenter off screen. Here the dismissal has to win,
    // which leaves the presenter visible, in its window and with nothing presented.
    EXPECT_FALSE(nav->view()->isHidden());
    EXPECT_EQ(nav->view()->window(), window);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_TRUE(weak.expired());
}

TEST_F(LifecycleTest, PresentingTwiceOrOffWindowFails) {
    auto first = Recording::make("M", log);
    root->presentViewController(first, false);
    auto second = Recording::make("N", log);
    take();
    // The first modal is on screen by now and can itself act as presenter.
    first->presentViewController(second, false);  // a chain is fine
    EXPECT_EQ(first->presentedViewController(), second);
    auto loose = Recording::make("L", log);
    // This controller was never put into a window. Presenting from it is refused quietly: the
    // completion does not run and nothing is recorded as presented.
    auto offWindow = ViewController::create();
    bool called = false;
    offWindow->presentViewController(loose, false, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(offWindow->presentedViewController(), nullptr);
}
