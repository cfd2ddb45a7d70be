#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <optional>
#include <variant>

namespace ui {

// A value an animation moves between: a number, a point, a size, a rectangle, a colour or a
// transform. Empty (monostate) means "not given".
using AnimationValue =
    std::variant<std::monostate, double, gfx::Point, gfx::Size, gfx::Rect, gfx::Color, gfx::AffineTransform>;

bool hasValue(const AnimationValue& value);
// a + (b - a) * t for values of the same kind (transforms by their scale, rotation and
// translation); `b` when the kinds differ or either is empty.
AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double t);
// a + b for values of the same kind (cumulative and by-value animations); `a` otherwise.
AnimationValue add(const AnimationValue& a, const AnimationValue& b);
// a - b for values of the same kind; empty otherwise.
AnimationValue subtract(const AnimationValue& a, const AnimationValue& b);
// The number in a value (nullopt for other kinds).
std::optional<double> numberOf(const AnimationValue& value);

// A transform taken apart as scale, then rotation, then translation.
struct TransformParts {
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double translateX = 0;
    double translateY = 0;

    static TransformParts of(const gfx::AffineTransform& t);
    gfx::AffineTransform compose() const;
};

}  // namespace ui
