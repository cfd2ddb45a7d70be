/*
 * Records drawing steps as a list of elements in call order, without drawing them. The shape
 * builders reduce rectangles, rounded rectangles and ellipses to the same basic steps, and append
 * to whatever the path already holds. The static makers fill a fresh path through those builders.
 * With y pointing down, the closed shapes run clockwise on screen for rectangles of positive size.
 */
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

// Control-point distance for a quarter circle drawn with one cubic curve.
constexpr double kKappa = 0.5522847498307936;

}  // namespace

Path Path::rect(const Rect& r) {
    Path p;
    p.addRect(r);
    return p;
}

Path Path::roundedRect(const Rect& r, double radius) {
    Path p;
    p.addRoundedRect(r, radius);
    return p;
}

Path Path::ellipse(const Rect& r) {
    Path p;
    p.addEllipse(r);
    return p;
}

void Path::moveTo(Point p) { elements_.push_back({Op::MoveTo, p}); }

void Path::lineTo(Point p) { elements_.push_back({Op::LineTo, p}); }

void Path::curveTo(Point control1, Point control2, Point end) {
    Element e{Op::CurveTo, control1};
    e.p1 = control2;
    e.p2 = end;
    elements_.push_back(e);
}

void Path::quadCurveTo(Point control, Point end) {
    // Raise the quadratic to a cubic from the current point.
    Point start = control;
    // Walks back to the newest element to find where the pen stands; an arc leaves it at its end
    // angle. In an empty path the control point itself serves as the start.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (it->op == Op::MoveTo || it->op == Op::LineTo) {
            start = it->p0;
            break;
        }
        if (it->op == Op::CurveTo) {
            start = it->p2;
            break;
        }
        if (it->op == Op::Arc) {
            start = {it->p0.x + it->radius * std::cos(it->endAngle), it->p0.y + it->radius * std::sin(it->endAngle)};
            break;
        }
        break;
    }
    // Each cubic control point lies two thirds of the way from an end to the quadratic's control
    // point: start (0,0), control (3,3), end (6,0) give (2,2) and (4,2).
    const Point c1{start.x + 2.0 / 3 * (control.x - start.x), start.y + 2.0 / 3 * (control.y - start.y)};
    const Point c2{end.x + 2.0 / 3 * (control.x - end.x), end.y + 2.0 / 3 * (control.y - end.y)};
    curveTo(c1, c2, end);
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    Element e{Op::Arc, center};
    // A negative radius becomes 0, which also keeps the corners that bounds() derives from it in
    // order.
    e.radius = std::max(0.0, radius);
    e.startAngle = startAngle;
    e.endAngle = endAngle;
    e.clockwise = clockwise;
    elements_.push_back(e);
}

void Path::addRect(const Rect& r) {
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

void Path::addRoundedRect(const Rect& r, double radius) {
    // Limited to half the shorter side, so that opposite corners cannot overlap: a 10 by 4
    // rectangle with radius 5 gets 2.
    const double rad = std::clamp(radius, 0.0, std::min(std::abs(r.width()), std::abs(r.height())) / 2);
    if (rad <= 0) {
        addRect(r);
        return;
    }
    constexpr double pi = std::numbers::pi;
    const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    moveTo({x0 + rad, y0});
    // Only the corners are added; the straight sides come from the line that joins the current
    // point to each arc's start. Angle -pi/2 is the top, so this arc runs from the top edge to the
    // right edge.
    addArc({x1 - rad, y0 + rad}, rad, -pi / 2, 0, false);
    addArc({x1 - rad, y1 - rad}, rad, 0, pi / 2, false);
    addArc({x0 + rad, y1 - rad}, rad, pi / 2, pi, false);
    addArc({x0 + rad, y0 + rad}, rad, pi, 3 * pi / 2, false);
    close();
}

void Path::addEllipse(const Rect& r) {
    const double cx = r.midX(), cy = r.midY(), rx = std::abs(r.width()) / 2, ry = std::abs(r.height()) / 2;
    // Offsets of the control points from the axis points: a radius of 100 gives about 55.2.
    const double ox = rx * kKappa, oy = ry * kKappa;
    // Four quarter curves, from the rightmost point through bottom, left and top back to the
    // start.
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + oy}, {cx + ox, cy + ry}, {cx, cy + ry});
    curveTo({cx - ox, cy + ry}, {cx - rx, cy + oy}, {cx - rx, cy});
    curveTo({cx - rx, cy - oy}, {cx - ox, cy - ry}, {cx, cy - ry});
    curveTo({cx + ox, cy - ry}, {cx + rx, cy - oy}, {cx + rx, cy});
    close();
}

void Path::addPath(const Path& other) { elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end()); }

void Path::close() { elements_.push_back({Op::Close}); }

Rect Path::bounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](Point p) {
        // The first point sets the box; starting from zeros would wrongly pull the origin into it.
        if (!any) {
            x0 = x1 = p.x, y0 = y1 = p.y, any = true;
            return;
        }
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    for (const auto& e : elements_) {
        switch (e.op) {
            case Op::MoveTo:
            case Op::LineTo: add(e.p0); break;
            // A curve stays within the hull of its end and control points, so the box holds it but
            // may be larger than the curve.
            case Op::CurveTo: add(e.p0), add(e.p1), add(e.p2); break;
            case Op::Arc:
                add({e.p0.x - e.radius, e.p0.y - e.radius});
                add({e.p0.x + e.radius, e.p0.y + e.radius});
                break;
            case Op::Close: break;
        }
    }
    // A path with no points, empty or holding only Close, gives a default Rect.
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

}  // namespace gfx
