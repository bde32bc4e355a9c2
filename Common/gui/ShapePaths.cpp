#include "Common/gui/ShapePaths.h"

#include "Common/KPGeometry.h"

#include <QPainter>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

double length(QPointF v) { return std::hypot(v.x(), v.y()); }

// How far a cubic quarter circle's handles reach, per unit of radius:
// 4/3 · tan(π/8).
constexpr double kQuarterCircleHandle = 0.5522847498307936;

// A move to the first point and lines through the others.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.moveTo(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point)
        path.lineTo(*point);
    return path;
}

QPainterPath closedPolygon(std::initializer_list<QPointF> points)
{
    QPainterPath path = polyline(points);
    path.closeSubpath();
    return path;
}

// The PostScript arct from the path's current point, for the corners rounded
// here, whose legs meet at right angles: a line to the point the radius
// before corner on the leg from the current point, then a quarter circle
// tangent to both legs to the point the radius along the leg towards toward.
// No radius, or a leg of no length, leaves a line to corner.
void appendTangentArc(QPainterPath& path, QPointF corner, QPointF toward, double radius)
{
    const QPointF back = path.currentPosition() - corner;
    const QPointF ahead = toward - corner;
    if (!(radius > 0) || length(back) == 0 || length(ahead) == 0) {
        path.lineTo(corner);
        return;
    }
    const QPointF in = back / length(back);
    const QPointF out = ahead / length(ahead);
    const QPointF start = corner + in * radius;
    const QPointF end = corner + out * radius;
    const double handle = kQuarterCircleHandle * radius;
    path.lineTo(start);
    path.cubicTo(start - in * handle, end - out * handle, end); // the handles point into the corner
}

// A circular arc counter-clockwise (with y up) from startDegrees to
// endDegrees, joined by a line to the path, or begun with a move on an empty
// path. An arc of radius 0 is its centre.
void appendArc(QPainterPath& path, QPointF centre, double radius, double startDegrees, double endDegrees)
{
    if (radius == 0) {
        if (path.elementCount() == 0)
            path.moveTo(centre);
        else
            path.lineTo(centre);
        return;
    }
    // Qt's angles turn clockwise when y grows upward: negated, they turn the
    // desktop's way. Quarter-turn angles give exact end points.
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    if (path.elementCount() == 0)
        path.arcMoveTo(circle, -startDegrees);
    path.arcTo(circle, -startDegrees, -(endDegrees - startDegrees));
}

// The smaller of the radius and half the smaller side, in single precision.
float cornerRadius(const QRectF& rect, double radius)
{
    return static_cast<float>(std::min(radius, std::min(rect.width(), rect.height()) / 2));
}

} // namespace

