#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <optional>
#include <string>

namespace ui {

// A value that depends on the theme: asked again at every theme change. A colour picker
// that gives none leaves the bound property as it is.
using ColorPicker = std::function<std::optional<gfx::Color>(const std::string& theme)>;
using ImagePicker = std::function<gfx::Image(const std::string& theme)>;

// The colour of `key` in the shared colour table.
ColorPicker colorPickerWithKey(std::string key);
// `normal` under the day theme, `night` under the night theme.
ColorPicker colorPickerWithColors(gfx::Color normal, gfx::Color night);
// The named picture under the day theme and its "<name>_night" variant, when there is one,
// under the night theme (the image library's lookup).
ImagePicker imagePickerWithName(std::string name);
// One named picture per theme.
ImagePicker imagePickerWithNames(std::string normal, std::string night);
ImagePicker imagePickerWithImages(gfx::Image normal, gfx::Image night);

}  // namespace ui
