#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class View;
}  // namespace ui

// The visible view tree as text, for script runs and tests. Roots are windows, front last;
// every window spans `windowSize` points from the origin.
//
// One line per visible view, depth first, indented two spaces per visible ancestor: the class
// name, the frame in window points "x,y,w,h" (at most one decimal), for a view that shows
// text a space and the text as a JSON string, and for an image view showing a picture of the
// resources " image " and the picture's name as a JSON string. Below a view's line, one level deeper, a line
// "TextLayer x,y,w,h \"text\"" for each visible text layer among its layer's sublayers (nested
// ones too) that meets the window and the bounds of every clipping ancestor (and of the view
// itself when it clips), for a web view a line "WebText x,y,w,h \"text\"" for each line of
// page text it shows (only what its scroll view and clipping ancestors show), and for a segmented
// control a line "Segment x,y,w,h \"title\"" for each segment with a title. A view is visible
// when it and all its ancestors are not hidden and have alpha above 0.01, and its frame meets the
// window and the bounds of every ancestor that clips its subviews.
std::string dumpVisibleViews(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize);

// The first visible view, in dump order, whose text equals `text` exactly.
std::shared_ptr<ui::View> findVisibleViewWithText(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                  gfx::Size windowSize, const std::string& text);

// Of the visible views whose text equals `text` exactly, the one highest on screen (the leftmost
// of those at one height).
std::shared_ptr<ui::View> findTopmostVisibleViewWithText(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                         gfx::Size windowSize, const std::string& text);

// The first visible view, in dump order, whose own line of the dump, without its indentation,
// starts with `start` ("UIButton 15,79", "QVGuideView ").
std::shared_ptr<ui::View> findVisibleViewWithLine(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                  gfx::Size windowSize, const std::string& start);

// The first visible image view, in dump order, showing the named picture of the resources.
std::shared_ptr<ui::View> findVisibleViewWithPicture(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                     gfx::Size windowSize, const std::string& name);

// The first visible image view showing the named picture inside the first visible view, in dump
// order, that shows exactly `holderText` and holds one: the play mark of a row with that title.
std::shared_ptr<ui::View> findVisibleViewWithPictureIn(const std::vector<std::shared_ptr<ui::View>>& roots,
                                                       gfx::Size windowSize, const std::string& name,
                                                       const std::string& holderText);

// How many visible views, among those the dump lists, show exactly `text`.
std::size_t countVisibleViewsWithText(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                                      const std::string& text);

// Whether a text layer that the dump lists shows exactly `text`.
bool visibleTextLayerShows(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                           const std::string& text);

// Whether a visible movie player's view is in the state `text` names: "Movie playing", "Movie
// paused", "Movie stalled", "Movie ended", "Movie error" (the first word of its dump line).
bool visibleMovieShows(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                       const std::string& text);

// The frame in window points of the first text drawn by a visible view itself equal to `text`:
// a web view's page text (the part of it shown) or a segmented control's segment title.
std::optional<gfx::Rect> findVisibleDrawnText(const std::vector<std::shared_ptr<ui::View>>& roots, gfx::Size windowSize,
                                              const std::string& text);

// The text a view shows: labels, buttons, text inputs and search bars; none for other views.
std::optional<std::string> shownText(const ui::View& view);

// The name of the resource picture an image view shows; none for other views and pictures.
std::optional<std::string> shownPictureName(const ui::View& view);

// The view's frame in its window's points.
gfx::Rect frameInWindow(const ui::View& view);

// The part of the view's frame, in window points, that its clipping holders and the window leave
// in sight (the whole frame when none is): where a finger touching the view lands.
gfx::Rect visiblePartInWindow(const ui::View& view, gfx::Size windowSize);

// "12", "12.5", "-3" (rounded to one decimal, no trailing ".0").
std::string dumpNumber(double value);
