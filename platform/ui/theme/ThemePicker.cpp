/*
 * Builds the small functions that turn a theme name into a colour or picture. Each captures its
 * inputs by value, so it can outlive the caller, and does its choosing or lookup when it is
 * called.
 */
#include "platform/ui/theme/ThemePicker.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/theme/ThemeColorTable.h"

namespace ui {

ColorPicker colorPickerWithKey(std::string key) {
    return [key = std::move(key)](const std::string& theme) {
        // Looked up at each call, so a table loaded later takes effect the next time the theme is
        // applied.
        return ThemeColorTable::sharedTable().colorFor(key, theme);
    };
}

ColorPicker colorPickerWithColors(gfx::Color normal, gfx::Color night) {
    return [normal, night](const std::string& theme) -> std::optional<gfx::Color> {
        // Every name other than "NIGHT" gives the day colour.
        return theme == kThemeNight ? night : normal;
    };
}

ImagePicker imagePickerWithName(std::string name) {
    return [name = std::move(name)](const std::string& theme) {
        return gfx::ImageLibrary::shared().imageNamed(name, theme);
    };
}

ImagePicker imagePickerWithNames(std::string normal, std::string night) {
    return [normal = std::move(normal), night = std::move(night)](const std::string& theme) {
        return gfx::ImageLibrary::shared().imageNamed(theme == kThemeNight ? night : normal);
    };
}

ImagePicker imagePickerWithImages(gfx::Image normal, gfx::Image night) {
    return [normal = std::move(normal), night = std::move(night)](const std::string& theme) {
        return theme == kThemeNight ? night : normal;
    };
}

}  // namespace ui
