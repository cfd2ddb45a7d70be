/*
 * Reads the visible view tree, either to print it as indented text or to find an exact text in it.
 * Both uses go through walkVisibleViews, which skips hidden branches, narrows the area at each
 * clipping view and passes the views that meet it to a visitor. Text comes from three sources: the
 * view itself through shownText, the text layers below its own layer, and the runs of a web view.
 * Frames are compared and printed in window points.
 */
#include "app/main/ViewDump.h"

#include "platform/foundation/Json.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/TextLayer.h"
#include "platform/ui/core/View.h"
#include "platform/ui/markup/MarkupLabel.h"
#include "platform/ui/web/WebView.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Judges the view alone: alphas of ancestors are not multiplied in, and hidden ancestors are dealt
// with by the walk, which does not go below them.
bool showsOnItsOwn(const ui::View& view) { return !view.isHidden() && view.alpha() > 0.01; }

// Whether `frame` meets `area`; a frame without width or height meets it when it touches it.
bool meetsArea(const gfx::Rect& frame, const gfx::Rect& area) {
    const double right = frame.origin.x + frame.size.width;
    const double bottom = frame.origin.y + frame.size.height;
    const double areaRight = area.origin.x + area.size.width;
    const double areaBottom = area.origin.y + area.size.height;
    // With a real extent, sharing an edge is not enough: a view at x = 320 is outside an area 320
    // wide. A zero-height view at the same x passes the inclusive test further down.
    if (frame.size.width > 0 && frame.size.height > 0) {
        return frame.origin.x < areaRight && right > area.origin.x && frame.origin.y < areaBottom &&
               bottom > area.origin.y;
    }
    return frame.origin.x <= areaRight && right >= area.origin.x && frame.origin.y <= areaBottom &&
           bottom >= area.origin.y;
}

