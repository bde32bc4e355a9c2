/*
 * Checks the rectangle functions against results worked out by hand: spanning points, fitting a
 * shape, centring, and moving one rectangle into another. Tables of cases go through expectRect,
 * with a trace made by text to tell which case failed. The vertical expectations take y as growing
 * upward.
 */
#include "Common/KPGeometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const QRectF& r)
{
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + ", " +
           std::to_string(r.height()) + ")";
}

// Allows a few units in the last place, since values such as 44.8 come out of divisions and need
// not match bit for bit.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_DOUBLE_EQ(actual.x(), expected.x()) << "x";
    EXPECT_DOUBLE_EQ(actual.y(), expected.y()) << "y";
    EXPECT_DOUBLE_EQ(actual.width(), expected.width()) << "width";
    EXPECT_DOUBLE_EQ(actual.height(), expected.height()) << "height";
}

TEST(RectFromPoints, SpansThePointsInEitherOrder)
{
    expectRect(KPMakeRectFromPointToPoint({10, 0}, {0, 10}), {0, 0, 10, 10});
    // The origin takes the smaller of each coordinate, -2 and -1, and the sizes are 3 - -2 = 5 and
    // 7 - -1 = 8.
    expectRect(KPMakeRectFromPointToPoint({-2, 7}, {3, -1}), {-2, -1, 5, 8});
    expectRect(KPMakeRectWithSize({4, 3}), {0, 0, 4, 3});
    EXPECT_EQ(KPOffsetFromPointToPoint({1, 5}, {4, 3}), QPointF(3, -2));
}

TEST(MaxInscribedRect, KeepsTheShapesAspectCentredInTheContainer)
{
    struct Case { QRectF shape, container, expected; };
    // The smaller of the two ratios sets the scale. In the first case 100/200 wins over 100/100,
    // giving 100 by 50, and half of the spare height of 50 becomes y = 25. A side of zero in
    // either rectangle gives the null rectangle.
    const Case cases[] = {
        {{0, 0, 200, 100}, {0, 0, 100, 100}, {0, 25, 100, 50}},
        {{0, 0, 100, 200}, {0, 0, 100, 100}, {25, 0, 50, 100}},
        {{7, 7, 2, 1}, {10, 20, 40, 20}, {10, 20, 40, 20}},      // same aspect: the container itself
        {{0, 0, 1, 1}, {10, 20, 40, 20}, {20, 20, 20, 20}},      // the shape's origin plays no part
        {{0, 0, 0, 100}, {0, 0, 100, 100}, {}},
        {{0, 0, 100, 100}, {0, 0, 100, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.shape) + " in " + text(c.container));
        expectRect(KPMaxInscribedRectInRect(c.shape, c.container), c.expected);
    }
}

TEST(CenteredRect, RoundsSizeThenOriginHalvesUpward)
{
    const QRectF outer(0, 0, 100, 100);
    expectRect(KPCenteredRectInRect({0, 0, 10.4, 10.6}, outer, true), {45, 45, 10, 11}); // y = floor(44.5 + 0.5)
    expectRect(KPCenteredRectInRect({0, 0, 10.4, 10.6}, outer, false), {44.8, 44.7, 10.4, 10.6});
    // The inner origin is ignored: x = 20 + (40 - 10) / 2 = 35 and y = 30 + (60 - 10) / 2 = 55.
    expectRect(KPCenteredRectInRect({500, -500, 10, 10}, {20, 30, 40, 60}, false), {35, 55, 10, 10});
    expectRect(KPCenteredRectInRect({0, 0, 120, 10}, outer, false), {-10, 45, 120, 10}); // overhangs evenly
}

TEST(AppleCenteredRect, SitsAboveCentreWithAQuarterOfTheFreeHeightOverIt)
{
    const QRectF outer(0, 0, 100, 100);
    // Of the free height of 90, three quarters lie below: y = 67.5, which leaves 22.5 above. In
    // the last case y = 10 + 0.75 * 80 = 70.
    expectRect(KPAppleCenteredRectInRect({0, 0, 10, 10}, outer, false), {45, 67.5, 10, 10});
    expectRect(KPAppleCenteredRectInRect({0, 0, 10, 10}, outer, true), {45, 68, 10, 10});
    expectRect(KPAppleCenteredRectInRect({0, 0, 10, 20}, {0, 10, 50, 100}, false), {20, 70, 10, 20});
}

TEST(CapturedRect, MovesTheLeastDistanceIntoTheOuterRect)
{
    const QRectF outer(0, 0, 100, 100);
    struct Case { QRectF inner; bool integral; QRectF expected; };
    // Past the far edge, the origin becomes outer size less inner size, 100 - 20 = 80. Only an
    // inner rectangle too large both ways gives the null one.
    const Case cases[] = {
        {{-5, 10, 20, 20}, false, {0, 10, 20, 20}},
        {{90, 10, 20, 20}, false, {80, 10, 20, 20}},
        {{10, -5, 20, 20}, false, {10, 0, 20, 20}},
        {{10, 95, 20, 20}, false, {10, 80, 20, 20}},
        {{-5, 95, 20, 20}, false, {0, 80, 20, 20}},          // both axes at once
        {{30, 40, 20, 20}, false, {30, 40, 20, 20}},         // inside already
        {{30.2, 40.7, 20.4, 20.6}, true, {30.2, 40.7, 20, 21}}, // inside: only the size rounds
        {{-20, 10, 120, 20}, false, {0, 10, 120, 20}},       // wider only: pinned to the near side
        {{-20, -20, 120, 120}, false, {}},                   // wider and taller
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(c.inner) + (c.integral ? " integral" : ""));
        expectRect(KPCapturedRectInRect(c.inner, outer, c.integral), c.expected);
    }
}

TEST(CapturedRect, IntegralRoundsTowardsTheInsideOfAFractionalOuterRect)
{
    const QRectF outer(0.5, 0.25, 99.8, 99.9); // whole sizes 99 by 99, far edges at 99.5 and 99.25
    expectRect(KPCapturedRectInRect({-5, 10, 20, 20}, outer, true), {1, 10, 20, 20});     // ceil(0.5)
    // Rounding down keeps 79 + 20 = 99 inside the far edge at 99.5; rounding up would end at 100,
    // outside it.
    expectRect(KPCapturedRectInRect({90, 95, 20.4, 20.4}, outer, true), {79, 79, 20, 20}); // floor(99.5 - 20), floor(99.25 - 20)
}

} // namespace
