/*
 * Opens and closes a bubble menu by taps and by calls and checks where its two buttons land, what
 * its delegate hears and which taps they take. The fixture builds a 40 by 40 menu around a home
 * button and adds 30 by 30 items that record their index when tapped. After each opening or
 * closing the tests advance the clock by 0.3 seconds, so that positions and flags are read once
 * the animation is over.
 */
#include "platform/ui/controls/BubbleMenuView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/core/Window.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

struct Recorder : ui::BubbleMenuViewDelegate {
    std::vector<std::string> heard;
    // Claims every optional callback, so the menu has no reason to leave one out.
    bool responds(Op) const override { return true; }
    void bubbleMenuButtonWillExpand(ui::BubbleMenuView&) override { heard.push_back("will expand"); }
    void bubbleMenuButtonDidExpand(ui::BubbleMenuView&) override { heard.push_back("did expand"); }
    void bubbleMenuButtonWillCollapse(ui::BubbleMenuView&) override { heard.push_back("will collapse"); }
    void bubbleMenuButtonDidCollapse(ui::BubbleMenuView&) override { heard.push_back("did collapse"); }
};

class BubbleMenuViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create({0, 0, 320, 480});
        window->makeKeyAndVisible();
        home = ui::Button::create(gfx::Rect{});
        // With its own interaction off, the home button does not take the touch, and a tap on it
        // goes to the menu.
        home->setUserInteractionEnabled(false);
        menu = ui::BubbleMenuView::create({100, 300, 40, 40}, home);
        menu->delegate = recorder;
        for (int index = 0; index < 2; ++index) {
            auto item = ui::Button::create(gfx::Rect{0, 0, 30, 30});
            // The index is captured by value, so each button keeps its own number after the loop
            // moves on.
            item->addTarget([this, index](ui::Control&, const ui::Event*) { picked.push_back(index); },
                            ui::ControlEvent::TouchUpInside);
            items.push_back(item);
        }
        menu->addButtons(items);
        window->addSubview(menu);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Button> home;
    std::shared_ptr<ui::BubbleMenuView> menu;
    std::vector<std::shared_ptr<ui::View>> items;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::vector<int> picked;
};

TEST_F(BubbleMenuViewTest, ATapOnTheHomeButtonOpensTheButtonsInTheDirectionAndAnotherClosesThem) {
    EXPECT_EQ(home->frame(), (gfx::Rect{0, 0, 40, 40}));
    EXPECT_TRUE(menu->isCollapsed());
    EXPECT_TRUE(items[0]->isHidden());
    // Centres are in the menu's coordinates and work out to a gap of 20 points. Upwards the first
    // is 0 - 20 - 15 = -35 and the second lies 30 + 20 = 50 further, at -85. Downwards the count
    // starts from the bottom edge: 40 + 20 + 15 = 75, then 125.
    struct Case {
        ui::BubbleMenuDirection direction;
        gfx::Point first;
        gfx::Point second;
    } cases[] = {{ui::BubbleMenuDirection::Up, {20, -35}, {20, -85}},
                 {ui::BubbleMenuDirection::Down, {20, 75}, {20, 125}},
                 {ui::BubbleMenuDirection::Left, {-35, 20}, {-85, 20}},
                 {ui::BubbleMenuDirection::Right, {75, 20}, {125, 20}}};
    for (const auto& c : cases) {
        const auto label = static_cast<int>(c.direction);
        recorder->heard.clear();
        menu->direction = c.direction;
        // The menu's frame starts at (100, 300), so this is the middle of the home button.
        window->tap({120, 320});
        qvtest::advance(0.3);
        EXPECT_FALSE(menu->isCollapsed()) << label;
        EXPECT_TRUE(home->isHighlighted()) << label;
        EXPECT_EQ(items[0]->center(), c.first) << label;
        EXPECT_EQ(items[1]->center(), c.second) << label;
        EXPECT_FALSE(items[1]->isHidden()) << label;
        window->tap({120, 320});
        qvtest::advance(0.3);
        EXPECT_TRUE(menu->isCollapsed()) << label;
        EXPECT_TRUE(items[0]->isHidden()) << label;
        // Closed buttons return to the middle of the 40 by 40 home button and are hidden there.
        EXPECT_EQ(items[0]->center(), (gfx::Point{20, 20})) << label;
        EXPECT_EQ(recorder->heard,
                  (std::vector<std::string>{"will expand", "did expand", "will collapse", "did collapse"}))
            << label;
    }
}

TEST_F(BubbleMenuViewTest, ItsButtonsTakeTapsWhileOpenAndCloseItUnlessTheyShouldNot) {
    menu->showButtons();
    qvtest::advance(0.3);
    // The second button lies outside the home button's bounds and still takes the tap.
    window->tap({120, 300 - 85});
    // The second button's centre is at y -85 in the menu, which is 300 - 85 = 215 in the window.
    EXPECT_EQ(picked, (std::vector<int>{1}));
    qvtest::advance(0.3);
    EXPECT_TRUE(menu->isCollapsed());

    menu->collapseAfterSelection = false;
    menu->showButtons();
    qvtest::advance(0.3);
    window->tap({120, 300 - 35});
    qvtest::advance(0.3);
    EXPECT_EQ(picked, (std::vector<int>{1, 0}));
    EXPECT_FALSE(menu->isCollapsed());
    // Needed because the selection above left the menu open.
    menu->dismissButtons();
    qvtest::advance(0.3);
    // Closed, nothing outside the home button answers.
    window->tap({120, 300 - 35});
    // The count is still two: the tap fell where the first button had been, but that button is
    // hidden now.
    EXPECT_EQ(picked.size(), 2u);
}

}  // namespace
