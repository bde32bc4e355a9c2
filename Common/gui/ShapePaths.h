// Outlines of common shapes as QPainterPaths, in coordinates whose y axis grows
// upward (a view flips its painter once), and stroking a path inside its own
// outline. The point order, control points and arc directions of each shape
// are fixed: drawing code relies on them.
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>

class QPainter;

// Where a triangle's or an arrow's apex points. Values other than these four
// are accepted: a triangle then points up, an arrow down.
enum class KPDirection : int {
    Up = 0,    // apex at the middle of the top side (max y)
    Down = 1,  // middle of the bottom side (min y)
    Left = 2,  // middle of the left side (min x)
    Right = 3, // middle of the right side (max x)
};

// A rectangle's edge, numbered as the desktop numbers them.
enum class KPRectEdge : unsigned {
    MinX = 0, // left
    MinY = 1, // bottom
    MaxX = 2, // right
    MaxY = 3, // top
};

namespace KPExtras {

// Regular polygon around the origin, first vertex straight up, the others
// following clockwise; none for no sides.
std::optional<QPainterPath> bezierPathWithSides(unsigned sides, float inRadius);
// The same polygon stretched to the rectangle's size; it stays around the
// origin (the rectangle's origin is not used).
std::optional<QPainterPath> bezierPathWithSides(unsigned sides, const QRectF& inRect);
// Regular polygon around the centre, first vertex to its right, the others
// following counter-clockwise; an empty path for sides <= 0.
QPainterPath bezierPathWithPolygonAt(QPointF centre, float radius, int32_t sides);

// Closed triangle with its apex in the given direction.
QPainterPath bezierPathWithTriangleInRect(const QRectF& rect, KPDirection pointing);
// Open triangle (a move and two lines; filling closes it) with its base on
// the edge and its apex at the middle of the opposite edge. Edges beyond the
// four give an empty path.
QPainterPath bezierPathWithTriangleInRect(const QRectF& rect, KPRectEdge edge);

// Closed seven-point block arrow: the head spans the rectangle's cross size
// and is headLength deep; the tail is inset by tailWidth / 2 from each long
// side, so it is the cross size minus tailWidth thick.
QPainterPath bezierPathWithArrowInRect(const QRectF& rect, double headLength, double tailWidth,
                                       KPDirection pointing);

// Appends a rounded rectangle running counter-clockwise from the middle of its
// top side; a plain rectangle for a radius <= 0, nothing for an empty rectangle.
// The radius is at most half the smaller side.
void appendBezierPathWithRoundedRectangle(QPainterPath& receiver, const QRectF& rect, float radius);
QPainterPath bezierPathWithRoundedRectangle(const QRectF& rect, float radius);
// A rounded rectangle made of four quarter arcs around the corners of the
// rectangle inset by the radius, counter-clockwise from the left side where
// the bottom-left arc begins; no test for an empty rectangle or a
// non-positive radius.
QPainterPath bezierPathWithRoundRectInRect(const QRectF& rect, float radius);
// Rounded rectangle with radius half its smaller side.
QPainterPath bezierPathWithCapsule(const QRectF& rect);

// Bits of roundEnds for bezierPathWithCapsule.
inline constexpr int kCapsuleRoundLeftEnd = 1;
inline constexpr int kCapsuleRoundRightEnd = 2;
// Horizontal capsule whose chosen ends are half circles of radius half the
// height, whatever the width; the other ends are square.
QPainterPath bezierPathWithCapsule(const QRectF& rect, int roundEnds);

// Strokes the receiver with the painter's pen so that the stroke, as wide as
// the pen, lies wholly inside the outline, clipped further to within when it
// has a positive size. The painter's state is left as it was.
void strokeInsideWithinRect(const QPainterPath& receiver, const QRectF& within, QPainter& painter);
void strokeInside(const QPainterPath& receiver, QPainter& painter);

} // namespace KPExtras
