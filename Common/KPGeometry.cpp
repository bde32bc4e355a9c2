#include "Common/KPGeometry.h"

#include <cmath>

namespace {

double roundedHalfUp(double v) { return std::floor(v + 0.5); }

// inner's size placed in outer: centred across, with the given share of the
// free height below it.
QRectF placedRect(const QRectF& inner, const QRectF& outer, bool integral, double shareBelow)
{
    double width = inner.width();
    double height = inner.height();
    if (integral) {
        width = roundedHalfUp(width);
        height = roundedHalfUp(height);
    }
    double x = outer.x() + (outer.width() - width) * 0.5;
    double y = outer.y() + (outer.height() - height) * shareBelow;
    if (integral) {
        x = roundedHalfUp(x);
        y = roundedHalfUp(y);
    }
    return {x, y, width, height};
}

// Where a span of the given length starting at origin goes to lie in the span
// [low, low + room]: moved up to low, or back from the far end, or left alone
// when it lies inside already (so an enclosed rectangle keeps its place).
double capturedOrigin(double origin, double length, double low, double room, bool integral)
{
    if (low > origin)
        return integral ? std::ceil(low) : low;
    if (low + room < origin + length) {
        const double backed = low + room - length;
        return integral ? std::floor(backed) : backed;
    }
    return origin;
}

} // namespace

QRectF KPMakeRectWithSize(QSizeF size) { return {0, 0, size.width(), size.height()}; }

QRectF KPMakeRectFromPointToPoint(QPointF p1, QPointF p2)
{
    return {std::fmin(p1.x(), p2.x()), std::fmin(p1.y(), p2.y()), std::fabs(p1.x() - p2.x()),
            std::fabs(p1.y() - p2.y())};
}

QPointF KPOffsetFromPointToPoint(QPointF p1, QPointF p2) { return p2 - p1; }

QRectF KPMaxInscribedRectInRect(QRectF shape, QRectF container)
{
    if (shape.width() == 0 || shape.height() == 0 || container.width() == 0 || container.height() == 0)
        return {};
    const double shapeRatio = shape.width() / shape.height();
    const double containerRatio = container.width() / container.height();
    if (shapeRatio == containerRatio)
        return container;
    if (shapeRatio > containerRatio) {
        const double height = container.width() / shapeRatio;
        return {container.x(), container.y() + (container.height() - height) / 2, container.width(), height};
    }
    const double width = shapeRatio * container.height();
    return {container.x() + (container.width() - width) / 2, container.y(), width, container.height()};
}

QRectF KPCenteredRectInRect(QRectF inner, QRectF outer, bool integral)
{
    return placedRect(inner, outer, integral, 0.5);
}

// 0.75 is the 0.25 × 3.0 of the placement rule; both round the same way, as
// the scaling by 0.25 is exact.
QRectF KPAppleCenteredRectInRect(QRectF inner, QRectF outer, bool integral)
{
    return placedRect(inner, outer, integral, 0.75);
}

QRectF KPCapturedRectInRect(QRectF inner, QRectF outer, bool integral)
{
    if (inner.width() > outer.width() && inner.height() > outer.height())
        return {};
    if (integral) {
        inner.setSize({roundedHalfUp(inner.width()), roundedHalfUp(inner.height())});
        outer.setSize({std::floor(outer.width()), std::floor(outer.height())});
    }
    inner.moveTo(capturedOrigin(inner.x(), inner.width(), outer.x(), outer.width(), integral),
                 capturedOrigin(inner.y(), inner.height(), outer.y(), outer.height(), integral));
    return inner;
}
