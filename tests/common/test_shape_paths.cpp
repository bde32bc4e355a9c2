#include "Common/gui/OutlineWalking.h"
#include "Common/gui/ShapePaths.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace KPExtras;

namespace {

// The handle length of a cubic quarter circle of radius 1.
constexpr double kKappa = 0.5522847498307936;

std::string text(QPointF p) { return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")"; }

// The points the outline passes through: moves, line ends and curve ends.
std::vector<QPointF> onCurvePoints(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo() || e.isLineTo())
            points.emplace_back(e.x, e.y);
        else if (e.isCurveTo())
            points.emplace_back(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
    }
    return points;
}

void expectPoints(const QPainterPath& path, const std::vector<QPointF>& expected, double tolerance = 1e-12)
{
    const std::vector<QPointF> actual = onCurvePoints(path);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x(), expected[i].x(), tolerance) << "point " << i << " " << text(actual[i]);
        EXPECT_NEAR(actual[i].y(), expected[i].y(), tolerance) << "point " << i << " " << text(actual[i]);
    }
}

int curveCount(const QPainterPath& path)
{
    int curves = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        curves += path.elementAt(i).isCurveTo();
    return curves;
}

// Twice the signed area of the outline through its on-curve points: positive
// when it runs counter-clockwise with y up.
double signedArea(const QPainterPath& path)
{
    const std::vector<QPointF> p = onCurvePoints(path);
    double area = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        area += p[i].x() * p[i + 1].y() - p[i + 1].x() * p[i].y();
    return area;
}

void expectElement(const QPainterPath& path, int index, QPointF expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(path.elementAt(index).x, expected.x(), tolerance) << "element " << index;
    EXPECT_NEAR(path.elementAt(index).y, expected.y(), tolerance) << "element " << index;
}

TEST(PolygonBySides, StartsStraightUpAndRunsClockwise)
{
    const std::optional<QPainterPath> square = bezierPathWithSides(4, 10.0f);
    ASSERT_TRUE(square);
    expectPoints(*square, {{0, 10}, {10, 0}, {0, -10}, {-10, 0}, {0, 10}}, 1e-5);

    for (const unsigned sides : {3u, 5u, 8u}) {
        SCOPED_TRACE(sides);
        const std::vector<QPointF> points = onCurvePoints(*bezierPathWithSides(sides, 2.0f));
        ASSERT_EQ(points.size(), sides + 1); // closed back to the first vertex
        for (unsigned k = 0; k < sides; ++k) {
            const double angle = M_PI / 2 - k * 2 * M_PI / sides;
            EXPECT_NEAR(points[k].x(), 2 * std::cos(angle), 1e-5) << k;
            EXPECT_NEAR(points[k].y(), 2 * std::sin(angle), 1e-5) << k;
        }
    }
}

TEST(PolygonBySides, NoSidesIsNoPathAndOneSideAMoveAlone)
{
    EXPECT_FALSE(bezierPathWithSides(0, 10.0f));
    EXPECT_FALSE(bezierPathWithSides(0, QRectF(0, 0, 10, 10)));
    const QPainterPath one = *bezierPathWithSides(1, 3.0f);
    ASSERT_EQ(one.elementCount(), 1);
    EXPECT_TRUE(one.elementAt(0).isMoveTo());
    expectElement(one, 0, {0, 3});
}

TEST(PolygonBySides, InRectStretchesToTheSizeButStaysAroundTheOrigin)
{
    const QRectF square = bezierPathWithSides(4, QRectF(100, 100, 40, 20))->boundingRect();
    EXPECT_NEAR(square.x(), -20, 1e-9);
    EXPECT_NEAR(square.y(), -10, 1e-9);
    EXPECT_NEAR(square.width(), 40, 1e-9);
    EXPECT_NEAR(square.height(), 20, 1e-9);

    // A triangle's unit bounds reach 1 up and 0.5 down: stretched to 30 high
    // its apex stands 20 above the origin.
    const QPainterPath triangle = *bezierPathWithSides(3, QRectF(0, 0, 30, 30));
    EXPECT_NEAR(triangle.boundingRect().width(), 30, 1e-9);
    EXPECT_NEAR(triangle.boundingRect().height(), 30, 1e-9);
    EXPECT_NEAR(triangle.elementAt(0).x, 0, 1e-9);
    EXPECT_NEAR(triangle.elementAt(0).y, 20, 1e-5);
}