gfx::Rect intersection(const gfx::Rect& a, const gfx::Rect& b) {
    const double left = std::max(a.origin.x, b.origin.x);
    const double top = std::max(a.origin.y, b.origin.y);
    const double right = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double bottom = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    // Rectangles that don't overlap give a negative difference, clamped here to zero: spans 0 to
    // 10 and 20 to 30 yield left 20, width 0.
    return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

using VisibleViewVisitor =
    std::function<bool(const std::shared_ptr<ui::View>&, const gfx::Rect& frame, int depth, const gfx::Rect& area)>;

// Walks the visible views depth first; `visit` gets each with its depth among visible views
// and the area it may show in, and returns false to stop. `area` is the part of the window the
// view may show in: the window, narrowed by every ancestor that clips its subviews to its bounds.
bool walkVisibleViews(const std::shared_ptr<ui::View>& view, const gfx::Rect& area, int depth,
                      const VisibleViewVisitor& visit) {
    // Drops the whole branch, yet returns true so that the siblings are still walked.
    if (!showsOnItsOwn(*view)) return true;
    const gfx::Rect frame = frameInWindow(*view);
    int childDepth = depth;
    // A view outside the area is not visited, but its subviews are still walked, since they may
    // reach into the area when it doesn't clip. They take over its depth, so the indentation shows
    // no gap.
    if (meetsArea(frame, area)) {
        if (!visit(view, frame, depth, area)) return false;
        childDepth = depth + 1;
    }
    const gfx::Rect childArea = view->clipsToBounds() ? intersection(area, frame) : area;
    // Needed because meetsArea can accept a frame that spans or touches an empty area, which would
    // report fully clipped subviews as visible.
    if (view->clipsToBounds() && (childArea.size.width <= 0 || childArea.size.height <= 0)) return true;
    const auto subviews = view->subviews();
    for (const auto& subview : subviews) {
        // A false from the visitor passes up through every level and ends the walk of this root.
        if (!walkVisibleViews(subview, childArea, childDepth, visit)) return false;
    }
    return true;
}

bool walkVisibleViews(const std::shared_ptr<ui::View>& root, gfx::Size window, const VisibleViewVisitor& visit) {
    return walkVisibleViews(root, gfx::Rect{0, 0, window.width, window.height}, 0, visit);
}

std::string dumpFrame(const gfx::Rect& frame) {
    return dumpNumber(frame.origin.x) + "," + dumpNumber(frame.origin.y) + "," + dumpNumber(frame.size.width) + "," +
           dumpNumber(frame.size.height);
}

std::string dumpText(const std::string& text) {
    // Quoting escapes line breaks, so an entry stays on one line, and invalid UTF-8 is replaced
    // instead of throwing.
    return fnd::Json(text).dump(-1, ' ', false, fnd::Json::error_handler_t::replace);
}

// The visible text layers among the sublayers of `layer` (nested ones too), each with its
// frame in the coordinates of `layer`'s bounds.
void collectTextLayers(const ui::Layer& layer, gfx::Point offset,
                       std::vector<std::pair<const ui::TextLayer*, gfx::Rect>>& found) {
    for (const auto& sub : layer.sublayers()) {
        // Skips the nested layers too, as they can't show without this one.
        if (sub->isHidden() || sub->opacity() <= 0.01) continue;
        const gfx::Rect frame = sub->frame().offsetBy(offset.x, offset.y);
        if (const auto* text = dynamic_cast<const ui::TextLayer*>(sub.get())) found.emplace_back(text, frame);
        const gfx::Rect bounds = sub->bounds();
        // Nested frames are relative to this layer's bounds, so a scrolled bounds origin is
        // subtracted: with frame x 10 and bounds x 5, a nested layer at x 8 lands at 13.
        collectTextLayers(*sub, {frame.origin.x - bounds.origin.x, frame.origin.y - bounds.origin.y}, found);
    }
}

// The text layers of `view` that meet the window, with their frames in window points.
std::vector<std::pair<const ui::TextLayer*, gfx::Rect>> textLayersInWindow(const ui::View& view, gfx::Size window) {
    std::vector<std::pair<const ui::TextLayer*, gfx::Rect>> found;
    // The view's own layer is only the starting point and is not reported itself.
    collectTextLayers(*view.layer(), {0, 0}, found);
    std::vector<std::pair<const ui::TextLayer*, gfx::Rect>> shown;
    for (const auto& [text, frameInView] : found) {
        const gfx::Rect frame = view.convertRectToView(frameInView, nullptr);
        if (meetsArea(frame, gfx::Rect{0, 0, window.width, window.height})) shown.emplace_back(text, frame);
    }
    return shown;
}

// Lines for the text layers of `view` that meet the window, one level below the view's line.
void dumpTextLayers(const ui::View& view, gfx::Size window, int depth, std::string& out) {
    for (const auto& [text, frame] : textLayersInWindow(view, window)) {
        out.append(static_cast<std::size_t>(depth + 1) * 2, ' ');
        out += "TextLayer " + dumpFrame(frame);
        out += ' ';
        out += dumpText(text->string());
        out += '\n';
    }
}

// The text a web view draws, each run with its frame in window points, cut to `area`.
std::vector<std::pair<std::string, gfx::Rect>> webTextIn(const ui::View& view, const gfx::Rect& area) {
    std::vector<std::pair<std::string, gfx::Rect>> shown;
    const auto* web = dynamic_cast<const ui::WebView*>(&view);
    if (!web) return shown;
    // The area selects the runs, but each keeps its full frame; findVisibleWebText does the
    // cutting.
    const gfx::Rect viewArea = intersection(area, frameInWindow(view));
    for (const auto& run : web->visibleTextRuns()) {
        const gfx::Rect frame = view.convertRectToView(run.frame, nullptr);
        if (meetsArea(frame, viewArea)) shown.emplace_back(run.text, frame);
    }
    return shown;
}

// Lines for the text a web view shows, one level below the view's line.
void dumpWebText(const ui::View& view, const gfx::Rect& area, int depth, std::string& out) {
    for (const auto& [text, frame] : webTextIn(view, area)) {
        out.append(static_cast<std::size_t>(depth + 1) * 2, ' ');
        out += "WebText " + dumpFrame(frame) + ' ' + dumpText(text) + '\n';
    }
}

}  // namespace

