/*
 * Reads and moves views by edge, size or centre, and measures label texts. The edge and size
 * setters go through changeFrame, which rewrites the whole frame, while the centre setters use the
 * view's own centre. Nothing is cached, so each call sees the view as it is at that moment.
 */
#include "core/ViewGeometry.h"

#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/View.h"

namespace {

// Applies the change to a copy of the frame and sets it back in one call, so the fields the change
// leaves alone keep their values.
template <class Change>
void changeFrame(ui::View& view, Change change) {
    gfx::Rect frame = view.frame();
    change(frame);
    view.setFrame(frame);
}

gfx::Size measure(const ui::Label& label, double maxWidth) {
    // Answers (0, 0) without asking the measurer.
    if (label.text().empty()) return {};
    return gfx::TextMeasurer::current()->measure(label.text(), label.font(), maxWidth).size;
}

}  // namespace

double left(const ui::View& view) { return view.frame().x(); }
void setLeft(ui::View& view, double value) {
    changeFrame(view, [&](gfx::Rect& f) { f.origin.x = value; });
}

double top(const ui::View& view) { return view.frame().y(); }
void setTop(ui::View& view, double value) {
    changeFrame(view, [&](gfx::Rect& f) { f.origin.y = value; });
}

double right(const ui::View& view) { return view.frame().x() + view.frame().width(); }
void setRight(ui::View& view, double value) {
    // Moves the view and keeps its width: with x 10 and width 100, a right edge of 200 gives x
    // 100. Set the width first when both change, because setWidth holds the left edge and so
    // shifts the right one.
    changeFrame(view, [&](gfx::Rect& f) { f.origin.x = value - f.size.width; });
}

double bottom(const ui::View& view) { return view.frame().y() + view.frame().height(); }
void setBottom(ui::View& view, double value) {
    // Works as setRight does, from the current height: height 40 and bottom 100 give y 60.
    changeFrame(view, [&](gfx::Rect& f) { f.origin.y = value - f.size.height; });
}

double width(const ui::View& view) { return view.frame().width(); }
void setWidth(ui::View& view, double value) {
    changeFrame(view, [&](gfx::Rect& f) { f.size.width = value; });
}

double height(const ui::View& view) { return view.frame().height(); }
void setHeight(ui::View& view, double value) {
    changeFrame(view, [&](gfx::Rect& f) { f.size.height = value; });
}

double centerX(const ui::View& view) { return view.center().x; }
void setCenterX(ui::View& view, double value) { view.setCenter({value, view.center().y}); }

double centerY(const ui::View& view) { return view.center().y; }
void setCenterY(ui::View& view, double value) { view.setCenter({view.center().x, value}); }

gfx::Point origin(const ui::View& view) { return view.frame().origin; }
void setOrigin(ui::View& view, gfx::Point value) {
    changeFrame(view, [&](gfx::Rect& f) { f.origin = value; });
}

gfx::Size size(const ui::View& view) { return view.frame().size; }
void setSize(ui::View& view, gfx::Size value) {
    changeFrame(view, [&](gfx::Rect& f) { f.size = value; });
}

gfx::Rect realBounds(const ui::Screen& screen) {
    gfx::Rect bounds = screen.bounds();
    const auto orientation = ui::Application::sharedApplication().statusBarOrientation();
    // Swaps only when the bounds are still upright: 375 x 667 in landscape becomes 667 x 375,
    // while bounds already reported as 667 x 375 pass unchanged.
    if (ui::isLandscape(orientation) && bounds.width() < bounds.height()) {
        std::swap(bounds.size.width, bounds.size.height);
    }
    return bounds;
}

// Uses the frame's current width as the limit, so the label needs its width before this is called.
gfx::Size sizeOfLabel(const ui::Label& label) { return measure(label, label.frame().width()); }

gfx::Size sizeOfLabelWid(const ui::Label& label) { return measure(label, gfx::TextMeasurer::kUnlimited); }
