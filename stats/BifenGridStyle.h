#pragma once

#include "platform/graphics/Color.h"

#include <cstdint>
#include <optional>
#include <vector>

// The look the basketball statistics grids share.
namespace bifen_grid_style {

// 40 points on an iPad, 25 elsewhere.
std::int64_t rowHeight();
bool isPad();

// Colours for a whole row: one text and one background colour, or none (the grid's defaults).
struct RowColors {
    std::optional<gfx::Color> text;
    std::optional<gfx::Color> background;
};
// Grey on dark blue at night, the grid's defaults by day (the theme is read now).
RowColors plainRow();
// Dark text on light blue, in both themes: the odd lines of the leaders and the comparison.
RowColors highlightedRow();
// A plain row at an even position of its list, a highlighted one at an odd position.
RowColors alternatingRow(std::size_t position);

// The head row: an orange first cell, blue cells after it, white text.
std::vector<gfx::Color> headBackgrounds(std::size_t cells);
gfx::Color headText();

// The colours of the box score's player rows.
gfx::Color playerText();
gfx::Color playerBackground();
gfx::Color starterBackground();
gfx::Color onCourtText();

}  // namespace bifen_grid_style
