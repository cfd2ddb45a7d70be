/*
 * Describes what is on the screen as text and finds views by that text. One depth-first walk
 * serves both: it passes over hidden branches, narrows the showing area at each clipping view and
 * hands each view that meets the area to a callback, which can stop it. The dump writes lines from
 * that callback, while the searches compare a view's text, picture name, dump line or drawn text
 * with what is wanted. Frames are in window points, and null roots are skipped.
 */
#include "program/ViewDump.h"

#include "platform/foundation/Json.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/services/MovieView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/controls/SegmentedControl.h"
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

// Looks at the view's own state only. A hidden ancestor counts because the walk does not go below
// it.
bool showsOnItsOwn(const ui::View& view) { return !view.isHidden() && view.alpha() > 0.01; }

// Whether `frame` meets `area`; a frame without width or height meets it when it touches it.
bool meetsArea(const gfx::Rect& frame, const gfx::Rect& area) {
    const double right = frame.origin.x + frame.size.width;
    const double bottom = frame.origin.y + frame.size.height;
    const double areaRight = area.origin.x + area.size.width;
    const double areaBottom = area.origin.y + area.size.height;
    // Edges that only touch do not count for a frame with an extent: with an area ending at y 100,
    // a frame of height 20 at y 100 misses it, but one of height 0 at y 100 meets it.
    if (frame.size.width > 0 && frame.size.height > 0) {
        return frame.origin.x < areaRight && right > area.origin.x && frame.origin.y < areaBottom &&
               bottom > area.origin.y;
    }
    return frame.origin.x <= areaRight && right >= area.origin.x && frame.origin.y <= areaBottom &&
           bottom >= area.origin.y;
}

