#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>

namespace ui {
class Label;
class Screen;
class TableView;
class View;
}  // namespace ui

// Frame accessors by edge and centre (points, in the superview's coordinates). Each setter
// changes only the named quantity and keeps the rest of the frame (or of the centre).
double left(const ui::View& view);
void setLeft(ui::View& view, double value);
double top(const ui::View& view);
void setTop(ui::View& view, double value);
double right(const ui::View& view);
void setRight(ui::View& view, double value);
double bottom(const ui::View& view);
void setBottom(ui::View& view, double value);
double width(const ui::View& view);
void setWidth(ui::View& view, double value);
double height(const ui::View& view);
void setHeight(ui::View& view, double value);
double centerX(const ui::View& view);
void setCenterX(ui::View& view, double value);
double centerY(const ui::View& view);
void setCenterY(ui::View& view, double value);
gfx::Point origin(const ui::View& view);
void setOrigin(ui::View& view, gfx::Point value);
gfx::Size size(const ui::View& view);
void setSize(ui::View& view, gfx::Size value);

// The screen's bounds, wide whenever the status bar is in a landscape orientation.
gfx::Rect realBounds(const ui::Screen& screen);

// The size the label's text needs in its font: within its frame width and any height, and
// within any width, breaking lines at words. An empty text needs (0, 0).
gfx::Size sizeOfLabel(const ui::Label& label);
gfx::Size sizeOfLabelWid(const ui::Label& label);
