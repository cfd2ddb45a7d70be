/*
 * Takes a bubble menu button through one full round: a delegate supplies three items, the button
 * builds its menu in a window, and a tap on the menu, a tap on an item and a dismissal follow on
 * advanced time. The delegate appends each event it hears to one list, so the closing comparison
 * checks the events and their order together.
 */
#include "match/KRTBubbleMenuButton.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

struct Client : KRTBubbleMenuButtonDelegate {
    std::vector<std::string> heard;
    bool responds(Op) const override { return true; }
    long numberOfItemsInKRTBubbleMenuButton(KRTBubbleMenuButton&) override { return 3; }
    std::string KRTBubbleMenuButtonImageNameForButtonAtIndex(KRTBubbleMenuButton&, long index) override {
        return index == 0 ? "barrage_discuss_write" : "btn_reward";
    }
    void KRTBubbleMenuButtonDidSelectedButtonWithIndex(KRTBubbleMenuButton&, long index) override {
        heard.push_back("selected " + std::to_string(index));
    }
    void bubbleMenuButtonWillExpand(ui::BubbleMenuView&) override { heard.push_back("expand"); }
    void bubbleMenuButtonWillCollapse(ui::BubbleMenuView&) override { heard.push_back("collapse"); }
};

TEST(BubbleMenuButton, BuildsItsMenuFromTheDelegateAndPassesItsEventsOn) {
    auto window = ui::Window::create({0, 0, 320, 480});
    window->makeKeyAndVisible();
    auto client = std::make_shared<Client>();
    auto button = KRTBubbleMenuButton::initWithFrame({10, 400, 40, 40});
    EXPECT_EQ(button->direction, ui::BubbleMenuDirection::Up);
    button->delegate = client;
    std::shared_ptr<ui::BubbleMenuView> handed;
    // No time is advanced before the check that follows, so the handler has to run before
    // showInView returns.
    button->showInView(window, [&](const std::shared_ptr<ui::BubbleMenuView>& menu) { handed = menu; });
    ASSERT_TRUE(handed);
    EXPECT_EQ(button->buttonView.lock(), handed);
    EXPECT_EQ(handed->superview(), window);
    EXPECT_EQ(handed->frame(), (gfx::Rect{10, 400, 40, 40}));
    EXPECT_FALSE(handed->collapseAfterSelection);

    const auto home = std::dynamic_pointer_cast<ui::Button>(handed->homeButtonView());
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->isUserInteractionEnabled());
    EXPECT_FALSE(home->imageForState(ui::ControlStates::Normal).isNull());
    EXPECT_FALSE(home->imageForState(ui::ControlStates::Highlighted).isNull());
    ASSERT_EQ(handed->buttons().size(), 3u);
    for (std::size_t index = 0; index < 3; ++index) {
        const auto item = std::dynamic_pointer_cast<ui::Button>(handed->buttons()[index]);
        ASSERT_TRUE(item);
        // Item tags start at 10 while the delegate hears plain indexes: the third item carries tag
        // 12 and is reported as "selected 2".
        EXPECT_EQ(item->tag(), 10 + static_cast<long>(index));
        EXPECT_EQ(item->bounds().size, (gfx::Size{40, 40}));
        EXPECT_FALSE(item->imageForState(ui::ControlStates::Normal).isNull());
    }

    // The point lies inside the menu's frame, 10 to 50 across and 400 to 440 down. The home button
    // takes no interaction itself, so the tap is left to the menu around it.
    window->tap({30, 420});
    qvtest::advance(0.3);
    window->tap(handed->buttons()[2]);
    qvtest::advance(0.3);
    EXPECT_FALSE(handed->isCollapsed()) << "it stays open after a selection";
    button->dismissButtons();
    qvtest::advance(0.3);
    EXPECT_TRUE(handed->isCollapsed());
    EXPECT_EQ(client->heard, (std::vector<std::string>{"expand", "selected 2", "collapse"}));
}

}  // namespace
