/*
 * Checks outlines whose edges are cut into teeth, from the arithmetic up to whole ovals and pills.
 * The shape functions limit the spacing and grow the rectangle with _pex_validRectWithRect, and
 * jaggedLayout turns the result into tooth counts, half lengths and a pitch.
 * CubicBezierPathGapAdjustment rounds a length to whole pitches, and _pex_jaggedLineToPoint
 * appends one zigzag to a path. Inputs that are too small, too large or not finite must give a
 * plain or an empty path. The final test builds the smooth boundary independently and measures
 * each path point against it.
 */
#include "Common/gui/JaggedPaths.h"

#include "Common/gui/ShapePaths.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using KPExtras::JaggedPoint;

// Lists path elements, not only points on the outline: a moveTo or lineTo gives one entry, and a
// cubic gives three, its two control points and its end.
std::vector<QPointF> pointsOf(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.emplace_back(path.elementAt(i));
    return points;
}

QPainterPath ellipse(const QRectF& r)
{
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

// The rounded rectangle the teeth are cut from, its corners the k = 0.554
// quarter ellipses around (cx ± hh, cy ± vh), as eight finely sampled pieces.
std::vector<std::vector<QPointF>> roundedBoundary(QPointF centre, double hh, double vh, double a, double b)
{
    const double k = 0.554;
    std::vector<std::vector<QPointF>> pieces;
    // The sign pairs visit the corners as (+,+), (−,+), (−,−), (+,−), so a single quarter curve is
    // mirrored into all four.
    const double sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
    for (int q = 0; q < 4; ++q) {
        const QPointF c(centre.x() + sx[q] * hh, centre.y() + sy[q] * vh);
        std::vector<QPointF>& samples = pieces.emplace_back();
        // Runs to 400 inclusive, so that both ends of the quarter are sampled and meet the
        // straight sides without a hole.
        for (int i = 0; i <= 400; ++i) {
            const double t = i / 400.0, u = 1 - t;
            // A cubic Bézier with the control points (a, 0), (a, k·b), (k·a, b) and (0, b). At t =
            // 0 it gives (a, 0), at t = 1 (0, b), and at t = 0.5 x is (0.5 + 0.375 · 0.554) · a =
            // 0.70775 · a.
            const double x = u * u * u * a + 3 * u * u * t * a + 3 * u * t * t * k * a;
            const double y = 3 * u * u * t * k * b + 3 * u * t * t * b + t * t * t * b;
            samples.emplace_back(c.x() + sx[q] * x, c.y() + sy[q] * y);
        }
    }
    // The straight sides, between the corners' ends.
    const QPointF ends[4][2] = {{{centre.x() + hh, centre.y() + vh + b}, {centre.x() - hh, centre.y() + vh + b}},
                                {{centre.x() - hh - a, centre.y() + vh}, {centre.x() - hh - a, centre.y() - vh}},
                                {{centre.x() - hh, centre.y() - vh - b}, {centre.x() + hh, centre.y() - vh - b}},
                                {{centre.x() + hh + a, centre.y() - vh}, {centre.x() + hh + a, centre.y() + vh}}};
    // A side whose half length is 0 becomes two equal points. It is kept, and distanceToSegment
    // copes with it.
    for (const auto& side : ends)
        pieces.push_back({side[0], side[1]});
    return pieces;
}

// Projects p onto the line and clamps the position to the segment, so that beyond an end the
// distance is to that end. For (5, 3) and the segment (0, 0)–(4, 0), t is 20 / 16, clamped to 1,
// and the result is the distance to (4, 0), about 3.16. A segment of zero length uses t = 0, which
// avoids dividing by zero.
double distanceToSegment(QPointF p, QPointF from, QPointF to)
{
    const QPointF v = to - from;
    const double lengthSquared = QPointF::dotProduct(v, v);
    const double t = lengthSquared > 0 ? std::clamp(QPointF::dotProduct(p - from, v) / lengthSquared, 0.0, 1.0) : 0.0;
    const QPointF q = from + v * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Folds the point into one quadrant and takes off the straight half lengths, leaving only its
// offset within a corner. It needs a and b above 0. It tests a true ellipse, whereas
// roundedBoundary uses the k = 0.554 curve, which bulges slightly further: its midpoint gives 2 ·
// 0.70775² ≈ 1.0018 and counts as outside. The caller's small outside tolerance covers this.
bool insideRounded(QPointF p, QPointF centre, double hh, double vh, double a, double b)
{
    const double x = std::max(0.0, std::abs(p.x() - centre.x()) - hh);
    const double y = std::max(0.0, std::abs(p.y() - centre.y()) - vh);
    return (x / a) * (x / a) + (y / b) * (y / b) <= 1.0;
}

} // namespace

TEST(GapAdjustment, WidensTheLengthToWholePitches)
{
    struct Case {
        float length, pitch;
        uint32_t countBefore;
        float gap, half;
        uint32_t countAfter;
    };
    // A positive length gets the whole pitches it contains plus one more: 10 / 4 gives 3 pitches,
    // 12 long, so gap 2 and half 6. An exact multiple is widened too: 8 becomes 12 with gap 4. The
    // count is added to the one passed in, 5 + 3 = 8. A length of 0 or less leaves the count alone
    // and has gap 0 and half the given length.
    const Case cases[] = {
        {10, 4, 0, 2, 6, 3}, {8, 4, 0, 4, 6, 3}, {0, 4, 0, 0, 0, 0},       {-5, 4, 7, 0, -2.5f, 7},
        {10, 4, 5, 2, 6, 8}, {1, 4, 0, 3, 2, 1}, {4.5f, 3, 0, 1.5f, 3, 2},
    };
    for (const Case& c : cases) {
        uint32_t count = c.countBefore;
        // Starts at −1 so that an expected gap of 0 proves that the function wrote it.
        float gap = -1;
        const float half = CubicBezierPathGapAdjustment(count, gap, c.length, c.pitch);
        EXPECT_FLOAT_EQ(gap, c.gap) << c.length << " / " << c.pitch;
        EXPECT_FLOAT_EQ(half, c.half) << c.length << " / " << c.pitch;
        EXPECT_EQ(count, c.countAfter) << c.length << " / " << c.pitch;
    }
    uint32_t count = 0;
    float gap = 0;
    // The quotient, about 1e33, still fits a float but not a uint32_t, so the count must stop at
    // its maximum instead of wrapping.
    CubicBezierPathGapAdjustment(count, gap, 1e30f, 1e-3f);
    EXPECT_EQ(count, std::numeric_limits<uint32_t>::max()) << "saturates";
}

TEST(JaggedValidRect, LimitsTheSpacingAndScalesTheRadiiToTheGrownRectangle)
{
    struct Case {
        QRectF rect;
        float a, b, spacing;
        QRectF grown;
        float grownA, grownB, limited;
    };
    // The spacing is limited to a quarter of the radius, the rectangle grows by it on each side,
    // and each radius scales with its own dimension. In the first row 10 becomes 20 / 4 = 5, 40
    // grows to 50 and the radii to 25. In the second, a = 20 · 108 / 100 = 21.6 but b = 20 · 48 /
    // 40 = 24. An empty width gives radius and spacing 0 and leaves the rectangle as it was.
    const Case cases[] = {
        {{0, 0, 40, 40}, 20, 20, 10, {-5, -5, 50, 50}, 25, 25, 5},
        {{0, 0, 100, 40}, 20, 20, 4, {-4, -4, 108, 48}, 21.6f, 24, 4},
        {{0, 0, 100, 40}, 20, 20, 2, {-2, -2, 104, 44}, 20.8f, 22, 2},
        {{10, 20, 0, 40}, 0, 0, 2, {10, 20, 0, 40}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The call overwrites all three, so it gets copies and the table keeps its inputs.
        float a = c.a, b = c.b, s = c.spacing;
        const QRectF grown = KPExtras::_pex_validRectWithRect(c.rect, a, b, s);
        EXPECT_EQ(grown, c.grown);
        EXPECT_FLOAT_EQ(a, c.grownA);
        EXPECT_FLOAT_EQ(b, c.grownB);
        EXPECT_FLOAT_EQ(s, c.limited);
    }
}

TEST(JaggedZigzag, TeethStandOffToTheSideTurnedFromTheDirection)
{
    struct Case {
        QPointF from;
        JaggedPoint to;
        std::vector<QPointF> points; // the tips and steps appended
    };
    // Two teeth over a length of 10 are 5 wide each: tips at 2.5 and 7.5, returns to the line at 5
    // and 10. The tip's offset is the unit direction with x and y swapped, not a rotation: +x
    // gives +y and +y gives +x. A rotation would turn one of these to the other side.
    const Case cases[] = {
        {{10, 0}, {0, 0}, {{7.5, -1}, {5, 0}, {2.5, -1}, {0, 0}}}, // towards −x: teeth towards −y
        {{0, 0}, {10, 0}, {{2.5, 1}, {5, 0}, {7.5, 1}, {10, 0}}},  // +x: +y
        {{0, 10}, {0, 0}, {{-1, 7.5}, {0, 5}, {-1, 2.5}, {0, 0}}}, // −y: −x
        {{0, 0}, {0, 10}, {{1, 2.5}, {0, 5}, {1, 7.5}, {0, 10}}},  // +y: +x
    };
    for (const Case& c : cases) {
        QPainterPath path;
        path.moveTo(c.from);
        // Each tooth takes two points, a tip and a step back to the line, so two teeth need room
        // for four.
        std::vector<JaggedPoint> buffer(4);
        KPExtras::_pex_jaggedLineToPoint(path, c.to, 2, 1, buffer);
        std::vector<QPointF> appended = pointsOf(path);
        // Drops the moveTo element, which was there before the zigzag.
        appended.erase(appended.begin());
        EXPECT_EQ(appended, c.points) << c.from.x() << ", " << c.from.y();
    }
}

TEST(JaggedZigzag, DrawsNothingWithoutAPathTeethLengthOrRoom)
{
    struct Case {
        const char* name;
        bool moved;
        JaggedPoint to;
        uint32_t teeth;
        size_t room;
    };
    // Three teeth need six places, so five are refused outright rather than filled with fewer
    // teeth. An empty path is refused because it has no point to start from.
    const Case cases[] = {
        {"empty path", false, {5, 5}, 2, 4},
        {"no teeth", true, {5, 5}, 0, 4},
        {"target is the current point", true, {1, 2}, 3, 6},
        {"buffer too small", true, {5, 5}, 3, 5},
    };
    for (const Case& c : cases) {
        QPainterPath path;
        if (c.moved)
            path.moveTo(1, 2);
        std::vector<JaggedPoint> buffer(c.room);
        KPExtras::_pex_jaggedLineToPoint(path, c.to, c.teeth, 1, buffer);
        EXPECT_EQ(path.elementCount(), c.moved ? 1 : 0) << c.name;
    }
}

TEST(JaggedZigzag, StartsFromTheFirstPointOfTheLastElement)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(4, 0, 10, 6, 10, 10); // its first point: the control point (4, 0)
    std::vector<JaggedPoint> buffer(2);
    // The zigzag runs from (4, 0) to (4, 10), not from the curve's end (10, 10). Its single tooth
    // has its tip halfway along, one unit towards +x, at (5, 5).
    KPExtras::_pex_jaggedLineToPoint(path, {4, 10}, 1, 1, buffer);
    const std::vector<QPointF> points = pointsOf(path);
    // One element for the moveTo, three for the cubic and two for the tooth.
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[4], QPointF(5, 5));
    EXPECT_EQ(points[5], QPointF(4, 10));
}

