#pragma once

#include "platform/graphics/AttributedString.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Editing helpers shared by the text inputs. Positions and ranges count UTF-16 code units,
// as the platform's delegate calls do.

std::size_t utf16Length(std::string_view text);
// `text` with `range` replaced; none when the range does not lie within the text.
std::optional<std::string> replacingUtf16Range(std::string_view text, gfx::TextRange range,
                                               std::string_view replacement);
// The range of the last character (one or two code units); {0, 0} for an empty text.
gfx::TextRange lastCharacterRange(std::string_view text);
// The text cut into its characters (code points), each as UTF-8.
std::vector<std::string> characters(std::string_view text);
// One "•" per character, as a secure field shows its text.
std::string bullets(std::string_view text);

}  // namespace ui
