#pragma once

#include <cstddef>
#include <memory>

namespace ui {

class View;

// How a view places its content (layer contents, an image view's picture) in its bounds.
enum class ContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// The six autoresizing flags, combined with |. Applied to a subview when its superview's
// bounds size changes (see platform/ui/README.md, "Autoresizing").
using AutoresizingMask = unsigned;
namespace Autoresizing {
inline constexpr AutoresizingMask None = 0;
inline constexpr AutoresizingMask FlexibleLeftMargin = 1u << 0;
inline constexpr AutoresizingMask FlexibleWidth = 1u << 1;
inline constexpr AutoresizingMask FlexibleRightMargin = 1u << 2;
inline constexpr AutoresizingMask FlexibleTopMargin = 1u << 3;
inline constexpr AutoresizingMask FlexibleHeight = 1u << 4;
inline constexpr AutoresizingMask FlexibleBottomMargin = 1u << 5;
}  // namespace Autoresizing

// A non-owning reference to a view for parameters that may be "none" (window or screen
// coordinates, no view): accepts nullptr, a raw pointer or any shared_ptr to a view type.
class ViewRef {
public:
    ViewRef(std::nullptr_t) {}
    ViewRef(const View* view) : view_(view) {}
    template <class T>
    ViewRef(const std::shared_ptr<T>& view) : view_(view.get()) {}

    const View* get() const { return view_; }
    explicit operator bool() const { return view_ != nullptr; }

private:
    const View* view_ = nullptr;
};

}  // namespace ui
