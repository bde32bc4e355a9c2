/*
 * Builds the outline of a pill or an oval from straight segments that cut its edge into triangular
 * teeth. The two public builders standardise the rectangle, limit the spacing and grow the
 * rectangle by it, then hand the figures to the core or fall back to the plain shape. The core
 * takes tooth counts, pitch and gaps from the layout and checks the point count before it
 * allocates its one buffer. It then makes one corner's teeth, mirrors them into four places and
 * joins them counterclockwise, y upward, with zigzags along the straight sides.
 */
#include "Common/gui/JaggedPaths.h"

#include "Common/gui/ShapePaths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using KPExtras::JaggedPoint;

constexpr float kCornerHandleShortfall = 0.446f; // 1 − k, k = 0.554

QRectF standardized(const QRectF& rect) { return rect.normalized(); }

bool isFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

QPainterPath ovalInRect(const QRectF& rect)
{
    QPainterPath path;
    if (isFinite(rect))
        path.addEllipse(rect);
    return path;
}

QPainterPath roundRectInRect(const QRectF& rect, float radius)
{
    return isFinite(rect) && std::isfinite(radius) ? KPExtras::bezierPathWithRoundRectInRect(rect, radius)
                                                   : QPainterPath();
}

// The corner: a quarter ellipse around the local origin from (a, 0) to (0, b).
struct CornerCurve {
    std::array<JaggedPoint, 4> p;

    CornerCurve(float a, float b)
    {
        // The inner control points lie straight above (a, 0) and level with (0, b), so the curve
        // meets its mirror images without a kink. For a = 100, ka is 55.4.
        const float ka = a - a * kCornerHandleShortfall;
        const float kb = b - b * kCornerHandleShortfall;
        p = {JaggedPoint{a, 0}, JaggedPoint{a, kb}, JaggedPoint{ka, b}, JaggedPoint{0, b}};
    }

    JaggedPoint at(double t) const
    {
        const double u = 1 - t;
        const double w[4] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
        double x = 0, y = 0;
        for (size_t i = 0; i < 4; ++i) {
            x += w[i] * p[i].x;
            y += w[i] * p[i].y;
        }
        return {static_cast<float>(x), static_cast<float>(y)};
    }
};

// Ten chords of the corner and their running sums, measured once.
struct ArcLengthTable {
    std::array<float, 10> chord{};
    std::array<float, 11> sum{}; // sum[10] is the corner's length

    explicit ArcLengthTable(const CornerCurve& curve)
    {
        JaggedPoint previous = curve.at(0);
        for (size_t j = 0; j < 10; ++j) {
            const JaggedPoint next = curve.at((j + 1) * 0.1);
            chord[j] = std::hypot(next.x - previous.x, next.y - previous.y);
            sum[j + 1] = sum[j] + chord[j];
            previous = next;
        }
    }
};

uint32_t saturatedCount(float q)
{
    constexpr float kMost = 4294967040.0f; // the largest float below 2^32
    // The range is tested before the cast because converting a float outside it is undefined. A
    // negative or NaN quotient fails the test too and counts as the maximum, which the limit on
    // buffer points then refuses.
    return q >= 0 && q < kMost ? static_cast<uint32_t>(q) : std::numeric_limits<uint32_t>::max();
}

uint32_t saturatedAdd(uint32_t c, uint32_t more)
{
    return more > std::numeric_limits<uint32_t>::max() - c ? std::numeric_limits<uint32_t>::max() : c + more;
}

