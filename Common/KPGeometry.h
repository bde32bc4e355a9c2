// Plane geometry on Qt's point, size and rectangle records, read with the y
// axis growing upward: a rectangle's y is its bottom edge and y + height its
// top (QRectF's top() and bottom() name them the other way round).
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

inline double KPMaxX(const QRectF& r) { return r.x() + r.width(); }
inline double KPMaxY(const QRectF& r) { return r.y() + r.height(); }
inline double KPMidX(const QRectF& r) { return r.x() + r.width() / 2; }
inline double KPMidY(const QRectF& r) { return r.y() + r.height() / 2; }

QRectF KPMakeRectWithSize(QSizeF size);
QRectF KPMakeRectFromPointToPoint(QPointF p1, QPointF p2);
// p2 - p1.
QPointF KPOffsetFromPointToPoint(QPointF p1, QPointF p2);

// The largest rectangle of shape's aspect ratio centred in container; the zero
// rectangle when either has no width or no height.
QRectF KPMaxInscribedRectInRect(QRectF shape, QRectF container);

// inner's size (its origin is ignored) centred in outer. Integral rounds the
// size and then the origin to whole units, halves upward.
QRectF KPCenteredRectInRect(QRectF inner, QRectF outer, bool integral);
// The same, but optically high: a quarter of the free height above, three
// quarters below.
QRectF KPAppleCenteredRectInRect(QRectF inner, QRectF outer, bool integral);

// inner moved the least distance that brings it inside outer; the zero
// rectangle when inner is both wider and taller than outer.
QRectF KPCapturedRectInRect(QRectF inner, QRectF outer, bool integral);