// Rectangles that do not overlap give a size of 0, never a negative one: x ranges 0 to 10 and 20
// to 30 give left 20, right 10 and so width 0. Callers test the size to tell whether anything is
// left.
gfx::Rect intersection(const gfx::Rect& a, const gfx::Rect& b) {
    const double left = std::max(a.origin.x, b.origin.x);
    const double top = std::max(a.origin.y, b.origin.y);
    const double right = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double bottom = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

// A visible view with its frame in window points, the part of the window its own layer's
// content may show in (`area`, narrowed by the view itself when it clips) and its depth among
// visible views.
struct VisibleView {
    // A reference, good only during the visit; a callback that wants to keep the view copies the
    // shared pointer.
    const std::shared_ptr<ui::View>& view;
    gfx::Rect frame;
    gfx::Rect contentArea;
    int depth;
};

using VisibleViewVisitor = std::function<bool(const VisibleView&)>;

// Walks the visible views depth first; `visit` gets each and returns false to stop. `area` is
// the part of the window the view may show in: the window, narrowed by every ancestor that
// clips its subviews to its bounds.
bool walkVisibleViews(const std::shared_ptr<ui::View>& view, const gfx::Rect& area, int depth,
                      const VisibleViewVisitor& visit) {
    // Returning true skips this branch only; false would end the whole walk.
    if (!showsOnItsOwn(*view)) return true;
    const gfx::Rect frame = frameInWindow(*view);
    const gfx::Rect childArea = view->clipsToBounds() ? intersection(area, frame) : area;
    // A view outside the area is not visited and adds no level, so its visible subviews take the
    // depth it would have had.
    int childDepth = depth;
    if (meetsArea(frame, area)) {
        if (!visit(VisibleView{view, frame, childArea, depth})) return false;
        childDepth = depth + 1;
    }
    // An empty area must end the branch here, because meetsArea can still accept it: a frame from
    // x 0 to 20 passes the test against an area of width 0 at x 10. Views that do not clip are
    // still entered, as their subviews may reach into the area.
    if (view->clipsToBounds() && (childArea.size.width <= 0 || childArea.size.height <= 0)) return true;
    const auto subviews = view->subviews();
    for (const auto& subview : subviews) {
        // A stop asked for deep in the tree is passed up through each level, so no later sibling
        // is visited.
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

// Quoting as JSON escapes line breaks and quotes, so a text stays on its own dump line. Other
// scripts are written as they are, and bytes that are not UTF-8 are replaced instead of raising an
// exception.
std::string dumpText(const std::string& text) {
    return fnd::Json(text).dump(-1, ' ', false, fnd::Json::error_handler_t::replace);
}

// The visible text layers among the sublayers of `layer` (nested ones too), each with its
// frame in the coordinates of `layer`'s bounds.
void collectTextLayers(const ui::Layer& layer, gfx::Point offset,
                       std::vector<std::pair<const ui::TextLayer*, gfx::Rect>>& found) {
    for (const auto& sub : layer.sublayers()) {
        // Skipping a layer skips its sublayers too.
        if (sub->isHidden() || sub->opacity() <= 0.01) continue;
        const gfx::Rect frame = sub->frame().offsetBy(offset.x, offset.y);
        if (const auto* text = dynamic_cast<const ui::TextLayer*>(sub.get())) found.emplace_back(text, frame);
        const gfx::Rect bounds = sub->bounds();
        // Moves the offset to the origin of the sublayer's content. With its frame at 10,20 and
        // its bounds starting at 0,5 the offset is 10,15, so a nested layer at 0,5 lands at 10,20.
        collectTextLayers(*sub, {frame.origin.x - bounds.origin.x, frame.origin.y - bounds.origin.y}, found);
    }
}

// The text layers of a visible view that meet the area its content shows in, with their frames
// in window points.
std::vector<std::pair<const ui::TextLayer*, gfx::Rect>> shownTextLayers(const VisibleView& visible) {
    std::vector<std::pair<const ui::TextLayer*, gfx::Rect>> found;
    collectTextLayers(*visible.view->layer(), {0, 0}, found);
    std::vector<std::pair<const ui::TextLayer*, gfx::Rect>> shown;
    for (const auto& [text, frameInView] : found) {
        // The collected frames are relative to the view's bounds and must be converted before they
        // can be compared with the area, which is in window points.
        const gfx::Rect frame = visible.view->convertRectToView(frameInView, nullptr);
        if (meetsArea(frame, visible.contentArea)) shown.emplace_back(text, frame);
    }
    return shown;
}

// Lines for the shown text layers of a visible view, one level below the view's line.
void dumpTextLayers(const VisibleView& visible, std::string& out) {
    for (const auto& [text, frame] : shownTextLayers(visible)) {
        out.append(static_cast<std::size_t>(visible.depth + 1) * 2, ' ');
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
    // Narrowed to the view's own frame even if the view does not clip. Runs outside are dropped,
    // but those that meet the area keep their whole frame.
    const gfx::Rect viewArea = intersection(area, frameInWindow(view));
    for (const auto& run : web->visibleTextRuns()) {
        const gfx::Rect frame = view.convertRectToView(run.frame, nullptr);
        if (meetsArea(frame, viewArea)) shown.emplace_back(run.text, frame);
    }
    return shown;
}

// The titles a segmented control draws, each with its segment's frame in window points, cut to
// `area`.
std::vector<std::pair<std::string, gfx::Rect>> segmentTitlesIn(const ui::View& view, const gfx::Rect& area) {
    std::vector<std::pair<std::string, gfx::Rect>> shown;
    const auto* control = dynamic_cast<const ui::SegmentedControl*>(&view);
    if (!control) return shown;
    const gfx::Rect viewArea = intersection(area, frameInWindow(view));
    const auto rects = control->segmentRects();
    for (long index = 0; index < static_cast<long>(rects.size()); ++index) {
        const auto title = control->titleForSegmentAtIndex(index);
        const gfx::Rect frame = view.convertRectToView(rects[static_cast<std::size_t>(index)], nullptr);
        // Segments without a title, or with an empty one, give no entry.
        if (title && !title->empty() && meetsArea(frame, viewArea)) shown.emplace_back(*title, frame);
    }
    return shown;
}

// The text a view draws itself rather than through views: a web view's page text, a segmented
// control's titles.
std::vector<std::pair<std::string, gfx::Rect>> drawnTextIn(const ui::View& view, const gfx::Rect& area) {
    // Page text comes before segment titles. Each helper returns nothing for other kinds of view,
    // so this can be called with any view.
    auto shown = webTextIn(view, area);
    auto titles = segmentTitlesIn(view, area);
    shown.insert(shown.end(), titles.begin(), titles.end());
    return shown;
}

// Lines for the text a web view shows and a segmented control's titles, one level below the
// view's line.
void dumpDrawnText(const ui::View& view, const gfx::Rect& area, int depth, std::string& out) {
    for (const auto& [text, frame] : webTextIn(view, area)) {
        out.append(static_cast<std::size_t>(depth + 1) * 2, ' ');
        out += "WebText " + dumpFrame(frame) + ' ' + dumpText(text) + '\n';
    }
    for (const auto& [text, frame] : segmentTitlesIn(view, area)) {
        out.append(static_cast<std::size_t>(depth + 1) * 2, ' ');
        out += "Segment " + dumpFrame(frame) + ' ' + dumpText(text) + '\n';
    }
}

// The view's own line of the dump, without its indentation.
std::string viewLine(const VisibleView& visible) {
    std::string line = visible.view->className() + " " + dumpFrame(visible.frame);
    if (const auto text = shownText(*visible.view)) {
        line += ' ';
        line += dumpText(*text);
    }
    if (const auto picture = shownPictureName(*visible.view)) line += " image " + dumpText(*picture);
    return line;
}

// The first visible view, in dump order, that `matches`.
std::shared_ptr<ui::View> firstVisibleView(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                                           const std::function<bool(const VisibleView&)>& matches) {
    std::shared_ptr<ui::View> found;
    for (const auto& root : roots) {
        // Once a view is found the remaining roots are passed over, so an earlier root wins over a
        // later one.
        if (!root || found) continue;
        walkVisibleViews(root, windowSize, [&](const VisibleView& visible) {
            if (matches(visible)) found = visible.view;
            return !found;
        });
    }
    return found;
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

// Cuts the frame to the window and to each clipping ancestor: a frame 100 high at y 600 in a
// window 667 high keeps 67. When nothing is left the whole frame is returned, so an empty result
// does not mean that the view is out of sight.
gfx::Rect visiblePartInWindow(const ui::View& view, gfx::Size windowSize) {
    const gfx::Rect frame = frameInWindow(view);
    gfx::Rect part = intersection(frame, {0, 0, windowSize.width, windowSize.height});
    for (auto holder = view.superview(); holder; holder = holder->superview()) {
        if (holder->clipsToBounds()) part = intersection(part, frameInWindow(*holder));
    }
    return part.size.width > 0 && part.size.height > 0 ? part : frame;
}

std::optional<std::string> shownText(const ui::View& view) {
    if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
        // A label's attributed text takes precedence over its plain text.
        if (label->attributedText()) return label->attributedText()->string();
        return label->text();
    }
    if (const auto* button = dynamic_cast<const ui::Button*>(&view)) return button->currentTitle();
    if (const auto* field = dynamic_cast<const ui::TextField*>(&view)) return field->text();
    if (const auto* textView = dynamic_cast<const ui::TextView*>(&view)) return textView->text();
    if (const auto* searchBar = dynamic_cast<const ui::SearchBar*>(&view)) return searchBar->text();
    // Rich text (comment texts) as it reads, without its markup.
    if (const auto* markup = dynamic_cast<const ui::MarkupLabel*>(&view)) return markup->plainText();
    // No text at all, which differs from an empty one: a search for "" does not match such a view.
    return std::nullopt;
}

// Only image views are asked; a button is not searched for a picture of its own.
std::optional<std::string> shownPictureName(const ui::View& view) {
    const auto* imageView = dynamic_cast<const ui::ImageView*>(&view);
    if (!imageView) return std::nullopt;
    return gfx::ImageLibrary::shared().nameOfImage(imageView->image());
}

std::string dumpVisibleViews(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize) {
    std::string out;
    for (const auto& root : roots) {
        if (!root) continue;
        // The callback runs before the walk goes down, so a view's text layers, drawn text and
        // movie state come between its own line and those of its subviews. These extra lines are
        // indented one level deeper, at two spaces a level.
        walkVisibleViews(root, windowSize, [&out](const VisibleView& visible) {
            out.append(static_cast<std::size_t>(visible.depth) * 2, ' ');
            out += viewLine(visible);
            out += "\n";
            dumpTextLayers(visible, out);
            dumpDrawnText(*visible.view, visible.contentArea, visible.depth, out);
            // A movie's state, so that scripts can follow playback.
            if (const auto* movie = dynamic_cast<const svc::MovieView*>(visible.view.get())) {
                out.append(static_cast<std::size_t>(visible.depth + 1) * 2, ' ');
                out += "Movie " + dumpText(movie->stateText()) + "\n";
            }
            return true;
        });
    }
    return out;
}

std::shared_ptr<ui::View> findVisibleViewWithText(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                  gfx::Size windowSize, const std::string& text) {
    // The match is exact and case-sensitive; a view that merely contains the text is passed over.
    return firstVisibleView(roots, windowSize, [&text](const VisibleView& visible) {
        const auto shown = shownText(*visible.view);
        return shown && *shown == text;
    });
}

std::shared_ptr<ui::View> findTopmostVisibleViewWithText(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                         gfx::Size windowSize, const std::string& text) {
    std::shared_ptr<ui::View> found;
    gfx::Rect foundFrame;
    for (const auto& root : roots) {
        if (!root) continue;
        // The walk never stops early, since a match that comes later in the tree can lie higher on
        // the screen.
        walkVisibleViews(root, windowSize, [&](const VisibleView& visible) {
            const auto shown = shownText(*visible.view);
            if (!shown || *shown != text) return true;
            // The smaller y wins, then the smaller x: of matches at y 300 and y 80 the one at 80
            // is kept. With equal origins the first in dump order stays.
            const bool higher = !found || visible.frame.origin.y < foundFrame.origin.y ||
                                (visible.frame.origin.y == foundFrame.origin.y && visible.frame.origin.x < foundFrame.origin.x);
            if (higher) {
                found = visible.view;
                foundFrame = visible.frame;
            }
            return true;
        });
    }
    return found;
}

std::shared_ptr<ui::View> findVisibleViewWithLine(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                  gfx::Size windowSize, const std::string& start) {
    return firstVisibleView(roots, windowSize, [&start](const VisibleView& visible) {
        // Only the beginning has to agree, so a class name with part of a frame is enough. A line
        // shorter than `start` does not match, while an empty `start` matches the first visible
        // view.
        return viewLine(visible).compare(0, start.size(), start) == 0;
    });
}

std::shared_ptr<ui::View> findVisibleViewWithPicture(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                     gfx::Size windowSize, const std::string& name) {
    return firstVisibleView(roots, windowSize, [&name](const VisibleView& visible) {
        const auto picture = shownPictureName(*visible.view);
        return picture && *picture == name;
    });
}

std::shared_ptr<ui::View> findVisibleViewWithPictureIn(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                       gfx::Size windowSize, const std::string& name,
                                                       const std::string& holderText) {
    std::shared_ptr<ui::View> picture;
    // The search runs for its side effect: the callback sets `picture`, and the holder that is
    // returned is not used. A holder with the right text but no such picture gives false, so the
    // walk goes on to the next one with that text.
    firstVisibleView(roots, windowSize, [&](const VisibleView& visible) {
        const auto text = shownText(*visible.view);
        if (!text || *text != holderText) return false;
        // The walk starts at the holder, so the holder itself can be the picture found.
        picture = findVisibleViewWithPicture({visible.view}, windowSize, name);
        return picture != nullptr;
    });
    return picture;
}

std::size_t countVisibleViewsWithText(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                                      const std::string& text) {
    std::size_t found = 0;
    for (const auto& root : roots) {
        if (!root) continue;
        walkVisibleViews(root, windowSize, [&](const VisibleView& visible) {
            const auto shown = shownText(*visible.view);
            // The comparison adds 1 or 0. Each matching view counts, also when one lies inside
            // another with the same text.
            found += shown && *shown == text;
            return true;
        });
    }
    return found;
}

bool visibleTextLayerShows(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                           const std::string& text) {
    bool found = false;
    for (const auto& root : roots) {
        if (!root || found) continue;
        walkVisibleViews(root, windowSize, [&](const VisibleView& visible) {
            // Tests only layers that meet the view's content area; one scrolled out of a clipping
            // view does not count.
            for (const auto& [layer, frame] : shownTextLayers(visible)) found = found || layer->string() == text;
            return !found;
        });
    }
    return found;
}

bool visibleMovieShows(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                       const std::string& text) {
    bool found = false;
    for (const auto& root : roots) {
        if (!root || found) continue;
        walkVisibleViews(root, windowSize, [&](const VisibleView& visible) {
            if (const auto* movie = dynamic_cast<const svc::MovieView*>(visible.view.get())) {
                const std::string state = movie->stateText();
                // Only the first word of the state takes part: a state "a 1.5" is compared as
                // "Movie a". Without a blank, find gives npos and the whole state is used. The
                // text here has no JSON quotes, unlike the dump line.
                found = text == "Movie " + state.substr(0, state.find(' '));
            }
            return !found;
        });
    }
    return found;
}

std::optional<gfx::Rect> findVisibleDrawnText(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                                              const std::string& text) {
    std::optional<gfx::Rect> found;
    for (const auto& root : roots) {
        if (!root || found) continue;
        walkVisibleViews(root, windowSize, [&](const VisibleView& visible) {
            for (const auto& [shown, frame] : drawnTextIn(*visible.view, visible.contentArea)) {
                // The first match is kept, cut to what shows of it. The view's frame is needed in
                // the cut because the content area is narrowed by the view only when it clips.
                if (!found && shown == text) found = intersection(frame, intersection(visible.contentArea, visible.frame));
            }
            return !found;
        });
    }
    return found;
}