namespace KPExtras {

std::optional<QPainterPath> bezierPathWithSides(unsigned sides, float inRadius)
{
    if (sides == 0)
        return std::nullopt;
    // The angles are single precision and stepped one subtraction at a time,
    // which fixes the vertices to the last bit.
    const float step = 6.2831855f / static_cast<float>(sides);
    float angle = 7.853982f; // 5π/2: straight up
    QPainterPath path;
    path.moveTo(0, 1);
    for (unsigned k = 1; k < sides; ++k) {
        angle -= step;
        path.lineTo(std::cos(static_cast<double>(angle)), std::sin(static_cast<double>(angle)));
    }
    path.closeSubpath();
    return QTransform::fromScale(inRadius, inRadius).map(path);
}

std::optional<QPainterPath> bezierPathWithSides(unsigned sides, const QRectF& inRect)
{
    const std::optional<QPainterPath> unitPolygon = bezierPathWithSides(sides, 1.0f);
    if (!unitPolygon)
        return std::nullopt;
    // A single vertex has no extent to stretch; it keeps its place.
    const QRectF bounds = unitPolygon->boundingRect();
    const double sx = bounds.width() > 0 ? inRect.width() / bounds.width() : 1;
    const double sy = bounds.height() > 0 ? inRect.height() / bounds.height() : 1;
    return QTransform::fromScale(sx, sy).map(*unitPolygon);
}

QPainterPath bezierPathWithPolygonAt(QPointF centre, float radius, int32_t sides)
{
    // Without sides the path holds only its close, which leaves a Qt path empty.
    QPainterPath path;
    if (sides <= 0)
        return path;
    const float step = 8 * std::atan(1.0f) / static_cast<float>(sides);
    for (int32_t i = 0; i < sides; ++i) {
        const auto angle = static_cast<double>(static_cast<float>(i) * step);
        const QPointF vertex(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
    return path;
}

QPainterPath bezierPathWithTriangleInRect(const QRectF& r, KPDirection pointing)
{
    switch (pointing) {
    case KPDirection::Down:
        return closedPolygon({{r.x(), KPMaxY(r)}, {KPMaxX(r), KPMaxY(r)}, {KPMidX(r), r.y()}});
    case KPDirection::Left:
        return closedPolygon({{KPMaxX(r), KPMaxY(r)}, {KPMaxX(r), r.y()}, {r.x(), KPMidY(r)}});
    case KPDirection::Right:
        return closedPolygon({{r.x(), r.y()}, {r.x(), KPMaxY(r)}, {KPMaxX(r), KPMidY(r)}});
    case KPDirection::Up:
    default:
        return closedPolygon({{KPMaxX(r), r.y()}, {r.x(), r.y()}, {KPMidX(r), KPMaxY(r)}});
    }
}

QPainterPath bezierPathWithTriangleInRect(const QRectF& r, KPRectEdge edge)
{
    switch (edge) {
    case KPRectEdge::MinX:
        return polyline({{r.x(), r.y()}, {r.x(), KPMaxY(r)}, {KPMaxX(r), KPMidY(r)}});
    case KPRectEdge::MinY:
        return polyline({{r.x(), r.y()}, {KPMaxX(r), r.y()}, {KPMidX(r), KPMaxY(r)}});
    case KPRectEdge::MaxX:
        return polyline({{KPMaxX(r), r.y()}, {KPMaxX(r), KPMaxY(r)}, {r.x(), KPMidY(r)}});
    case KPRectEdge::MaxY:
        return polyline({{r.x(), KPMaxY(r)}, {KPMaxX(r), KPMaxY(r)}, {KPMidX(r), r.y()}});
    }
    return {};
}

QPainterPath bezierPathWithArrowInRect(const QRectF& r, double headLength, double tailWidth, KPDirection pointing)
{
    const double hl = headLength;
    const double t = tailWidth / 2;
    const double x = r.x();
    const double y = r.y();
    const double maxX = KPMaxX(r);
    const double maxY = KPMaxY(r);
    switch (pointing) {
    case KPDirection::Up:
        return closedPolygon({{KPMidX(r), maxY}, {maxX, maxY - hl}, {maxX - t, maxY - hl}, {maxX - t, y},
                              {x + t, y}, {x + t, maxY - hl}, {x, maxY - hl}});
    case KPDirection::Left:
        return closedPolygon({{x, KPMidY(r)}, {x + hl, maxY}, {x + hl, maxY - t}, {maxX, maxY - t},
                              {maxX, y + t}, {x + hl, y + t}, {x + hl, y}});
    case KPDirection::Right:
        return closedPolygon({{maxX, KPMidY(r)}, {maxX - hl, maxY}, {maxX - hl, maxY - t}, {x, maxY - t},
                              {x, y + t}, {maxX - hl, y + t}, {maxX - hl, y}});
    case KPDirection::Down:
    default:
        return closedPolygon({{KPMidX(r), y}, {maxX, y + hl}, {maxX - t, y + hl}, {maxX - t, maxY},
                              {x + t, maxY}, {x + t, y + hl}, {x, y + hl}});
    }
}

void appendBezierPathWithRoundedRectangle(QPainterPath& receiver, const QRectF& r, float radius)
{
    if (!(r.width() > 0) || !(r.height() > 0))
        return;
    if (!(radius > 0)) {
        // Qt's rectangle runs as the desktop's does: from (x, y) counter-clockwise.
        receiver.addRect(r);
        return;
    }
    const double corner = cornerRadius(r, radius);
    receiver.moveTo(KPMidX(r), KPMaxY(r));
    appendTangentArc(receiver, {r.x(), KPMaxY(r)}, {r.x(), r.y()}, corner);
    appendTangentArc(receiver, {r.x(), r.y()}, {KPMaxX(r), r.y()}, corner);
    appendTangentArc(receiver, {KPMaxX(r), r.y()}, {KPMaxX(r), KPMaxY(r)}, corner);
    appendTangentArc(receiver, {KPMaxX(r), KPMaxY(r)}, {r.x(), KPMaxY(r)}, corner);
    receiver.closeSubpath();
}

QPainterPath bezierPathWithRoundedRectangle(const QRectF& rect, float radius)
{
    QPainterPath path;
    appendBezierPathWithRoundedRectangle(path, rect, radius);
    return path;
}

QPainterPath bezierPathWithRoundRectInRect(const QRectF& rect, float radius)
{
    const double r = cornerRadius(rect, radius);
    const QRectF i = rect.adjusted(r, r, -r, -r);
    QPainterPath path;
    appendArc(path, {i.x(), i.y()}, r, 180, 270);
    appendArc(path, {KPMaxX(i), i.y()}, r, 270, 360);
    appendArc(path, {KPMaxX(i), KPMaxY(i)}, r, 0, 90);
    appendArc(path, {i.x(), KPMaxY(i)}, r, 90, 180);
    path.closeSubpath();
    return path;
}

QPainterPath bezierPathWithCapsule(const QRectF& rect)
{
    return bezierPathWithRoundedRectangle(rect, static_cast<float>(std::min(rect.width(), rect.height()) / 2));
}

QPainterPath bezierPathWithCapsule(const QRectF& r, int roundEnds)
{
    const double radius = static_cast<float>(r.height() / 2);
    QPainterPath path;
    path.moveTo(KPMidX(r), KPMaxY(r));
    if (roundEnds & kCapsuleRoundLeftEnd) {
        appendTangentArc(path, {r.x(), KPMaxY(r)}, {r.x(), r.y()}, radius);
        appendTangentArc(path, {r.x(), r.y()}, {KPMidX(r), r.y()}, radius);
    } else {
        path.lineTo(r.x(), KPMaxY(r));
        path.lineTo(r.x(), r.y());
    }
    if (roundEnds & kCapsuleRoundRightEnd) {
        appendTangentArc(path, {KPMaxX(r), r.y()}, {KPMaxX(r), KPMaxY(r)}, radius);
        appendTangentArc(path, {KPMaxX(r), KPMaxY(r)}, {KPMidX(r), KPMaxY(r)}, radius);
    } else {
        path.lineTo(KPMaxX(r), r.y());
        path.lineTo(KPMaxX(r), KPMaxY(r));
    }
    path.closeSubpath();
    return path;
}

void strokeInsideWithinRect(const QPainterPath& receiver, const QRectF& within, QPainter& painter)
{
    // Twice the width, centred on the outline and clipped to it, leaves the
    // inner half: a stroke as wide as the pen, all of it inside.
    const float width = static_cast<float>(painter.pen().widthF());
    painter.save();
    QPen doubled = painter.pen();
    doubled.setWidthF(2.0 * width);
    painter.setClipPath(receiver, Qt::ReplaceClip);
    if (within.width() > 0 && within.height() > 0)
        painter.setClipRect(within, Qt::IntersectClip);
    painter.strokePath(receiver, doubled);
    painter.restore();
}

void strokeInside(const QPainterPath& receiver, QPainter& painter) { strokeInsideWithinRect(receiver, {}, painter); }

} // namespace KPExtras
