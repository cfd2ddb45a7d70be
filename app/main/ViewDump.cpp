#include "app/main/ViewDump.h"

#include "platform/foundation/Json.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/View.h"

#include <cmath>
#include <functional>

namespace {

bool showsOnItsOwn(const ui::View& view) { return !view.isHidden() && view.alpha() > 0.01; }

bool meetsWindow(const gfx::Rect& frame, gfx::Size window) {
    const double right = frame.origin.x + frame.size.width;
    const double bottom = frame.origin.y + frame.size.height;
    if (frame.size.width > 0 && frame.size.height > 0) {
        return frame.origin.x < window.width && right > 0 && frame.origin.y < window.height && bottom > 0;
    }
    return frame.origin.x <= window.width && right >= 0 && frame.origin.y <= window.height && bottom >= 0;
}

// Walks the visible views depth first; `visit` gets each with its depth among visible views
// and returns false to stop.
bool walkVisibleViews(const std::shared_ptr<ui::View>& view, gfx::Size window, int depth,
                      const std::function<bool(const std::shared_ptr<ui::View>&, const gfx::Rect&, int)>& visit) {
    if (!showsOnItsOwn(*view)) return true;
    const gfx::Rect frame = frameInWindow(*view);
    int childDepth = depth;
    if (meetsWindow(frame, window)) {
        if (!visit(view, frame, depth)) return false;
        childDepth = depth + 1;
    }
    const auto subviews = view->subviews();
    for (const auto& subview : subviews) {
        if (!walkVisibleViews(subview, window, childDepth, visit)) return false;
    }
    return true;
}

}  // namespace

std::string dumpNumber(double value) {
    double rounded = std::round(value * 10) / 10;
    if (rounded == 0) rounded = 0;  // no "-0"
    char text[64];
    if (rounded == std::floor(rounded)) {
        std::snprintf(text, sizeof text, "%.0f", rounded);
    } else {
        std::snprintf(text, sizeof text, "%.1f", rounded);
    }
    return text;
}

gfx::Rect frameInWindow(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); }

std::optional<std::string> shownText(const ui::View& view) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
        if (label->attributedText()) return label->attributedText()->string();
        return label->text();
    }
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) return button->currentTitle();
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) return field->text();
    if (const auto* textView = dynamic_cast<const ui::TextView*>(&view)) return textView->text();
    if (const auto* searchBar = dynamic_cast<const ui::SearchBar*>(&view)) return searchBar->text();
    return std::nullopt;
}

std::string dumpVisibleViews(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize) {
    std::string out;
    for (const auto& root : roots) {
        if (!root) continue;
        walkVisibleViews(root, windowSize, 0, [&out](const auto& view, const gfx::Rect& frame, int depth) {
            out.append(static_cast<std::size_t>(depth) * 2, ' ');
            out += view->className() + " " + dumpNumber(frame.origin.x) + "," + dumpNumber(frame.origin.y) + "," +
                   dumpNumber(frame.size.width) + "," + dumpNumber(frame.size.height);
            if (const auto text = shownText(*view)) {
                out += ' ';
                out += fnd::Json(*text).dump(-1, ' ', false, fnd::Json::error_handler_t::replace);
            }
            out += "\n";
            return true;
        });
    }
    return out;
}

std::shared_ptr<ui::View> findVisibleViewWithText(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                  gfx::Size windowSize, const std::string& text) {
    std::shared_ptr<ui::View> found;
    for (const auto& root : roots) {
        if (!root || found) continue;
        walkVisibleViews(root, windowSize, 0, [&](const auto& view, const gfx::Rect&, int) {
            const auto shown = shownText(*view);
            if (shown && *shown == text) found = view;
            return !found;
        });
    }
    return found;
}
