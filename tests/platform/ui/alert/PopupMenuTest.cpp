/*
 * Checks the popup menu on its own and as the presenter draws it. Item actions and the disappear
 * notice write to one shared event list, so the tests can see that an action runs first and the
 * notice follows. An animated dismissal makes the menu invisible at once but reports after the
 * fade, so the tests move the manual clock forward before they look for the notice.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/alert/OverlayPresenter.h"
#include "platform/ui/alert/PopupMenu.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <string>
#include <vector>

using namespace ui;

namespace {

// Records the disappear notices, with what the items ran before them.
class MenuLog : public PopupMenuDelegate {
public:
    // Borrowed from the fixture and used without a null check, so SetUp() has to set it before a
    // menu can disappear.
    std::vector<std::string>* events = nullptr;
    void popupMenuDidDisappear(PopupMenu&) override { events->push_back("disappeared"); }
};

// Searches depth first, the view itself before its subviews, and returns null when no button has
// the title. The root must not be null.
std::shared_ptr<Button> popupButtonTitled(const std::shared_ptr<View>& root, const std::string& title) {
    if (auto button = std::dynamic_pointer_cast<Button>(root); button && button->currentTitle() == title) return button;
    for (const auto& sub : root->subviews())
        if (auto found = popupButtonTitled(sub, title)) return found;
    return nullptr;
}

// The target belongs to the key window and starts at y 200, which gives the menus a place on the
// screen to convert their rectangles to.
class PopupMenuTest : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        window->makeKeyAndVisible();
        window->addSubview(target);
        log->events = &events;
    }
    std::shared_ptr<PopupMenu> menuOf(std::vector<std::string> titles) {
        std::vector<PopupMenuItem> items;
        // The title is captured by value because the loop variable is gone by the time an item
        // runs. The fixture is captured by pointer, so it has to outlive the menu.
        for (const auto& title : titles) items.push_back({title, [this, title] { events.push_back("ran " + title); }});
        auto menu = PopupMenu::create(std::move(items));
        // Shared by each menu a test makes, so notices from different menus end up in the same
        // list and are told apart by their number.
        menu->setDelegate(log);
        return menu;
    }

    std::shared_ptr<Window> window = Window::create({0, 0, 375, 667});
    std::shared_ptr<View> target = View::create({0, 200, 375, 80});
    std::shared_ptr<MenuLog> log = std::make_shared<MenuLog>();
    std::vector<std::string> events;
    OverlayPresenter presenter{{375, 667}};
};

TEST_F(PopupMenuTest, AChosenItemRunsBeforeTheFadedMenuReportsItsDisappearance) {
    const auto menu = menuOf({"顶", "踩", "举报"});
    menu->showInView(target, {100, 40, 0, 0});
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(PopupMenu::shownMenu(), menu);
    ASSERT_TRUE(menu->chooseItemWithTitle("踩"));
    EXPECT_FALSE(menu->isVisible());
    // The action has already run inside the choose call, but the notice waits for the fade, so
    // visibility and the notice change at different times.
    EXPECT_EQ(events, (std::vector<std::string>{"ran 踩"}));
    qvtest::advance(PopupMenu::kFadeDuration);
    EXPECT_EQ(events, (std::vector<std::string>{"ran 踩", "disappeared"}));
    EXPECT_FALSE(menu->chooseItemWithTitle("顶")) << "a hidden menu has nothing to choose";
}

TEST_F(PopupMenuTest, DismissalWithAndWithoutAnimationAndOneMenuAtATime) {
    const auto first = menuOf({"顶"});
    first->showInView(target, {10, 10, 0, 0});
    first->dismiss(false);
    // Without animation the notice arrives inside dismiss(), with no clock step needed.
    EXPECT_EQ(events, (std::vector<std::string>{"disappeared"}));
    first->showInView(target, {10, 10, 0, 0});
    const auto second = menuOf({"举报"});
    second->showInView(target, {10, 10, 0, 0});
    EXPECT_FALSE(first->isVisible()) << "showing a menu dismisses the one before";
    // The second notice is there before the clock moves, so the menu that was replaced went
    // without a fade.
    EXPECT_EQ(events.size(), 2u);
    second->dismiss(true);
    // Still two: the animated dismissal adds the third notice once the fade time has passed.
    EXPECT_EQ(events.size(), 2u);
    qvtest::advance(PopupMenu::kFadeDuration);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(PopupMenuTest, TheProgramDrawsItAsTheEditMenu) {
    const auto menu = menuOf({"顶", "踩", "举报"});
    menu->showInView(target, {187, 40, 0, 0});
    presenter.update();
    ASSERT_EQ(presenter.windows().size(), 1u);
    // The last item is used, so a tap that landed on the wrong button would run another title and
    // fail below.
    const auto report = popupButtonTitled(presenter.windows().back(), "举报");
    ASSERT_TRUE(report);
    const gfx::Point at = report->convertRectToView(report->bounds(), nullptr).center();
    ASSERT_EQ(presenter.windowForTouchAt(at), presenter.windows().back());
    presenter.windows().back()->tap(at);
    fnd::RunLoop::main().runUntilIdle();
    presenter.update();
    // Just the first event is checked, because the notice for this dismissal is awaited at the end
    // of the test.
    EXPECT_EQ(events.front(), "ran 举报");
    EXPECT_TRUE(presenter.windows().empty());

    // A touch elsewhere, or the back key, hides it without running an item.
    menu->showInView(target, {187, 40, 0, 0});
    presenter.update();
    EXPECT_FALSE(presenter.windowForTouchAt({20, 600}));
    EXPECT_FALSE(menu->isVisible());
    menu->showInView(target, {187, 40, 0, 0});
    presenter.update();
    EXPECT_TRUE(presenter.cancelTop());
    EXPECT_FALSE(menu->isVisible());
    // Gives the pending fades time to report. The menu was shown and hidden three times, so there
    // are three notices, and one action from the single tap on an item.
    qvtest::advance(1);
    EXPECT_EQ(events, (std::vector<std::string>{"ran 举报", "disappeared", "disappeared", "disappeared"}));
}

}  // namespace
