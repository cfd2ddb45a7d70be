/*
 * Walks the element tree depth first with an explicit stack, counts the floats it meets and
 * switches off those past the maximum.
 */
#include "platform/ui/web/PageFloats.h"

#include <vector>

namespace ui {

namespace {

// Writes what litehtml keeps to itself: whether an element floats.
struct FloatSetting : litehtml::html_tag {
    // Naming the member through the derived struct is what permits access, yet the pointer fits a
    // plain html_tag.
    static void stopFloating(litehtml::html_tag& tag) { tag.*(&FloatSetting::m_float) = litehtml::float_none; }
};

}  // namespace

std::size_t keepFloatsWithin(const litehtml::element::ptr& root, std::size_t maximum) {
    std::size_t floating = 0;
    std::vector<litehtml::element::ptr> pending;
    if (root) pending.push_back(root);
    // The walk keeps its own stack: pages nest deeply.
    while (!pending.empty()) {
        const auto element = std::move(pending.back());
        pending.pop_back();
        if (element->get_display() == litehtml::display_none) continue;
        if (element->get_float() != litehtml::float_none) {
            auto* tag = dynamic_cast<litehtml::html_tag*>(element.get());
            // A float that is no html_tag cannot be switched off, so it counts even past the
            // maximum.
            if (floating < maximum || !tag) {
                ++floating;
            } else {
                FloatSetting::stopFloating(*tag);
            }
        }
        for (std::size_t i = element->get_children_count(); i > 0; --i) pending.push_back(element->get_child(static_cast<int>(i - 1)));
    }
    return floating;
}

}  // namespace ui
