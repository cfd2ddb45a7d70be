/*
 * Exercises a strip of buttons that slides over a page, either down from the top edge or up from
 * behind a bar at the bottom. Item builders feed the menu, and the tests read the resulting
 * buttons back from its scroll view. A simulated clock separates the moment a toggle is requested
 * from the moment its 0.2 s animation ends. The state callback and the frames change at the
 * request, while isOpen and the removal from the page wait for the end.
 */
#include "platform/graphics/Image.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/render/Render.h"
#include "platform/ui/scroll/ScrollView.h"
#include "tests/ui/popups/PopupsTestSupport.h"
#include "ui/BtnCustom.h"
#include "ui/PopItem.h"
#include "ui/PopupMenuView.h"

#include <string>
#include <vector>

namespace {

gfx::Image picture(gfx::Color color) { return gfx::Image::filled(color, {25, 25}); }

// The first item has a normal and a selected picture and starts unselected, which makes it the
// toggling entry; the others get one picture. Titles repeat after six, so item 6 carries the first
// title again but is built as a plain entry.
std::vector<std::shared_ptr<PopItem>> makeItems(std::size_t count) {
    const char* const titles[] = {"收藏", "分享", "下载", "缩小", "加大", "反馈"};
    std::vector<std::shared_ptr<PopItem>> items;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string title = titles[i % 6];
        if (i == 0) {
            items.push_back(PopItem::create(picture(gfx::Color::gray()), picture(gfx::Color::red()), title, false));
        } else {
            items.push_back(PopItem::create(picture(gfx::Color::blue()), title));
        }
    }
    return items;
}

// Keeps the scroll view's subview order, which the tests use as item order, and skips subviews
// that are not buttons.
std::vector<std::shared_ptr<ui::Button>> buttonsOf(const PopupMenuView& menu) {
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (const auto& view : menu.scrollV()->subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) buttons.push_back(button);
    }
    return buttons;
}

class PopupMenuViewTest : public PopupsTest {
protected:
    // The base has to run first, since it creates the window that the page is added to.
    void SetUp() override {
        PopupsTest::SetUp();
        page = ui::View::create({0, 0, 320, 568});
        window->addSubview(page);
    }

    // A comment input bar at the bottom of the page.
    std::shared_ptr<ui::View> addBar() {
        auto bar = ui::View::create({0, 524, 320, 44});
        bar->setBackgroundColor(gfx::Color::white(0.9));
        page->addSubview(bar);
        return bar;
    }

    std::shared_ptr<ui::View> page;
    // Values from the state callback in order: 1 when an opening starts, 0 when a closing starts.
    std::vector<long> states;
};

}  // namespace

TEST_F(PopupMenuViewTest, ButtonsAreSpreadByTheGapFormula) {
    // The gap is the free width shared among count + 1 spaces: 3 items leave 320 - 120 = 200, and
    // 200 / 4 = 50. Six items would get 80 / 7, about 11.4, and ten a negative gap; both use 20
    // instead. Their content then grows past the page, to 6 * 40 + 7 * 20 = 380 and 10 * 40 + 11 *
    // 20 = 620.
    const struct {
        std::size_t count;
        double gap;
        double contentWidth;
    } cases[] = {{3, 50, 320}, {10, 20, 620}, {6, 20, 380}, {1, 140, 320}};
    for (const auto& c : cases) {
        const auto menu = PopupMenuView::create(makeItems(c.count), page, nullptr);
        const auto buttons = buttonsOf(*menu);
        ASSERT_EQ(buttons.size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            // With three items the buttons start at 50, 140 and 230.
            EXPECT_EQ(buttons[i]->frame(), (gfx::Rect{c.gap + static_cast<double>(i) * (40 + c.gap), 0, 40, 60}))
                << c.count << " items, button " << i;
            EXPECT_EQ(buttons[i]->tag(), static_cast<long>(i));
        }
        EXPECT_EQ(menu->scrollV()->contentSize(), (gfx::Size{c.contentWidth, 60})) << c.count;
    }
    EXPECT_EQ(PopupMenuView::gapFor(100, 5), 20);  // negative room
}

TEST_F(PopupMenuViewTest, ButtonsShowTheirEntry) {
    const auto menu = PopupMenuView::create(makeItems(3), page, nullptr);
    const auto buttons = buttonsOf(*menu);
    const auto collect = std::dynamic_pointer_cast<BtnCustom>(buttons[0]);
    ASSERT_TRUE(collect);
    EXPECT_EQ(collect->titleForState(ui::ControlStates::Normal), "收藏");
    // The 25-point picture is centred in the 40-point button, (40 - 25) / 2 = 7.5, and the title
    // starts 2 points below the picture's lower edge at 32.5.
    EXPECT_EQ(collect->rectImge(), (gfx::Rect{7.5, 7.5, 25, 25}));
    EXPECT_EQ(collect->rectTitle(), (gfx::Rect{0, 34.5, 40, 20}));
    EXPECT_EQ(collect->titleColorForState(ui::ControlStates::Normal), gfx::Color::black());
    EXPECT_FALSE(collect->imageForState(ui::ControlStates::Selected).isNull());
    EXPECT_FALSE(collect->isSelected());
    // Before opening, the strip sits its own height above the page, so none of it overlaps the
    // page.
    EXPECT_EQ(menu->scrollV()->frame(), (gfx::Rect{0, -60, 320, 60}));
    EXPECT_EQ(menu->viewWithTag(PopupMenuView::kDimViewTag)->alpha(), 0);
}

