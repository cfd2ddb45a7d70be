/*
 * Blends, adds and subtracts animation values without the caller knowing which kind they hold. The
 * free functions settle empty operands first, then std::visit picks the visitor overload for the
 * two kinds held. Matching kinds are worked out component by component, except transforms, which
 * are blended through TransformParts and combined by concatenation. Mismatched kinds land in a
 * template overload: Lerp then gives the second value, while Combine gives an empty one.
 */
#include "platform/ui/animation/AnimationValue.h"

#include <cmath>

namespace ui {

namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

struct Lerp {
    double t;
    AnimationValue operator()(double a, double b) const { return lerp(a, b, t); }
    AnimationValue operator()(gfx::Point a, gfx::Point b) const {
        return gfx::Point{lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
    }
    AnimationValue operator()(gfx::Size a, gfx::Size b) const {
        return gfx::Size{lerp(a.width, b.width, t), lerp(a.height, b.height, t)};
    }
    AnimationValue operator()(const gfx::Rect& a, const gfx::Rect& b) const {
        return gfx::Rect{lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t), lerp(a.width(), b.width(), t),
                         lerp(a.height(), b.height(), t)};
    }
    AnimationValue operator()(const gfx::Color& a, const gfx::Color& b) const {
        return gfx::Color{lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
    }
    // Blending matrix entries directly would collapse the layer halfway between identity and a
    // half turn, where the entries average to zero. Blending the angle gives a quarter turn there
    // instead.
    AnimationValue operator()(const gfx::AffineTransform& a, const gfx::AffineTransform& b) const {
        const TransformParts pa = TransformParts::of(a), pb = TransformParts::of(b);
        TransformParts r;
        r.scaleX = lerp(pa.scaleX, pb.scaleX, t);
        r.scaleY = lerp(pa.scaleY, pb.scaleY, t);
        r.rotation = lerp(pa.rotation, pb.rotation, t);
        r.translateX = lerp(pa.translateX, pb.translateX, t);
        r.translateY = lerp(pa.translateY, pb.translateY, t);
        return r.compose();
    }
    // Overload resolution prefers the exact non-template overloads, so matching kinds do not get
    // here.
    template <class A, class B>
    AnimationValue operator()(const A&, const B& b) const {
        return b;
    }
};

struct Combine {
    double sign;  // +1 add, -1 subtract
    AnimationValue operator()(double a, double b) const { return a + sign * b; }
    AnimationValue operator()(gfx::Point a, gfx::Point b) const {
        return gfx::Point{a.x + sign * b.x, a.y + sign * b.y};
    }
    AnimationValue operator()(gfx::Size a, gfx::Size b) const {
        return gfx::Size{a.width + sign * b.width, a.height + sign * b.height};
    }
    AnimationValue operator()(const gfx::Rect& a, const gfx::Rect& b) const {
        return gfx::Rect{a.x() + sign * b.x(), a.y() + sign * b.y(), a.width() + sign * b.width(),
                         a.height() + sign * b.height()};
    }
    AnimationValue operator()(const gfx::Color& a, const gfx::Color& b) const {
        return gfx::Color{a.r + sign * b.r, a.g + sign * b.g, a.b + sign * b.b, a.a + sign * b.a};
    }
    // Adding puts b ahead of a; subtracting puts b's inverse there. Subtracting an invertible b
    // and then adding it back therefore gives a again.
    AnimationValue operator()(const gfx::AffineTransform& a, const gfx::AffineTransform& b) const {
        return sign > 0 ? b.concat(a) : b.inverted().concat(a);
    }
    template <class A, class B>
    AnimationValue operator()(const A&, const B&) const {
        return {};
    }
};

}  // namespace

bool hasValue(const AnimationValue& value) { return !std::holds_alternative<std::monostate>(value); }

AnimationValue interpolate(const AnimationValue& a, const AnimationValue& b, double t) {
    if (!hasValue(a)) return b;
    if (!hasValue(b)) return a;
    return std::visit(Lerp{t}, a, b);
}

AnimationValue add(const AnimationValue& a, const AnimationValue& b) {
    if (!hasValue(b)) return a;
    if (!hasValue(a)) return b;
    const AnimationValue sum = std::visit(Combine{1}, a, b);
    // Kinds that differ give an empty sum; keeping a means a mismatched delta leaves the value as
    // it was.
    return hasValue(sum) ? sum : a;
}

AnimationValue subtract(const AnimationValue& a, const AnimationValue& b) {
    if (!hasValue(a) || !hasValue(b)) return {};
    return std::visit(Combine{-1}, a, b);
}

std::optional<double> numberOf(const AnimationValue& value) {
    if (const double* n = std::get_if<double>(&value)) return *n;
    return std::nullopt;
}

// Shear has no field here, so a sheared matrix does not come back unchanged from compose.
TransformParts TransformParts::of(const gfx::AffineTransform& t) {
    TransformParts p;
    p.translateX = t.tx;
    p.translateY = t.ty;
    p.scaleX = std::hypot(t.a, t.b);
    // A zero first row has no direction, so the angle and scaleY are then taken from the second
    // row.
    p.rotation = p.scaleX > 0 ? std::atan2(t.b, t.a) : std::atan2(-t.c, t.d);
    // The determinant carries the sign, so a mirror shows up as a negative scaleY: a = -1, d = 1
    // gives scaleX 1, a rotation of pi and scaleY -1.
    p.scaleY = p.scaleX > 0 ? t.determinant() / p.scaleX : std::hypot(t.c, t.d);
    return p;
}

// The order must match what of() assumes: translating last leaves tx and ty untouched by the scale
// and rotation, so they can be read straight from the matrix.
gfx::AffineTransform TransformParts::compose() const {
    return gfx::AffineTransform::scale(scaleX, scaleY)
        .concat(gfx::AffineTransform::rotation(rotation))
        .concat(gfx::AffineTransform::translation(translateX, translateY));
}

}  // namespace ui