// The notch and end point of every corner tooth, in local coordinates and
// tooth order (N0, E0, N1, E1, …), into the 2n points given.
void makeCornerTeeth(const CornerCurve& curve, const ArcLengthTable& table, float d, std::span<JaggedPoint> points)
{
    const size_t n = points.size() / 2;
    JaggedPoint previous = curve.p[0];
    float target = 0;
    size_t j = 0;
    for (size_t i = 0; i < n; ++i) {
        target += d;
        // The last tooth ends exactly on the curve's end point, so rounding in the running target
        // cannot leave a gap before the side.
        JaggedPoint end = curve.p[3];
        if (i + 1 < n) {
            // The target only grows, so j never has to go back. With chords of 4 and a target of
            // 10, j stops at 2 (sums 8 and 12), along is 0.5 and the curve is taken at t = 0.25.
            while (j < 9 && !(table.sum[j + 1] > target))
                ++j;
            const float along = table.chord[j] > 0 ? (target - table.sum[j]) / table.chord[j] : 0.0f;
            end = curve.at((j + along) * 0.1f);
        }
        const float dx = end.x - previous.x, dy = end.y - previous.y;
        // The notch is the chord's midpoint moved by the chord turned a quarter left, which is
        // inward on a counterclockwise outline, so it is as deep as the chord is long. From (25,
        // 0) to (25, 5) it falls at (20, 2.5).
        points[2 * i] = {previous.x + dx / 2 - dy, previous.y + dy / 2 + dx};
        points[2 * i + 1] = end;
        previous = end;
    }
}

void lineThrough(QPainterPath& path, std::span<const JaggedPoint> points)
{
    for (const JaggedPoint& p : points)
        path.lineTo(p.x, p.y);
}

// The first point of the last element: for a curve, its first control point.
std::optional<QPointF> firstPointOfLastElement(const QPainterPath& path)
{
    int i = path.elementCount() - 1;
    if (i < 0)
        return std::nullopt;
    // A cubic is stored as one CurveTo element followed by data elements, so stepping back over
    // the data finds its first control point.
    while (i > 0 && path.elementAt(i).type == QPainterPath::CurveToDataElement)
        --i;
    if (path.elementAt(i).type == QPainterPath::CurveToElement)
        return QPointF(path.elementAt(i));
    return QPointF(path.elementAt(path.elementCount() - 1));
}

} // namespace

