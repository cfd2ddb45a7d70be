/*
 * Maps key path texts to layer properties in both directions. Reading takes values straight from
 * the stored properties; writing goes through the public setters, so it has the same effects as
 * calling them. Paths below "transform." have no storage of their own: the matrix is split into
 * TransformParts, and a write changes a part and composes the matrix again, except for turns about
 * x and y, which scale it directly. A new path needs a line in both methods.
 */
#include "platform/ui/core/Layer.h"

#include <cmath>

namespace ui {

namespace {

// Gives null when the value holds another type, which lets the setter test the path and the type
// in one condition.
template <class T>
const T* as(const AnimationValue& v) {
    return std::get_if<T>(&v);
}

}  // namespace

AnimationValue Layer::valueForKeyPath(const std::string& path) const {
    const Properties& p = props_;
    if (path == "position") return p.position;
    if (path == "position.x") return p.position.x;
    if (path == "position.y") return p.position.y;
    if (path == "bounds") return p.bounds;
    if (path == "bounds.origin") return p.bounds.origin;
    if (path == "bounds.origin.x") return p.bounds.x();
    if (path == "bounds.origin.y") return p.bounds.y();
    if (path == "bounds.size") return p.bounds.size;
    if (path == "bounds.size.width") return p.bounds.width();
    if (path == "bounds.size.height") return p.bounds.height();
    if (path == "anchorPoint") return p.anchorPoint;
    if (path == "opacity") return p.opacity;
    if (path == "cornerRadius") return p.cornerRadius;
    if (path == "borderWidth") return p.borderWidth;
    if (path == "shadowOpacity") return p.shadowOpacity;
    if (path == "shadowRadius") return p.shadowRadius;
    if (path == "shadowOffset") return p.shadowOffset;
    // A missing colour reads as clear, so there is a colour to start from; writing that value back
    // stores clear, not none.
    if (path == "backgroundColor") return p.backgroundColor.value_or(gfx::Color::clear());
    if (path == "borderColor") return p.borderColor;
    if (path == "shadowColor") return p.shadowColor;
    if (path == "transform") return p.transform;
    // The plain paths have returned by now, so the matrix is split only for transform parts and
    // unknown paths.
    const TransformParts parts = TransformParts::of(p.transform);
    if (path == "transform.rotation" || path == "transform.rotation.z") return parts.rotation;
    // A flat matrix keeps no angle for these turns: the setter stores them as a scale, so they
    // read as 0 even after being set.
    if (path == "transform.rotation.x" || path == "transform.rotation.y") return 0.0;
    // The mean of both axes: scales of 2 and 4 read as 3.
    if (path == "transform.scale") return (parts.scaleX + parts.scaleY) / 2;
    if (path == "transform.scale.x") return parts.scaleX;
    if (path == "transform.scale.y") return parts.scaleY;
    // Translation travels as a Size, with x in the width and y in the height; the setter expects
    // the same type.
    if (path == "transform.translation") return gfx::Size{parts.translateX, parts.translateY};
    if (path == "transform.translation.x") return parts.translateX;
    if (path == "transform.translation.y") return parts.translateY;
    return {};
}

bool Layer::setValueForKeyPath(const std::string& path, const AnimationValue& value) {
    // At most one of these pointers is non-null, since a value holds one type at a time. A known
    // path with the wrong type therefore matches nothing and ends in false.
    const double* n = as<double>(value);
    const gfx::Point* pt = as<gfx::Point>(value);
    const gfx::Size* sz = as<gfx::Size>(value);
    const gfx::Rect* rc = as<gfx::Rect>(value);
    const gfx::Color* col = as<gfx::Color>(value);
    const gfx::AffineTransform* tr = as<gfx::AffineTransform>(value);
    // A reference to the live properties, so a path for one component passes the current values of
    // the others along unchanged.
    const Properties& p = props_;

    // The comma runs the setter, which returns nothing, and then yields true.
    if (path == "position" && pt) return setPosition(*pt), true;
    if (path == "position.x" && n) return setPosition({*n, p.position.y}), true;
    if (path == "position.y" && n) return setPosition({p.position.x, *n}), true;
    if (path == "bounds" && rc) return setBounds(*rc), true;
    if (path == "bounds.origin" && pt) return setBounds({*pt, p.bounds.size}), true;
    if (path == "bounds.origin.x" && n) return setBounds({*n, p.bounds.y(), p.bounds.width(), p.bounds.height()}), true;
    if (path == "bounds.origin.y" && n) return setBounds({p.bounds.x(), *n, p.bounds.width(), p.bounds.height()}), true;
    if (path == "bounds.size" && sz) return setBounds({p.bounds.origin, *sz}), true;
    if (path == "bounds.size.width" && n) return setBounds({p.bounds.x(), p.bounds.y(), *n, p.bounds.height()}), true;
    if (path == "bounds.size.height" && n) return setBounds({p.bounds.x(), p.bounds.y(), p.bounds.width(), *n}), true;
    if (path == "anchorPoint" && pt) return setAnchorPoint(*pt), true;
    if (path == "opacity" && n) return setOpacity(*n), true;
    if (path == "cornerRadius" && n) return setCornerRadius(*n), true;
    if (path == "borderWidth" && n) return setBorderWidth(*n), true;
    if (path == "shadowOpacity" && n) return setShadowOpacity(*n), true;
    if (path == "shadowRadius" && n) return setShadowRadius(*n), true;
    if (path == "shadowOffset" && sz) return setShadowOffset(*sz), true;
    if (path == "backgroundColor" && col) return setBackgroundColor(*col), true;
    if (path == "borderColor" && col) return setBorderColor(*col), true;
    if (path == "shadowColor" && col) return setShadowColor(*col), true;
    if (path == "transform" && tr) return setTransform(*tr), true;
    // Matches only at position 0, so this is a prefix test. A bare "transform" with a value that
    // is not a matrix also leaves here.
    if (path.rfind("transform.", 0) != 0) return false;

    TransformParts parts = TransformParts::of(p.transform);
    if (sz && path == "transform.translation") {
        parts.translateX = sz->width;
        parts.translateY = sz->height;
        return setTransform(parts.compose()), true;
    }
    // Each path left takes a single number.
    if (!n) return false;
    if (path == "transform.rotation" || path == "transform.rotation.z") {
        parts.rotation = *n;
    } else if (path == "transform.rotation.x") {
        // A turn about the horizontal axis, seen face on: the height folds by cos(angle).
        return setTransform(p.transform.scaled(1, std::cos(*n))), true;
    } else if (path == "transform.rotation.y") {
        // The same fold for the width: an angle of pi/3 has a cosine of 0.5 and halves it. The
        // factor is applied to the current matrix instead of replacing one of its parts.
        return setTransform(p.transform.scaled(std::cos(*n), 1)), true;
    } else if (path == "transform.scale") {
        // Writes both axes, so a former difference is lost: scales of 2 and 4 become 3 and 3 when
        // 3 is set.
        parts.scaleX = parts.scaleY = *n;
    } else if (path == "transform.scale.x") {
        parts.scaleX = *n;
    } else if (path == "transform.scale.y") {
        parts.scaleY = *n;
    } else if (path == "transform.translation.x") {
        parts.translateX = *n;
    } else if (path == "transform.translation.y") {
        parts.translateY = *n;
    } else {
        return false;
    }
    setTransform(parts.compose());
    return true;
}

}  // namespace ui
