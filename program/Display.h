#pragma once

#include "platform/graphics/Geometry.h"

#include <string>

namespace gfx {
class Image;
}  // namespace gfx

// What a display hands to the program: the mouse as one finger, the wheel, keyboard text
// and keys, and the window's own events. Points are window points.
class DisplayInput {
public:
    virtual ~DisplayInput() = default;
    virtual void pointerDown(gfx::Point point) = 0;
    virtual void pointerMove(gfx::Point point) = 0;
    virtual void pointerUp(gfx::Point point) = 0;
    // Scroll amounts in points (positive dy: the content moves down, as a finger dragging down).
    virtual void wheel(gfx::Point point, double dx, double dy) = 0;
    virtual void text(const std::string& utf8) = 0;
    // "return", "backspace" or "back".
    virtual void key(const std::string& name) = 0;
    virtual void minimized() = 0;
    virtual void restored() = 0;
    virtual void closeRequested() = 0;
};

// A place the program's frames are shown (the desktop window); the headless program has none.
class Display {
public:
    virtual ~Display() = default;
    // Hands the pending input to `input`.
    virtual void pollEvents(DisplayInput& input) = 0;
    // Shows a frame drawn at scale() pixels per point.
    virtual void present(const gfx::Image& frame) = 0;
    virtual double scale() const = 0;
};