namespace KPExtras {

QPainterPath bezierPathWithJaggedPillInRect(const QRectF& rect, float spacing)
{
    const QRectF r = standardized(rect);
    const float radius = static_cast<float>(r.width() / r.height() > 1 ? r.height() / 2 : r.width() / 2);
    if (!isFinite(r) || !std::isfinite(spacing))
        return roundRectInRect(r, radius);
    float a = radius, b = radius, s = spacing;
    const QRectF grown = _pex_validRectWithRect(r, a, b, s);
    // The limit is a quarter of the radius, so a pill of radius under 4 ends here whatever spacing
    // was asked for.
    if (s < 1)
        return roundRectInRect(grown, a);
    return _pex_bezierPathWithJaggedRoundedRectInRect(grown, a, b, s).value_or(roundRectInRect(grown, a));
}

QPainterPath bezierPathWithJaggedOvalInRect(const QRectF& rect, float spacing)
{
    const QRectF r = standardized(rect);
    if (!isFinite(r) || !std::isfinite(spacing) || r.width() < 4 || r.height() < 4 || spacing < 3)
        return ovalInRect(r);
    float a = static_cast<float>(r.width() / 2), b = static_cast<float>(r.height() / 2), s = spacing;
    const QRectF grown = _pex_validRectWithRect(r, a, b, s);
    // The limited spacing is tested again: an oval of 40 by 12 has b = 6, so a spacing of 5 drops
    // to 1.5 and the plain oval of 43 by 15 results.
    if (s < 2)
        return ovalInRect(grown);
    return _pex_bezierPathWithJaggedRoundedRectInRect(grown, a, b, s).value_or(ovalInRect(grown));
}

QRectF _pex_validRectWithRect(const QRectF& rect, float& a, float& b, float& spacing)
{
    // The ratios are taken before the rectangle grows, so the radii keep their share of each side.
    // A pill of 100 by 40 with radius 20 and spacing 8 is limited to 5, grows to 110 by 50 and
    // gets a = 22, b = 25: its corners become slightly elliptical.
    const float aRatio = rect.width() > 0 ? static_cast<float>(a / rect.width()) : 0.0f;
    const float bRatio = rect.height() > 0 ? static_cast<float>(b / rect.height()) : 0.0f;
    const float limit = std::min(a, b) / 4;
    if (spacing > limit)
        spacing = limit;
    const QRectF grown = rect.adjusted(-spacing, -spacing, spacing, spacing);
    a = static_cast<float>(aRatio * grown.width());
    b = static_cast<float>(bRatio * grown.height());
    return grown;
}

uint64_t JaggedLayout::bufferPoints() const
{
    // Widening to 64 bits before the arithmetic keeps saturated counts from wrapping below the
    // limit they are compared with.
    return 8 * uint64_t{cornerTeeth} + 2 * (uint64_t{horizontalTeeth} + verticalTeeth);
}

std::optional<JaggedLayout> jaggedLayout(const QRectF& rect, float a, float b, float spacing)
{
    const ArcLengthTable table{CornerCurve(a, b)};
    // The quotient is cut to a whole number and the pitch stretched to fit: a corner of length 39
    // at spacing 5 gives 7.8, so 7 teeth of pitch about 5.57.
    const float q = table.sum[10] / spacing;
    if (!std::isfinite(q))
        return std::nullopt;
    JaggedLayout layout;
    // A corner shorter than the spacing still takes one tooth.
    layout.cornerTeeth = std::max<uint32_t>(1, saturatedCount(q));
    layout.pitch = table.sum[10] / static_cast<float>(layout.cornerTeeth);
    const float w = static_cast<float>(rect.width()), h = static_cast<float>(rect.height());
    layout.horizontalHalf =
        CubicBezierPathGapAdjustment(layout.horizontalTeeth, layout.horizontalGap, w - 2 * a, layout.pitch);
    layout.verticalHalf =
        CubicBezierPathGapAdjustment(layout.verticalTeeth, layout.verticalGap, h - 2 * b, layout.pitch);
    // A vertical run goes from the first notch of one corner to that of the next, each about half
    // a pitch beyond the corner's centre. The run is therefore about one pitch longer than the
    // widened side and takes one more tooth.
    if (layout.verticalTeeth != 0)
        layout.verticalTeeth = saturatedAdd(layout.verticalTeeth, 1);
    return layout;
}

std::optional<QPainterPath> _pex_bezierPathWithJaggedRoundedRectInRect(const QRectF& rect, float a, float b,
                                                                       float spacing)
{
    const std::optional<JaggedLayout> layout = jaggedLayout(rect, a, b, spacing);
    // This must come before the allocation, since saturated counts would ask for a huge buffer.
    if (!layout || layout->bufferPoints() > kMostJaggedPoints)
        return std::nullopt;
    const uint32_t n = layout->cornerTeeth;
    const float d = layout->pitch;
    const uint32_t hc = layout->horizontalTeeth, vc = layout->verticalTeeth;

    // The one working buffer: four corners of 2n points, then the sides' room.
    std::vector<JaggedPoint> buffer(layout->bufferPoints());
    const std::span<JaggedPoint> all(buffer);
    const size_t corner = 2 * size_t{n};
    const std::span<JaggedPoint> A = all.subspan(0, corner), B = all.subspan(corner, corner),
                                 C = all.subspan(2 * corner, corner), D = all.subspan(3 * corner, corner);
    const std::span<JaggedPoint> sides = all.subspan(4 * corner);

    // The teeth are made in A's place in local coordinates, then placed.
    const CornerCurve curve(a, b);
    makeCornerTeeth(curve, ArcLengthTable(curve), d, A);
    const float cx = static_cast<float>(rect.x() + rect.width() / 2),
                cy = static_cast<float>(rect.y() + rect.height() / 2);
    const float right = cx + layout->horizontalHalf, left = cx - layout->horizontalHalf;
    const float top = cy + layout->verticalHalf, bottom = cy - layout->verticalHalf;
    for (size_t i = 0; i < corner; ++i) {
        // The local point is copied first because A is overwritten in place. Mirroring in one axis
        // reverses the direction of travel, so B and D are filled backwards; C is mirrored in both
        // axes and keeps the order.
        const JaggedPoint p = A[i];
        const size_t reversed = corner - 1 - i;
        A[i] = {right + p.x, top + p.y};
        B[reversed] = {left - p.x, top + p.y};
        C[i] = {left - p.x, bottom - p.y};
        D[reversed] = {right + p.x, bottom - p.y};
    }

    const float x = static_cast<float>(rect.x()), w = static_cast<float>(rect.width());
    QPainterPath path;
    path.moveTo(A[0].x, A[0].y);
    lineThrough(path, A.subspan(1));
    if (hc > 0)
        _pex_jaggedLineToPoint(path, B[0], hc, d, sides);
    lineThrough(path, B);
    // The corners begin at their first notch and leave out the curve's start point. Without
    // vertical teeth, that tip between two notches has to be added here; half the horizontal gap
    // is how far the corners were pushed outward.
    if (vc == 0)
        path.lineTo(x - layout->horizontalGap / 2, cy);
    else
        _pex_jaggedLineToPoint(path, C[0], vc, d, sides);
    lineThrough(path, C);
    if (hc > 0)
        _pex_jaggedLineToPoint(path, D[0], hc, d, sides);
    lineThrough(path, D);
    if (vc == 0)
        path.lineTo(x + w + layout->horizontalGap / 2, top);
    else
        _pex_jaggedLineToPoint(path, A[0], vc, d, sides);
    path.closeSubpath();
    return path;
}

void _pex_jaggedLineToPoint(QPainterPath& receiver, JaggedPoint target, uint32_t teeth, float width,
                            std::span<JaggedPoint> buffer)
{
    const std::optional<QPointF> current = firstPointOfLastElement(receiver);
    if (!current || teeth == 0 || buffer.size() / 2 < teeth)
        return;
    JaggedPoint c{static_cast<float>(current->x()), static_cast<float>(current->y())};
    const float dx = target.x - c.x, dy = target.y - c.y;
    const float len = std::hypot(dx, dy);
    if (!(len > 0))
        return;
    const float m = static_cast<float>(teeth);
    const float sx = dx / m, sy = dy / m;
    // The offset is (dy, dx), not a turned vector, and is perpendicular for the horizontal and
    // vertical runs used here. Horizontal runs start at a tip and are offset inward; vertical runs
    // start at a notch and are offset outward.
    const float ox = dy / len * width, oy = dx / len * width;
    for (uint32_t i = 0; i < teeth; ++i) {
        // Each run reuses the front of the buffer, as the path already holds the points of the run
        // before.
        buffer[2 * size_t{i}] = {c.x + ox + sx / 2, c.y + oy + sy / 2};
        c = {c.x + sx, c.y + sy};
        buffer[2 * size_t{i} + 1] = c;
    }
    lineThrough(receiver, buffer.first(2 * size_t{teeth}));
}

} // namespace KPExtras

float CubicBezierPathGapAdjustment(uint32_t& count, float& gap, float length, float pitch)
{
    if (!(length > 0)) {
        gap = 0;
        return length / 2;
    }
    // A length of 66 at pitch 5 leaves 1, so the gap is 4, the widened length 70, the count rises
    // by 14 and the answer is 35.
    const float m = std::fmod(length, pitch);
    gap = pitch - m;
    const float widened = length + gap;
    const float q = std::trunc(widened / pitch);
    // Rounding can put the quotient just under a whole number, so that truncation loses a tooth;
    // the remainder is then nearly a full pitch and the tooth is added back.
    const bool halfMore = widened - q * pitch > pitch / 2;
    count = saturatedAdd(saturatedAdd(count, saturatedCount(q)), halfMore ? 1 : 0);
    return widened / 2;
}