TEST(JaggedShapes, SmallOrUnusableInputsGiveThePlainShape)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The plain ellipse comes back in the given rectangle, not in a grown one; the same holds for
    // the narrow rectangle and the non-finite spacings below.
    EXPECT_EQ(KPExtras::bezierPathWithJaggedOvalInRect({0, 0, 40, 30}, 2.5f), ellipse({0, 0, 40, 30}));
    EXPECT_EQ(KPExtras::bezierPathWithJaggedOvalInRect({0, 0, 3, 30}, 5), ellipse({0, 0, 3, 30}));
    // The negative width is standardised first: x from 10 to 7 becomes an origin of 7 and a width
    // of 3.
    EXPECT_EQ(KPExtras::bezierPathWithJaggedOvalInRect({10, 0, -3, 30}, 5), ellipse({7, 0, 3, 30}));
    EXPECT_EQ(KPExtras::bezierPathWithJaggedOvalInRect({0, 0, 40, 30}, nan), ellipse({0, 0, 40, 30}));
    EXPECT_EQ(KPExtras::bezierPathWithJaggedOvalInRect({0, 0, 40, 30}, inf), ellipse({0, 0, 40, 30}));
    // Limited to a quarter of the radius 5, the spacing 2.5 is below 2 no more; 4 wide: radius 2, spacing 0.5.
    EXPECT_EQ(KPExtras::bezierPathWithJaggedOvalInRect({0, 0, 4, 30}, 3), ellipse({-0.5, -0.5, 5, 31}));
    // A non-finite rectangle has no plain shape to fall back on, so the path is empty. A
    // non-finite spacing still leaves the rectangle usable.
    EXPECT_TRUE(KPExtras::bezierPathWithJaggedOvalInRect({0, nan, 40, 30}, 5).isEmpty());

    // A pill 2 high: radius 1, spacing limited to 0.25.
    EXPECT_EQ(KPExtras::bezierPathWithJaggedPillInRect({0, 0, 10, 2}, 2),
              KPExtras::bezierPathWithRoundRectInRect({-0.25, -0.25, 10.5, 2.5}, static_cast<float>(0.1f * 10.5)));
    EXPECT_EQ(KPExtras::bezierPathWithJaggedPillInRect({0, 0, 100, 40}, nan),
              KPExtras::bezierPathWithRoundRectInRect({0, 0, 100, 40}, 20));
    EXPECT_TRUE(KPExtras::bezierPathWithJaggedPillInRect({inf, 0, 100, 40}, 4).isEmpty());
    EXPECT_EQ(KPExtras::bezierPathWithJaggedPillInRect({5, 5, 0, 0}, 4),
              KPExtras::bezierPathWithRoundRectInRect({5, 5, 0, 0}, 0));

    // More points than the buffer may hold: the plain shape of the grown rectangle.
    EXPECT_EQ(KPExtras::bezierPathWithJaggedPillInRect({0, 0, 1e7, 40}, 4),
              KPExtras::bezierPathWithRoundRectInRect({-4, -4, 1e7 + 8, 48}, static_cast<float>(20 / 1e7 * (1e7 + 8))));
    EXPECT_EQ(KPExtras::bezierPathWithJaggedOvalInRect({0, 0, 4e6, 4e6}, 3), ellipse({-3, -3, 4e6 + 6, 4e6 + 6}));
}

