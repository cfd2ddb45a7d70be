#pragma once

#include "platform/ui/controls/ControlTypes.h"
#include "platform/ui/theme/ThemeManager.h"

#include <memory>
#include <string>

namespace ui {

// Theme bindings of the usual view properties, for any view type that has the property's
// setter (so tables, navigation bars and other views bind the same way). Each binding holds
// the view weakly, applies the picker at once and after every theme change, and replaces an
// earlier binding of the same property. A key names a colour of the shared colour table.
//
//     bindBackgroundColor(view, "BG");
//     bindTextColor(label, "TEXT");
//     bindSeparatorColor(table, "SEPERATE");
//     bindImage(button, imagePickerWithName("navc_back"), ControlStates::Normal);

namespace themed {
inline ThemeManager& manager() { return ThemeManager::sharedManager(); }
inline std::string stateSlot(const char* property, ControlState state) {
    return std::string(property) + "." + std::to_string(state);
}
}  // namespace themed

// setBackgroundColor
template <class V>
void bindBackgroundColor(const std::shared_ptr<V>& view, ColorPicker picker) {
    themed::manager().bindColor<V>(view, "backgroundColor", std::move(picker),
                                   [](V& v, const gfx::Color& c) { v.setBackgroundColor(c); });
}
template <class V>
void bindBackgroundColor(const std::shared_ptr<V>& view, const std::string& key) {
    bindBackgroundColor(view, colorPickerWithKey(key));
}

// setTextColor (labels, text fields, text views)
template <class V>
void bindTextColor(const std::shared_ptr<V>& view, ColorPicker picker) {
    themed::manager().bindColor<V>(view, "textColor", std::move(picker),
                                   [](V& v, const gfx::Color& c) { v.setTextColor(c); });
}
template <class V>
void bindTextColor(const std::shared_ptr<V>& view, const std::string& key) {
    bindTextColor(view, colorPickerWithKey(key));
}

// setHighlightedTextColor (labels)
template <class V>
void bindHighlightedTextColor(const std::shared_ptr<V>& view, ColorPicker picker) {
    themed::manager().bindColor<V>(view, "highlightedTextColor", std::move(picker),
                                   [](V& v, const gfx::Color& c) { v.setHighlightedTextColor(c); });
}
template <class V>
void bindHighlightedTextColor(const std::shared_ptr<V>& view, const std::string& key) {
    bindHighlightedTextColor(view, colorPickerWithKey(key));
}

// setTintColor
template <class V>
void bindTintColor(const std::shared_ptr<V>& view, ColorPicker picker) {
    themed::manager().bindColor<V>(view, "tintColor", std::move(picker),
                                   [](V& v, const gfx::Color& c) { v.setTintColor(c); });
}
template <class V>
void bindTintColor(const std::shared_ptr<V>& view, const std::string& key) {
    bindTintColor(view, colorPickerWithKey(key));
}

// setBarTintColor (navigation, tab and search bars)
template <class V>
void bindBarTintColor(const std::shared_ptr<V>& view, ColorPicker picker) {
    themed::manager().bindColor<V>(view, "barTintColor", std::move(picker),
                                   [](V& v, const gfx::Color& c) { v.setBarTintColor(c); });
}
template <class V>
void bindBarTintColor(const std::shared_ptr<V>& view, const std::string& key) {
    bindBarTintColor(view, colorPickerWithKey(key));
}

// setSeparatorColor (tables)
template <class V>
void bindSeparatorColor(const std::shared_ptr<V>& view, ColorPicker picker) {
    themed::manager().bindColor<V>(view, "separatorColor", std::move(picker),
                                   [](V& v, const gfx::Color& c) { v.setSeparatorColor(c); });
}
template <class V>
void bindSeparatorColor(const std::shared_ptr<V>& view, const std::string& key) {
    bindSeparatorColor(view, colorPickerWithKey(key));
}

// layer()->setBorderColor
template <class V>
void bindBorderColor(const std::shared_ptr<V>& view, ColorPicker picker) {
    themed::manager().bindColor<V>(view, "layer.borderColor", std::move(picker),
                                   [](V& v, const gfx::Color& c) { v.layer()->setBorderColor(c); });
}
template <class V>
void bindBorderColor(const std::shared_ptr<V>& view, const std::string& key) {
    bindBorderColor(view, colorPickerWithKey(key));
}

// setTitleColor(colour, state) (buttons)
template <class V>
void bindTitleColor(const std::shared_ptr<V>& view, ColorPicker picker, ControlState state) {
    themed::manager().bindColor<V>(view, themed::stateSlot("titleColor", state), std::move(picker),
                                   [state](V& v, const gfx::Color& c) { v.setTitleColor(c, state); });
}
template <class V>
void bindTitleColor(const std::shared_ptr<V>& view, const std::string& key, ControlState state) {
    bindTitleColor(view, colorPickerWithKey(key), state);
}

// setImage(image) (image views)
template <class V>
void bindImage(const std::shared_ptr<V>& view, ImagePicker picker) {
    themed::manager().bindImage<V>(view, "image", std::move(picker),
                                   [](V& v, const gfx::Image& image) { v.setImage(image); });
}

// setImage(image, state) (buttons)
template <class V>
void bindImage(const std::shared_ptr<V>& view, ImagePicker picker, ControlState state) {
    themed::manager().bindImage<V>(view, themed::stateSlot("image", state), std::move(picker),
                                   [state](V& v, const gfx::Image& image) { v.setImage(image, state); });
}

// setBackgroundImage(image, state) (buttons)
template <class V>
void bindBackgroundImage(const std::shared_ptr<V>& view, ImagePicker picker, ControlState state) {
    themed::manager().bindImage<V>(view, themed::stateSlot("backgroundImage", state), std::move(picker),
                                   [state](V& v, const gfx::Image& image) { v.setBackgroundImage(image, state); });
}

}  // namespace ui
