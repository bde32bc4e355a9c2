// Jagged outlines: a pill or an oval whose edge is cut all round into small
// triangular teeth, as by pinking shears. Both are a rounded rectangle with
// elliptical corners whose corners and straight sides are divided into teeth
// of one pitch, chosen so that the corners take whole teeth and the sides,
// pushed apart by a small gap, too. Coordinates grow upward, as for the other
// shape paths. Single precision where the figures are computed.
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <span>

namespace KPExtras {

// A point of the working buffer.
struct JaggedPoint {
    float x = 0;
    float y = 0;
};

// Jagged pill, or the plain rounded rectangle of the grown rectangle when the
// spacing, limited to a quarter of the radius, is below 1.
QPainterPath bezierPathWithJaggedPillInRect(const QRectF& rect, float spacing);
// Jagged oval, or the plain oval of the rectangle when it is narrower or lower
// than 4 or the spacing is below 3 (of the grown rectangle when the limited
// spacing is below 2).
// For both: a rectangle or spacing that is not finite gives the plain shape of
// the standardised rectangle (nothing for a rectangle that is not finite), and
// an outline that would need more than kMostJaggedPoints points the plain
// shape of the grown rectangle.
QPainterPath bezierPathWithJaggedOvalInRect(const QRectF& rect, float spacing);

inline constexpr uint64_t kMostJaggedPoints = 1'000'000;

// Limits the spacing to a quarter of the smaller radius, answers the
// rectangle grown by it on every side and scales a and b to the grown size.
// A side of no width or height scales its radius to 0.
QRectF _pex_validRectWithRect(const QRectF& rect, float& a, float& b, float& spacing);

// How the core divides a rounded rectangle into teeth.
struct JaggedLayout {
    uint32_t cornerTeeth = 0; // n, at least 1
    float pitch = 0;          // d = corner length / n
    uint32_t horizontalTeeth = 0, verticalTeeth = 0;
    float horizontalGap = 0, verticalGap = 0;
    float horizontalHalf = 0, verticalHalf = 0; // from the centre to the corners' centres
    // 8n corner points and 2 (hc + vc) side points; saturates rather than wraps.
    uint64_t bufferPoints() const;
};
// The layout for radii a, b and spacing s in a rectangle of the size given;
// none when the corner or the spacing gives no finite tooth count.
std::optional<JaggedLayout> jaggedLayout(const QRectF& rect, float a, float b, float spacing);

// The jagged rounded rectangle; none when its buffer would exceed
// kMostJaggedPoints points.
std::optional<QPainterPath> _pex_bezierPathWithJaggedRoundedRectInRect(const QRectF& rect, float a, float b,
                                                                       float spacing);

// Appends a zigzag of m teeth of the given depth from the path's current
// point (the first point of its last element) to target, its 2m points made
// in buffer. Nothing for an empty path, no teeth, a target that is the
// current point, or a buffer of fewer than 2m points.
void _pex_jaggedLineToPoint(QPainterPath& receiver, JaggedPoint target, uint32_t teeth, float width,
                            std::span<JaggedPoint> buffer);

} // namespace KPExtras

// Widens a straight length to a whole number of pitches: stores the gap that
// adds, counts the teeth into count (saturating) and answers half the widened
// length. A length that is already whole still grows by one pitch; a length
// of 0 or less adds nothing and answers its half.
float CubicBezierPathGapAdjustment(uint32_t& count, float& gap, float length, float pitch);