TEST(PolygonAtCentre, StartsRightOfTheCentreAndRunsCounterClockwise)
{
    expectPoints(bezierPathWithPolygonAt({5, 5}, 2.0f, 4), {{7, 5}, {5, 7}, {3, 5}, {5, 3}, {7, 5}}, 1e-6);
    EXPECT_GT(signedArea(bezierPathWithPolygonAt({0, 0}, 1.0f, 6)), 0);
    EXPECT_EQ(bezierPathWithPolygonAt({5, 5}, 2.0f, 0).elementCount(), 0);
    EXPECT_EQ(bezierPathWithPolygonAt({5, 5}, 2.0f, -3).elementCount(), 0);
}

// x 10, y 20, maxX 50, maxY 80, midX 30, midY 50.
const QRectF kBox(10, 20, 40, 60);

TEST(TriangleByDirection, IsClosedThroughThreePointsInTheTablesOrder)
{
    struct Case { int pointing; std::vector<QPointF> points; };
    const Case cases[] = {
        {0, {{50, 20}, {10, 20}, {30, 80}}},
        {1, {{10, 80}, {50, 80}, {30, 20}}},
        {2, {{50, 80}, {50, 20}, {10, 50}}},
        {3, {{10, 20}, {10, 80}, {50, 50}}},
        {7, {{50, 20}, {10, 20}, {30, 80}}},  // unknown directions point up
        {-1, {{50, 20}, {10, 20}, {30, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointing);
        std::vector<QPointF> closed = c.points;
        closed.push_back(c.points.front());
        expectPoints(bezierPathWithTriangleInRect(kBox, static_cast<KPDirection>(c.pointing)), closed);
    }
}

TEST(TriangleByEdge, IsOpenWithItsBaseOnTheEdge)
{
    struct Case { KPRectEdge edge; std::vector<QPointF> points; };
    const Case cases[] = {
        {KPRectEdge::MinX, {{10, 20}, {10, 80}, {50, 50}}},
        {KPRectEdge::MinY, {{10, 20}, {50, 20}, {30, 80}}},
        {KPRectEdge::MaxX, {{50, 20}, {50, 80}, {10, 50}}},
        {KPRectEdge::MaxY, {{10, 80}, {50, 80}, {30, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.edge));
        const QPainterPath triangle = bezierPathWithTriangleInRect(kBox, c.edge);
        expectPoints(triangle, c.points);
        EXPECT_EQ(triangle.elementCount(), 3); // no line back to the start
    }
    EXPECT_TRUE(bezierPathWithTriangleInRect(kBox, static_cast<KPRectEdge>(4)).isEmpty());
}

TEST(Arrow, HasItsApexHeadAndInsetTailWhereTheTableSays)
{
    // In (0, 0, 40, 60) with head length 20 and tail inset 20: apex (20, 60),
    // head corners at y 40, and a tail 20 wide from x 10 to 30.
    const QRectF r(0, 0, 40, 60);
    struct Case { int pointing; QRectF rect; double hl, tail; std::vector<QPointF> points; };
    const Case cases[] = {
        {0, r, 20, 20, {{20, 60}, {40, 40}, {30, 40}, {30, 0}, {10, 0}, {10, 40}, {0, 40}}},
        {1, r, 20, 20, {{20, 0}, {40, 20}, {30, 20}, {30, 60}, {10, 60}, {10, 20}, {0, 20}}},
        {2, r, 10, 20, {{0, 30}, {10, 60}, {10, 50}, {40, 50}, {40, 10}, {10, 10}, {10, 0}}},
        {3, r, 10, 20, {{40, 30}, {30, 60}, {30, 50}, {0, 50}, {0, 10}, {30, 10}, {30, 0}}},
        {9, r, 20, 20, {{20, 0}, {40, 20}, {30, 20}, {30, 60}, {10, 60}, {10, 20}, {0, 20}}}, // unknown: down
        // A head longer than the rectangle is not shortened: its corners lie below it.
        {0, {0, 0, 40, 10}, 20, 20, {{20, 10}, {40, -10}, {30, -10}, {30, 0}, {10, 0}, {10, -10}, {0, -10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointing);
        std::vector<QPointF> closed = c.points;
        closed.push_back(c.points.front());
        expectPoints(bezierPathWithArrowInRect(c.rect, c.hl, c.tail, static_cast<KPDirection>(c.pointing)), closed);
    }
}

TEST(RoundedRectangle, ClampsTheRadiusToHalfTheSmallerSide)
{
    // Radius 50 on 40 × 20 rounds with 10: the corners meet in the middle of
    // the short sides.
    const QPainterPath path = bezierPathWithRoundedRectangle({0, 0, 40, 20}, 50);
    expectPoints(path, {{20, 20}, {10, 20}, {0, 10}, {10, 0}, {30, 0}, {40, 10}, {30, 20}, {20, 20}});
    EXPECT_EQ(curveCount(path), 4);
    EXPECT_GT(signedArea(path), 0); // counter-clockwise with y up
}

TEST(RoundedRectangle, RunsCounterClockwiseFromTheTopMiddleWithQuarterCircleCorners)
{
    const QPainterPath path = bezierPathWithRoundedRectangle({0, 0, 100, 50}, 5);
    expectPoints(path, {{50, 50}, {5, 50}, {0, 45}, {0, 5}, {5, 0}, {95, 0}, {100, 5}, {100, 45}, {95, 50}, {50, 50}});
    // The first corner bulges out towards (0, 50): its handles run along the
    // top and the left side, towards the corner.
    ASSERT_TRUE(path.elementAt(2).isCurveTo());
    expectElement(path, 2, {5 - 5 * kKappa, 50});
    expectElement(path, 3, {0, 45 + 5 * kKappa});
    EXPECT_FALSE(path.contains(QPointF(0.5, 49.5)));
    EXPECT_TRUE(path.contains(QPointF(1.5, 48.5))); // 4.95 from the arc's centre (5, 45)
}

TEST(RoundedRectangle, RoundsTheRadiusToSinglePrecision)
{
    const QPainterPath path = bezierPathWithRoundedRectangle({0, 0, 0.3, 1}, 1);
    ASSERT_TRUE(path.elementAt(1).isLineTo());
    EXPECT_EQ(path.elementAt(1).x, static_cast<double>(0.15f));
    EXPECT_NE(path.elementAt(1).x, 0.15);
}

TEST(RoundedRectangle, NoRadiusIsThePlainRectangleAndNoAreaAppendsNothing)
{
    const std::vector<QPointF> plain = {{10, 20}, {50, 20}, {50, 80}, {10, 80}, {10, 20}};
    expectPoints(bezierPathWithRoundedRectangle(kBox, 0), plain);
    expectPoints(bezierPathWithRoundedRectangle(kBox, -3), plain);

    QPainterPath existing;
    existing.moveTo(1, 2);
    existing.lineTo(3, 4);
    for (const QRectF& empty : {QRectF(0, 0, 0, 10), QRectF(0, 0, 10, -1), QRectF()}) {
        QPainterPath path = existing;
        appendBezierPathWithRoundedRectangle(path, empty, 5);
        EXPECT_EQ(path, existing);
    }
}

TEST(RoundedRectangle, AppendsANewSubpathAfterWhatIsThere)
{
    QPainterPath path;
    path.moveTo(-5, -5);
    path.lineTo(-1, -5);
    appendBezierPathWithRoundedRectangle(path, {0, 0, 40, 20}, 5);
    ASSERT_GT(path.elementCount(), 3);
    expectElement(path, 0, {-5, -5});
    EXPECT_TRUE(path.elementAt(2).isMoveTo());
    expectElement(path, 2, {20, 20});
}

TEST(RoundRectInRect, IsFourCentredArcsFromTheLeftSide)
{
    const QPainterPath path = bezierPathWithRoundRectInRect({0, 0, 100, 50}, 10);
    expectPoints(path, {{0, 10}, {10, 0}, {90, 0}, {100, 10}, {100, 40}, {90, 50}, {10, 50}, {0, 40}, {0, 10}});
    EXPECT_EQ(curveCount(path), 4);
    // From 180° to 270° about (10, 10): down the left side into the bottom
    // edge (Qt's arcs carry their handle factor to ten digits).
    ASSERT_TRUE(path.elementAt(1).isCurveTo());
    expectElement(path, 1, {0, 10 - 10 * kKappa}, 1e-9);
    expectElement(path, 2, {10 - 10 * kKappa, 0}, 1e-9);
    EXPECT_GT(signedArea(path), 0);

    expectPoints(bezierPathWithRoundRectInRect({0, 0, 100, 50}, 100),
                 {{0, 25}, {25, 0}, {75, 0}, {100, 25}, {75, 50}, {25, 50}, {0, 25}});
    // A zero radius leaves the corners: the arcs shrink to them.
    expectPoints(bezierPathWithRoundRectInRect({0, 0, 100, 50}, 0), {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
}

TEST(Capsule, RoundsWithHalfTheSmallerSide)
{
    EXPECT_EQ(bezierPathWithCapsule(QRectF(0, 0, 100, 40)), bezierPathWithRoundedRectangle({0, 0, 100, 40}, 20));
    EXPECT_EQ(bezierPathWithCapsule(QRectF(0, 0, 30, 90)), bezierPathWithRoundedRectangle({0, 0, 30, 90}, 15));
}

TEST(CapsuleWithEnds, RoundsTheChosenEndsWithHalfTheHeight)
{
    const QRectF r(0, 0, 100, 40);
    struct Case { int ends; std::vector<QPointF> points; int curves; };
    const Case cases[] = {
        {0, {{50, 40}, {0, 40}, {0, 0}, {100, 0}, {100, 40}, {50, 40}}, 0},
        {kCapsuleRoundLeftEnd, {{50, 40}, {20, 40}, {0, 20}, {20, 0}, {100, 0}, {100, 40}, {50, 40}}, 2},
        {kCapsuleRoundRightEnd, {{50, 40}, {0, 40}, {0, 0}, {80, 0}, {100, 20}, {80, 40}, {50, 40}}, 2},
        {kCapsuleRoundLeftEnd | kCapsuleRoundRightEnd,
         {{50, 40}, {20, 40}, {0, 20}, {20, 0}, {80, 0}, {100, 20}, {80, 40}, {50, 40}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ends);
        const QPainterPath path = bezierPathWithCapsule(r, c.ends);
        expectPoints(path, c.points);
        EXPECT_EQ(curveCount(path), c.curves);
    }
    // Half the height whatever the width: on a tall rectangle the ends reach
    // past its middle.
    expectPoints(bezierPathWithCapsule(QRectF(0, 0, 40, 100), 3),
                 {{20, 100}, {50, 100}, {0, 50}, {50, 0}, {90, 0}, {40, 50}, {-10, 100}, {20, 100}});
}

class StrokeInside : public testing::Test {
protected:
    StrokeInside() : image(60, 60, QImage::Format_RGB32), painter(&image)
    {
        image.fill(Qt::white);
        painter.setPen(QPen(Qt::black, 4));
        square.addRect(10, 10, 40, 40);
    }
    bool inked(int x, int y) const { return image.pixelColor(x, y) == QColor(Qt::black); }

    QImage image;
    QPainter painter;
    QPainterPath square;
};

TEST_F(StrokeInside, PaintsThePensWidthInsideTheOutlineOnly)
{
    strokeInside(square, painter);
    painter.end();
    for (const int y : {20, 30, 40}) {
        EXPECT_TRUE(inked(11, y) && inked(12, y) && inked(47, y) && inked(48, y)) << y;
        EXPECT_FALSE(inked(8, y) || inked(9, y) || inked(51, y)) << y; // outside
        EXPECT_FALSE(inked(15, y) || inked(30, y) || inked(44, y)) << y; // beyond the pen's width
    }
}

TEST_F(StrokeInside, ClipsToTheRectangleAndReplacesTheClipForTheStroke)
{
    painter.setClipRect(QRectF(0, 0, 5, 5)); // a caller's clip the stroke does not respect
    strokeInsideWithinRect(square, {0, 0, 30, 60}, painter);
    EXPECT_EQ(painter.pen().widthF(), 4);
    EXPECT_EQ(painter.clipBoundingRect(), QRectF(0, 0, 5, 5));
    painter.end();
    EXPECT_TRUE(inked(11, 30));
    EXPECT_TRUE(inked(20, 11));
    EXPECT_FALSE(inked(48, 30)); // the right side lies outside the rectangle
    EXPECT_FALSE(inked(35, 11));
}

TEST(OutlineWalking, DrawsLinesGreenAndCurvesAsBlueChordsMirroredAboutTheOrigin)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    KPOutlineWalkContext context{painter, {5, 30}};
    EXPECT_EQ(myNewPathProc(context), 0);
    EXPECT_EQ(myLineProc({0, 0}, {20, 0}, context), 0);   // (5, 30) to (25, 30)
    EXPECT_EQ(myLineProc({0, 10}, {0, 20}, context), 0);  // (5, 20) to (5, 10): y counts down from the origin
    EXPECT_EQ(myCurveProc({20, 0}, {30, 25}, {20, 20}, context), 0); // (25, 30) to (25, 10)
    EXPECT_EQ(myClosePathProc(context), 0);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::blue)); // the last colour stays set
    painter.end();

    EXPECT_EQ(image.pixelColor(15, 30), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(5, 15), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(5, 35), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(25, 20), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(35, 5), QColor(Qt::white)); // the control point is not drawn to
}

} // namespace
