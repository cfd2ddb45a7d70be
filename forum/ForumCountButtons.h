#pragma once

namespace gfx {
struct Color;
}
namespace ui {
class Button;
}

// What the forum's up and down buttons share: their count colour, the pop of their picture
// when tapped and the count raised by an accepted vote.
namespace forum_count_buttons {

// The count titles' colour: "#999999" at night, black by day.
gfx::Color countTitleColor();
// The button's picture pops: a "transform.scale" key-frame animation through 0.1, 1.0 and 1.5,
// linear, at the key times 0, 0.5, 0.8 and 1.0 when `withKeyTimes` (evenly spread otherwise).
void popPicture(ui::Button& button, bool withKeyTimes = true);
// The button's normal-state title read as a number, plus one ("%d").
void raiseCount(ui::Button& button);

}  // namespace forum_count_buttons