std::string dumpNumber(double value) {
    // Rounds to tenths and prints whole values without a decimal: 12.04 gives "12", 12.26 gives
    // "12.3".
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

// Starts from bounds, not frame, because the conversion expects the view's own coordinates.
gfx::Rect frameInWindow(const ui::View& view) { return view.convertRectToView(view.bounds(), nullptr); }

// The first matching type decides, and a label's attributed text wins over its plain text. No
// value means the type has no text to offer; an empty string is still a text, and the dump prints
// it as a pair of quotes.
std::optional<std::string> shownText(const ui::View& view) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
        if (label->attributedText()) return label->attributedText()->string();
        return label->text();
    }
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) return button->currentTitle();
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) return field->text();
    if (const auto* textView = dynamic_cast<const ui::TextView*>(&view)) return textView->text();
    if (const auto* searchBar = dynamic_cast<const ui::SearchBar*>(&view)) return searchBar->text();
    // Rich text (comment texts) as it reads, without its markup.
    if (const auto* markup = dynamic_cast<const ui::MarkupLabel*>(&view)) return markup->plainText();
    return std::nullopt;
}

// Each view's line is followed by its text layers and web runs one level deeper, then by its
// visible subviews at that same level. Null roots are skipped, and the visitor never stops the
// walk.
std::string dumpVisibleViews(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize) {
    std::string out;
    for (const auto& root : roots) {
        if (!root) continue;
        walkVisibleViews(root, windowSize, [&out, windowSize](const auto& view, const gfx::Rect& frame, int depth,
                                                              const gfx::Rect& area) {
            out.append(static_cast<std::size_t>(depth) * 2, ' ');
            out += view->className() + " " + dumpFrame(frame);
            if (const auto text = shownText(*view)) {
                out += ' ';
                out += dumpText(*text);
            }
            out += "\n";
            dumpTextLayers(*view, windowSize, depth, out);
            dumpWebText(*view, area, depth, out);
            return true;
        });
    }
    return out;
}

// Parents are tested before their subviews and roots in the given order, so the first exact match
// wins.
std::shared_ptr<ui::View> findVisibleViewWithText(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                  gfx::Size windowSize, const std::string& text) {
    std::shared_ptr<ui::View> found;
    for (const auto& root : roots) {
        if (!root || found) continue;
        walkVisibleViews(root, windowSize, [&](const auto& view, const gfx::Rect&, int, const gfx::Rect&) {
            const auto shown = shownText(*view);
            if (shown && *shown == text) found = view;
            return !found;
        });
    }
    return found;
}

bool visibleTextLayerShows(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                           const std::string& text) {
    bool found = false;
    for (const auto& root : roots) {
        if (!root || found) continue;
        walkVisibleViews(root, windowSize, [&](const auto& view, const gfx::Rect&, int, const gfx::Rect&) {
            // Once set, found stays set through the remaining layers of this view; the walk stops
            // right after.
            for (const auto& [layer, frame] : textLayersInWindow(*view, windowSize)) found = found || layer->string() == text;
            return !found;
        });
    }
    return found;
}

std::optional<gfx::Rect> findVisibleWebText(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                                            const std::string& text) {
    std::optional<gfx::Rect> found;
    for (const auto& root : roots) {
        if (!root || found) continue;
        walkVisibleViews(root, windowSize, [&](const auto& view, const gfx::Rect&, int, const gfx::Rect& area) {
            for (const auto& [shown, frame] : webTextIn(*view, area)) {
                // Returns only the part that shows: a run at y 540, 40 high, in an area ending at
                // 568 is cut to a height of 28. A point inside the result is therefore within the
                // visible area.
                if (!found && shown == text) found = intersection(frame, intersection(area, frameInWindow(*view)));
            }
            return !found;
        });
    }
    return found;
}
