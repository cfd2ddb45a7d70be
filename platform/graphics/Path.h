#pragma once

#include "platform/graphics/Geometry.h"

#include <vector>

namespace gfx {

// A drawing path in points, built like the platform's paths and replayed by DrawingContext.
class Path {
public:
    enum class Op { MoveTo, LineTo, CurveTo, Arc, Close };
    struct Element {
        Op op = Op::MoveTo;
        Point p0;  // MoveTo/LineTo: the point; CurveTo: first control point; Arc: centre
        Point p1;  // CurveTo: second control point
        Point p2;  // CurveTo: end point
        double radius = 0;      // Arc
        double startAngle = 0;  // Arc, radians
        double endAngle = 0;    // Arc, radians
        bool clockwise = false; // Arc: see addArc
        bool operator==(const Element&) const = default;
    };

    static Path rect(const Rect& r);
    static Path roundedRect(const Rect& r, double radius);
    static Path ellipse(const Rect& r);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point control1, Point control2, Point end);
    void quadCurveTo(Point control, Point end);
    // An arc around `center`. `clockwise` keeps the platform drawing library's meaning: with y
    // pointing down (as here) a set flag runs through decreasing angles, which is
    // counter-clockwise on screen; a clear flag runs clockwise on screen. A line joins the
    // current point to the arc's start.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& r);
    void addRoundedRect(const Rect& r, double radius);
    void addEllipse(const Rect& r);
    void addPath(const Path& other);
    void close();

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    // A box holding the path: its points, curve control points and the full circles of arcs.
    Rect bounds() const;

private:
    std::vector<Element> elements_;
};

}  // namespace gfx