TEST(JaggedShapes, TheFiguresOfAnOvalAndAPill)
{
    // The oval: spacing 10 limited to 5, radii 25, built in (−5, −5, 50, 50); no straight sides.
    const std::optional<KPExtras::JaggedLayout> oval = KPExtras::jaggedLayout({-5, -5, 50, 50}, 25, 25, 5);
    ASSERT_TRUE(oval);
    EXPECT_EQ(oval->horizontalTeeth, 0u);
    EXPECT_EQ(oval->verticalTeeth, 0u);
    EXPECT_EQ(oval->horizontalHalf, 0.0f);
    const QPainterPath ovalPath = KPExtras::bezierPathWithJaggedOvalInRect({0, 0, 40, 40}, 10);
    EXPECT_NEAR(ovalPath.boundingRect().left(), -5, 1e-4);
    EXPECT_NEAR(ovalPath.boundingRect().right(), 45, 1e-4);
    EXPECT_NEAR(ovalPath.boundingRect().top(), -5, 1e-4);
    EXPECT_NEAR(ovalPath.boundingRect().bottom(), 45, 1e-4);
    // Its left and right sides are lines through (x, cy) and (x + w, cy).
    const std::vector<QPointF> ovalPoints = pointsOf(ovalPath);
    EXPECT_EQ(std::count(ovalPoints.begin(), ovalPoints.end(), QPointF(-5, 20)), 1);
    EXPECT_EQ(std::count(ovalPoints.begin(), ovalPoints.end(), QPointF(45, 20)), 1);
    // A corner's teeth: n notches inside, n ends on the boundary, the last at the top.
    const QPointF topOfOval(20, 45);
    EXPECT_EQ(std::count(ovalPoints.begin(), ovalPoints.end(), topOfOval), 1) << "the corners meet";

    // The pill: built in (−4, −4, 108, 48) with a = 21.6, b = 24; teeth on top and bottom only.
    const std::optional<KPExtras::JaggedLayout> pill = KPExtras::jaggedLayout({-4, -4, 108, 48}, 21.6f, 24, 4);
    ASSERT_TRUE(pill);
    EXPECT_GT(pill->horizontalTeeth, 0u);
    EXPECT_EQ(pill->verticalTeeth, 0u);
    const QPainterPath pillPath = KPExtras::bezierPathWithJaggedPillInRect({0, 0, 100, 40}, 4);
    // Rounding the straight sides up to whole pitches moves the corners apart, so the outline is
    // wider than the grown rectangle by the gap. Without vertical teeth the height stays 48.
    EXPECT_NEAR(pillPath.boundingRect().width(), 108 + pill->horizontalGap, 1e-3);
    EXPECT_NEAR(pillPath.boundingRect().height(), 48, 1e-3);
    // The top side: hc + 1 base points on the top line between the corners, hc tips one pitch below.
    const double half = pill->horizontalHalf;
    // Distinct places: the zigzag's last step and the corner's first point coincide.
    const auto onTopSide = [&](const std::vector<QPointF>& points, double y) {
        std::vector<double> xs;
        for (QPointF p : points)
            if (std::abs(p.y() - y) < 1e-4 && std::abs(p.x() - 50) <= half + 1e-4)
                xs.push_back(p.x());
        std::sort(xs.begin(), xs.end());
        return static_cast<uint32_t>(
            std::unique(xs.begin(), xs.end(), [](double u, double v) { return std::abs(u - v) < 1e-3; }) - xs.begin());
    };
    const std::vector<QPointF> pillPoints = pointsOf(pillPath);
    // The top line is at y = −4 + 48 = 44. Teeth side by side share their base points, so n teeth
    // have n + 1 of them but only n tips.
    EXPECT_EQ(onTopSide(pillPoints, 44), pill->horizontalTeeth + 1);
    EXPECT_EQ(onTopSide(pillPoints, 44 - pill->pitch), pill->horizontalTeeth);
    EXPECT_NEAR(2 * half, pill->horizontalTeeth * pill->pitch, 1e-3) << "whole pitches";

    // Taller than wide: the reverse, with one more tooth on each vertical side.
    const std::optional<KPExtras::JaggedLayout> tall = KPExtras::jaggedLayout({-4, -4, 48, 108}, 24, 21.6f, 4);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->horizontalTeeth, 0u);
    EXPECT_EQ(tall->verticalTeeth, pill->horizontalTeeth + 1);
    EXPECT_NEAR(KPExtras::bezierPathWithJaggedPillInRect({0, 0, 40, 100}, 4).boundingRect().height(),
                108 + tall->verticalGap, 1e-3);
}