TEST_F(PopupMenuViewTest, OpensFromTheTopAndIsOpenOnlyAfterTheAnimation) {
    const auto menu = PopupMenuView::create(makeItems(3), page, nullptr);
    menu->setMenuState([this](long state) { states.push_back(state); });
    menu->addOrRemoveToView(page);
    EXPECT_EQ(menu->superview(), page);
    EXPECT_EQ(states, (std::vector<long>{1}));
    EXPECT_FALSE(menu->isOpen());
    // Frame and alpha hold their end values as soon as the animation is set up, so they cannot
    // tell whether it has finished; isOpen does.
    EXPECT_EQ(menu->scrollV()->frame().origin.y, 0);
    const auto dim = menu->viewWithTag(PopupMenuView::kDimViewTag);
    EXPECT_EQ(dim->alpha(), 0.1);
    // 0.19 s is just short of the 0.2 s opening and the next 0.02 s passes it, which pins the
    // moment isOpen changes.
    qvtest::advance(0.19);
    EXPECT_FALSE(menu->isOpen());
    qvtest::advance(0.02);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "popup-menu.png", 1));

    // The same call closes the menu now that isOpen is true. The menu stays open and in the page
    // until the slide has ended.
    menu->addOrRemoveToView(page);
    EXPECT_EQ(states, (std::vector<long>{1, 0}));
    const auto closing = ui::ViewAnimation::recordsFor(menu->scrollV().get(), "position").back();
    EXPECT_EQ(closing.curve, ui::AnimationCurve::Linear);
    EXPECT_EQ(closing.duration, 0.2);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->superview(), page);
    qvtest::advance(0.21);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->superview());
    EXPECT_EQ(menu->scrollV()->frame().origin.y, -60);
}

TEST_F(PopupMenuViewTest, RisesFromBehindTheBar) {
    const auto bar = addBar();
    const auto menu = PopupMenuView::create(makeItems(6), page, bar);
    const auto strip = menu->scrollV();
    // With a bar the strip is a child of the page and not of the menu, which lets it lie above the
    // menu and beneath the bar.
    EXPECT_EQ(strip->superview(), page);
    EXPECT_EQ(strip->frame(), (gfx::Rect{0, 524, 320, 60}));
    menu->addOrRemoveToView(page);
    const auto& order = page->subviews();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], menu);
    EXPECT_EQ(order[1], strip);
    EXPECT_EQ(order[2], bar);
    // Raised by its own height, 524 - 60 = 464, so its lower edge meets the top of the bar.
    EXPECT_EQ(strip->frame(), (gfx::Rect{0, 464, 320, 60}));
    qvtest::advance(0.21);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(ui::renderToPNG(window, qvtest::appHome() / "popup-menu-bar.png", 1));
    menu->viewRemoveFormSuperview();
    qvtest::advance(0.21);
    // Closing puts the strip back behind the bar and leaves it in the page, while the menu itself
    // is removed.
    EXPECT_EQ(strip->frame(), (gfx::Rect{0, 524, 320, 60}));
    EXPECT_EQ(strip->superview(), page);
    EXPECT_FALSE(menu->superview());
}

TEST_F(PopupMenuViewTest, TheTogglingEntryFlipsBeforeItIsReported) {
    const auto items = makeItems(3);
    const auto menu = PopupMenuView::create(items, page, nullptr);
    std::vector<std::pair<std::string, bool>> taps;
    // Records the selection as it stands inside the callback, which shows whether the flip came
    // before the report.
    menu->setBtnItemClick([&taps](const std::shared_ptr<ui::Button>& button) {
        taps.emplace_back(button->currentTitle().value_or(""), button->isSelected());
    });
    menu->addOrRemoveToView(page);
    qvtest::advance(0.21);
    const auto buttons = buttonsOf(*menu);
    window->tap(buttons[0]);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0], (std::pair<std::string, bool>{"收藏", true}));
    // The flip lives in the button; the item it was built from keeps its starting state.
    EXPECT_FALSE(items[0]->itemSelectState);
    qvtest::advance(0.21);
    EXPECT_FALSE(menu->isOpen());

    // With this flag a tap on an entry leaves the menu open, where the tap above closed it. The
    // buttons fetched earlier still serve after reopening, and the first kept its selection, so
    // its next tap reports false.
    menu->setIsNotAutoHiddenTopBar(true);
    menu->addOrRemoveToView(page);
    qvtest::advance(0.21);
    window->tap(buttons[0]);
    window->tap(buttons[1]);
    // Longer than the 0.2 s closing, so a menu that had started to close would be gone by now.
    qvtest::advance(0.5);
    ASSERT_EQ(taps.size(), 3u);
    EXPECT_EQ(taps[1], (std::pair<std::string, bool>{"收藏", false}));
    EXPECT_EQ(taps[2], (std::pair<std::string, bool>{"分享", false}));
    EXPECT_TRUE(menu->isOpen());

    // Below the 60-point strip. A tap here closes the menu even with the flag set.
    window->tap(gfx::Point{160, 300});
    qvtest::advance(0.21);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->superview());
}

TEST_F(PopupMenuViewTest, ASecondToggleWhileOpeningOpensAgain) {
    const auto menu = PopupMenuView::create(makeItems(3), page, nullptr);
    menu->setMenuState([this](long state) { states.push_back(state); });
    menu->addOrRemoveToView(page);
    // Halfway through the opening isOpen is still false, so the second toggle starts another
    // opening instead of a closing, and 1 is reported twice.
    qvtest::advance(0.1);
    menu->addOrRemoveToView(page);
    EXPECT_EQ(states, (std::vector<long>{1, 1}));
    qvtest::advance(0.21);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(menu->superview(), page);
}
