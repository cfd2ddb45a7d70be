// The download choice popover: its buttons, the resolutions that replace them, the chosen
// values handed back, and no choice after it disappeared.

#include "video/PopoverViewController.h"

#include "tests/support/TestEnvironment.h"

#include "platform/foundation/Json.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/scroll/ScrollView.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using fnd::Json;

// Takes one popover through its life: a list of paths, a tap, lists of resolutions, another tap,
// then disappearance. entries builds the JSON rows, titled by key and index as in name0, and
// buttonsOf collects the buttons now in the scroll view, so it has to be called again after a new
// list replaces them. The callback passed with the paths also receives the resolution taps, and
// its bool tells the two apart.
Json entries(const char* key, int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back({{key, std::string(key) + std::to_string(i)}});
    return list;
}

std::vector<std::shared_ptr<ui::Button>> buttonsOf(const PopoverViewController& popover) {
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (const auto& child : popover._scrollV->subviews()) {
        // Subviews of other kinds are skipped, so the result can be compared with the number of
        // entries.
        if (auto button = std::dynamic_pointer_cast<ui::Button>(child)) buttons.push_back(button);
    }
    return buttons;
}

using Choice = std::tuple<std::string, bool, long>;

TEST(PopoverTest, PathsThenResolutionsAndTheChoicesHandedBack) {
    auto popover = ui::ViewController::create<PopoverViewController>();
    popover->view();
    EXPECT_EQ(popover->contentSizeForViewInPopover(), (gfx::Size{420, 540}));
    std::vector<Choice> chosen;
    popover->downPathShowArr(entries("name", 3), [&](const std::string& title, bool quality, long index) {
        chosen.emplace_back(title, quality, index);
    });
    auto buttons = buttonsOf(*popover);
    ASSERT_EQ(buttons.size(), 3u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Rows are 44 points high and stacked without gaps: the third starts at 88 and ends at
        // 132, the content height checked below.
        EXPECT_EQ(buttons[i]->frame(), (gfx::Rect{0, 44.0 * static_cast<double>(i), 420, 44}));
        EXPECT_EQ(buttons[i]->tag(), static_cast<long>(i));
    }
    EXPECT_EQ(popover->_scrollV->contentSize().height, 132);
    EXPECT_EQ(popover->_scrollV->frame().size.height, 540);
    buttons[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.back(), (Choice{"name1", false, 1}));

    // Four resolutions (176 points) sit in a 200-point view, five (220 points) in a full one.
    for (const auto& [count, height] : {std::pair{4, 200.0}, std::pair{5, 540.0}, std::pair{2, 200.0}}) {
        // Going from five back to two shows that the view shrinks again and that the old buttons
        // are gone.
        popover->setQulitySelectVWithArr(entries("quality", count));
        EXPECT_EQ(buttonsOf(*popover).size(), static_cast<std::size_t>(count));
        EXPECT_EQ(popover->_scrollV->frame().size.height, height) << count;
        EXPECT_EQ(popover->_scrollV->contentSize().height, 44.0 * count);
        // 50 points more than the scroll view: 250 for the short one, 590 for the full one.
        EXPECT_EQ(popover->heightForScrollV(), static_cast<float>(height + 50));
    }
    EXPECT_EQ(popover->title(), "选择视频下载的分辨率");
    buttonsOf(*popover)[0]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(chosen.back(), (Choice{"quality0", true, 0}));

    popover->viewWillDisappear(false);
    EXPECT_FALSE(popover->hasSelectBlock());
    // The buttons are still there and can be tapped, but the callback was dropped on disappearing,
    // so the count stays at 2.
    buttonsOf(*popover)[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(chosen.size(), 2u) << "no choice reaches anybody after the popover went";
}

}  // namespace