TEST(JaggedShapes, ANegativeSizeGivesTheOutlineOfTheStandardisedRectangle)
{
    EXPECT_EQ(KPExtras::bezierPathWithJaggedPillInRect({100, 40, -100, -40}, 4),
              KPExtras::bezierPathWithJaggedPillInRect({0, 0, 100, 40}, 4));
    EXPECT_EQ(KPExtras::bezierPathWithJaggedOvalInRect({60, 0, -60, 30}, 4),
              KPExtras::bezierPathWithJaggedOvalInRect({0, 0, 60, 30}, 4));
}

TEST(JaggedShapes, EveryPointLiesInTheBandAlongTheRoundedRectangle)
{
    struct Case {
        bool oval;
        QRectF rect;
        float spacing;
    };
    const Case cases[] = {
        {false, {0, 0, 100, 40}, 4}, {false, {0, 0, 40, 100}, 4},   {false, {10, -20, 300, 30}, 2.5f},
        {false, {0, 0, 50, 50}, 3},  {false, {0, 0, 500, 80}, 7},   {true, {0, 0, 40, 40}, 10},
        {true, {5, 5, 120, 60}, 4},  {true, {0, 0, 30, 200}, 3.5f}, {true, {-50, -50, 400, 401}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.oval ? "oval " : "pill ") << c.rect.width() << " x " << c.rect.height()
                                        << " spacing " << c.spacing);
        const QRectF r = c.rect;
        // Repeats the steps of the shape functions to get the same layout: an oval starts from
        // half of each side, a pill from half the shorter side for both radii. The call then
        // replaces a, b and s with the grown values.
        float a = c.oval ? r.width() / 2 : std::min(r.width(), r.height()) / 2;
        float b = c.oval ? r.height() / 2 : a, s = c.spacing;
        const QRectF grown = KPExtras::_pex_validRectWithRect(r, a, b, s);
        const std::optional<KPExtras::JaggedLayout> layout = KPExtras::jaggedLayout(grown, a, b, s);
        ASSERT_TRUE(layout);
        const double d = layout->pitch;
        const QPointF centre = grown.center();
        const std::vector<std::vector<QPointF>> boundary =
            roundedBoundary(centre, layout->horizontalHalf, layout->verticalHalf, a, b);
        const QPainterPath path = c.oval ? KPExtras::bezierPathWithJaggedOvalInRect(r, c.spacing)
                                         : KPExtras::bezierPathWithJaggedPillInRect(r, c.spacing);
        // Rules out an empty path, over which the loop below would pass without checking a point.
        ASSERT_GT(path.elementCount(), 8);
        for (const QPointF& p : pointsOf(path)) {
            double nearest = std::numeric_limits<double>::max();
            for (const std::vector<QPointF>& piece : boundary)
                for (size_t i = 0; i + 1 < piece.size(); ++i)
                    nearest = std::min(nearest, distanceToSegment(p, piece[i], piece[i + 1]));
            const bool inside = insideRounded(p, centre, layout->horizontalHalf, layout->verticalHalf, a, b);
            // Teeth are cut inwards, so an inner point may be about one pitch deep, with 10% to
            // spare. Outside only a hundredth of a pitch is allowed, for rounding and for the
            // difference between the two corner curves.
            if (inside)
                ASSERT_LE(nearest, 1.1 * d) << p.x() << ", " << p.y();
            else
                ASSERT_LE(nearest, 0.01 * d) << p.x() << ", " << p.y();
        }
    }
}
