#pragma once

#include "platform/graphics/Color.h"

#include <optional>
#include <string>

namespace ui {
class Label;
}

// Shows `source` on the label with the first occurrence of `keyword` in `color` (the rest in
// the label's own colour). An empty source leaves the label as it was; an empty keyword, no
// colour or a keyword that does not occur shows the source plainly.
void colorKeyWordBySourceStr(ui::Label& label, const std::string& source, const std::string& keyword,
                             const std::optional<gfx::Color>& color);

// The forum's board-name blue (#67B2FA).
gfx::Color bbsBoardNameColor();
