/*
 * Checks colour conversions between XYZ, xy, xyY and the 1960 and 1976 scales, the table of the
 * spectral locus, and the estimates of colour temperature. Conversions are run forward and back or
 * compared with fixed numbers, and the forms that write through pointers are held to the results
 * of those that return a structure. Exact comparison is used for table entries, guard values and
 * paths that must compute identically; elsewhere a tolerance allows for rounding. The tests share
 * only constants, so their order does not matter.
 */
#include "color/ChromaticityCCT.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kD65x = 0.31271, kD65y = 0.32902;

TEST(Chromaticity, TristimulusRoundTrips)
{
    // The luminance is taken as 1, so X is x / y = 0.31271 / 0.32902 = 0.95043 and Z is (1 - x -
    // y) / y = 1.0889.
    const ColorTriple XYZ = XYZ_from_xy(kD65x, kD65y);
    EXPECT_DOUBLE_EQ(XYZ.c1, 0.9504285453771807);
    EXPECT_EQ(XYZ.c2, 1);
    EXPECT_DOUBLE_EQ(XYZ.c3, 1.0889003707981277);

    const Chromaticity xy = xy_from_XYZ(XYZ);
    EXPECT_NEAR(xy.x, kD65x, 1e-15);
    EXPECT_NEAR(xy.y, kD65y, 1e-15);

    // These components add up to 1, so x and y equal the first two, and the third member carries
    // the luminance 0.5 unchanged.
    const ColorTriple xyY = xyY_from_XYZ({0.2, 0.5, 0.3});
    EXPECT_DOUBLE_EQ(xyY.c1, 0.2);
    EXPECT_DOUBLE_EQ(xyY.c2, 0.5);
    EXPECT_EQ(xyY.c3, 0.5);
    const ColorTriple back = XYZ_from_xyY(xyY);
    EXPECT_DOUBLE_EQ(back.c1, 0.2);
    EXPECT_DOUBLE_EQ(back.c3, 0.3);

    double x, y, Y, X, Z, Yo;
    // The pointer forms take their outputs first, in the order of their names. Yo receives the
    // recomputed luminance so that Y stays available as input.
    XYZ_to_xyY(&x, &y, &Y, 0.2, 0.5, 0.3);
    EXPECT_EQ(Y, 0.5);
    xyY_to_XYZ(&X, &Yo, &Z, x, y, Y);
    EXPECT_DOUBLE_EQ(X, 0.2);
    xy_to_XYZ(&X, &Yo, &Z, kD65x, kD65y);
    EXPECT_EQ(X, XYZ.c1);
    XYZ_to_xy(&x, &y, XYZ.c1, XYZ.c2, XYZ.c3);
    EXPECT_EQ(x, xy.x);
}

TEST(Chromaticity, GuardsOnlyTheStatedZeros)
{
    // A sum of zero would divide by zero, so black is given the chromaticity of equal energy, one
    // third each, with the luminance left at 0.
    const Chromaticity grey = xy_from_XYZ({0, 0, 0});
    EXPECT_EQ(grey.x, 1.0 / 3.0);
    EXPECT_EQ(grey.y, 1.0 / 3.0);
    const ColorTriple black = xyY_from_XYZ({0, 0, 0});
    EXPECT_EQ(black.c1, 1.0 / 3.0);
    EXPECT_EQ(black.c3, 0);
    // With y = 0 no XYZ can be computed, so all three become 0, and the luminance of 5 is dropped
    // as well.
    const ColorTriple none = XYZ_from_xyY({0.3, 0, 5});
    EXPECT_EQ(none.c1, 0);
    EXPECT_EQ(none.c2, 0);
    EXPECT_EQ(none.c3, 0);
    EXPECT_EQ(XYZ_from_xy(0.3, 0).c2, 0);
    // The denominator is -2x + 12y + 3, which is -3 + 0 + 3 = 0 here, and the quotient becomes
    // infinite.
    EXPECT_TRUE(std::isinf(CIE_1960_uv_from_1931_xy(1.5, 0).x)); // no guard on the denominator
}

TEST(Chromaticity, UniformScalesConvertBothWays)
{
    // For this white the denominator is 6.32282, so u = 4x / 6.32282 = 0.197829 and v = 6y /
    // 6.32282 = 0.312221. The 1976 scale keeps u and multiplies v by 1.5, giving 0.468332.
    const Chromaticity uv = CIE_1960_uv_from_1931_xy(kD65x, kD65y);
    EXPECT_NEAR(uv.x, 0.197829, 1e-6);
    EXPECT_NEAR(uv.y, 0.312221, 1e-6);
    const Chromaticity upvp = CIE_1976_upvp_from_1931_xy(kD65x, kD65y);
    EXPECT_NEAR(upvp.x, 0.197829, 1e-6);
    EXPECT_NEAR(upvp.y, 0.468332, 1e-6);

    for (const Chromaticity xy : {CIE_1931_xy_from_1960_uv(uv.x, uv.y), CIE_1931_xy_from_1976_upvp(upvp.x, upvp.y)}) {
        EXPECT_NEAR(xy.x, kD65x, 1e-15);
        EXPECT_NEAR(xy.y, kD65y, 1e-15);
    }

    const Chromaticity p = CIE_1976_upvp_from_1960_uv(uv.x, uv.y);
    double up, vp;
    uv_1960_to_upvp_1976(&up, &vp, uv.x, uv.y);
    EXPECT_EQ(p.x, up);
    EXPECT_EQ(p.y, vp);
    EXPECT_DOUBLE_EQ(p.y, upvp.y);
    const Chromaticity undone = CIE_1960_uv_from_1976_upvp(up, vp);
    EXPECT_DOUBLE_EQ(undone.x, uv.x);
    EXPECT_DOUBLE_EQ(undone.y, uv.y);
}

TEST(SpectralLocus, TableHoldsThePublishedChromaticities)
{
    ASSERT_EQ(gNum_CIE1931_nm_xy, 471);
    struct Spot { int row; int nm; double x, y; };
    // The rows are 1 nm apart from 360 nm, so a row is the wavelength minus 360: 504 nm is row 144
    // and 830 nm is row 470.
    const Spot spots[] = {{0, 360, 0.17556, 0.005294}, {144, 504, 0.003636, 0.633011},
                          {160, 520, 0.074302, 0.833803}, {340, 700, 0.73469, 0.26531},
                          {470, 830, 0.73469, 0.26531}};
    for (const Spot& s : spots) {
        EXPECT_EQ(gCIE1931_nm_xy[s.row].wavelength, s.nm);
        EXPECT_EQ(gCIE1931_nm_xy[s.row].x, s.x);
        EXPECT_EQ(gCIE1931_nm_xy[s.row].y, s.y);
    }
    // The starting values are reversed so that the first row replaces them. The constants for the
    // extremes are kept apart from the table and must be changed with it.
    double minX = 1, maxX = 0, minY = 1, maxY = 0;
    for (const SpectralLocusPoint& p : gCIE1931_nm_xy) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(minX, gCIE1931_nm_xy_min_x);
    EXPECT_EQ(maxX, gCIE1931_nm_xy_max_x);
    EXPECT_EQ(minY, gCIE1931_nm_xy_min_y);
    EXPECT_EQ(maxY, gCIE1931_nm_xy_max_y);
}

TEST(SpectralLocus, InsideTest)
{
    struct Case { double x, y; bool inside; };
    // The outline is closed by a straight line between the ends of the table. At x = 0.7 that line
    // lies at about y = 0.249, so 0.2 is outside. Apart from the point at 0.8, the rejected points
    // lie within the extremes of the table, so a comparison with the bounding box alone would
    // accept them.
    const Case cases[] = {
        {0.3, 0.3, true},   {0.2, 0.7, true},   {0.6, 0.3, true},
        {0.7, 0.2, false},  // below the line of purples
        {0.1, 0.05, false}, // beyond the violet end
        {0.8, 0.3, false},  // outside the bounding box
        {0.02, 0.8, false}, // left of the green arc
    };
    for (const Case& c : cases)
        EXPECT_EQ(xy_inside_CIE1931_locus(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(PlanckianLocus, PiecewiseCubicByRange)
{
    struct Case { double T, x, y; };
    // 2222 and 4000 K are included as joints between the pieces. Temperatures outside 1667 to
    // 25000 K answer (0, 0), and so does NaN, for which a guard written as "below or above the
    // range" would be false.
    const Case cases[] = {
        {1667, 0.564639, 0.402887}, {2222, 0.503188, 0.415251}, {4000, 0.380528, 0.376734},
        {6500, 0.313494, 0.323663}, {1666, 0, 0},               {25001, 0, 0},
        {NAN, 0, 0},
    };
    for (const Case& c : cases) {
        const Chromaticity xy = CIE_1931_xy_from_CCT(c.T);
        EXPECT_NEAR(xy.x, c.x, 1e-6) << c.T;
        EXPECT_NEAR(xy.y, c.y, 1e-6) << c.T;
    }
    // This is an approximation of its own: converting the xy result for 6500 K would give u =
    // 0.200413, not 0.200495. It has no range check, so 1666 K gives a number here where the xy
    // function answers 0.
    const Chromaticity uv = CIE_1960_uv_from_CCT(6500);
    EXPECT_NEAR(uv.x, 0.200495, 1e-6);
    EXPECT_NEAR(uv.y, 0.310324, 1e-6);
    const Chromaticity unchecked = CIE_1960_uv_from_CCT(1666);
    EXPECT_NEAR(unchecked.x, 0.337363, 1e-6);
    EXPECT_NEAR(unchecked.y, 0.360426, 1e-6);
}

// The lower bound falls between 1666.6 and 1666.7, about where 1,000,000 / 600 lies; the upper
// bound of 1,000,000 is itself excluded.
TEST(PlanckianLocus, ValidTemperatures)
{
    EXPECT_TRUE(is_temp_valid(1666.7));
    EXPECT_FALSE(is_temp_valid(1666.6));
    EXPECT_TRUE(is_temp_valid(999999));
    EXPECT_FALSE(is_temp_valid(1000000));
}

TEST(CCT, RobertsonTableHoldsThePublishedLines)
{
    ASSERT_EQ(gNumIsoTempData, 31);
    const IsoTemperatureLine& first = gIsoTempData[0];
    const IsoTemperatureLine& at100 = gIsoTempData[10];
    const IsoTemperatureLine& last = gIsoTempData[30];
    EXPECT_EQ(first.mired, 0);
    EXPECT_EQ(first.u, 0.18006);
    EXPECT_EQ(first.v, 0.26352);
    EXPECT_EQ(first.t, -0.24341);
    EXPECT_EQ(at100.mired, 100);
    EXPECT_EQ(at100.u, 0.19032);
    EXPECT_EQ(at100.t, -0.47888);
    EXPECT_EQ(last.mired, 600);
    EXPECT_EQ(last.v, 0.36051);
    EXPECT_EQ(last.t, -116.45);
    EXPECT_EQ(gIsoTempData[19].mired, 325);
    EXPECT_EQ(gIsoTempData[19].u, 0.24792); // the corrected value, not the misprint 0.24702
    // Steps of 10 up to row 10, then of 25: row 19 is 100 + 9 * 25 = 325, and row 30 is 100 + 20 *
    // 25 = 600. Mired is 1,000,000 divided by the temperature, so row 0 stands for an infinite
    // one.
    for (int i = 1; i < gNumIsoTempData; ++i)
        EXPECT_EQ(gIsoTempData[i].mired - gIsoTempData[i - 1].mired, i <= 10 ? 10 : 25);
}

TEST(CCT, ThreeMethodsOnTheStandardWhites)
{
    struct Case { double x, y, mcCamy, exponential, robertson; };
    const Case cases[] = {
        {0.31271, 0.32902, 6504.39, 6500.04, 6503.01}, // D65
        {0.44757, 0.40745, 2857.29, 2790.64, 2855.76}, // A, outside the exponential's range
        {0.34567, 0.3585, 5002.10, 5002.42, 5001.80},  // D50
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CCT_from_xy(kCCTMethodMcCamy, c.x, c.y), c.mcCamy, 0.01) << c.x;
        EXPECT_NEAR(CCT_from_xy(kCCTMethodHernandezAndres, c.x, c.y), c.exponential, 0.01) << c.x;
        // An unknown method code is not an error; it falls back to the exponential formula.
        EXPECT_NEAR(CCT_from_xy(7, c.x, c.y), c.exponential, 0.01) << c.x; // any other code
        EXPECT_NEAR(CCT_from_xy(kCCTMethodRobertson, c.x, c.y), c.robertson, 0.01) << c.x;
    }
}

TEST(CCT, RobertsonOutsideItsTableIsZero)
{
    // Zero means that no temperature was found, so callers must test for it before using the
    // result.
    EXPECT_EQ(CCT_from_xy(kCCTMethodRobertson, 0.24, 0.23), 0); // beyond the infinite-temperature line
    EXPECT_EQ(CCT_from_xy(kCCTMethodRobertson, 0.6, 0.38), 0);  // below 1667 K
    EXPECT_EQ(CCT_from_xy(kCCTMethodRobertson, 0.3, 0), 0);
    EXPECT_EQ(CCT_from_XYZ({1e-21, 5e-21, 0}), 0);
    // CCT_from_XYZ uses the Robertson method: the other two would give 6504.39 or 6500.04 for this
    // white.
    EXPECT_NEAR(CCT_from_XYZ(XYZ_from_xy(kD65x, kD65y)), 6503.01, 0.01);
}

TEST(CCT, ExponentialSwitchesToItsHighTemperatureConstants)
{
    // The uv function is used because the xy function answers 0 above 25000 K. The two
    // approximations are not inverses of each other here, so the expected result is 97234 and not
    // the 60000 put in.
    const Chromaticity uv = CIE_1960_uv_from_CCT(60000);
    const Chromaticity xy = CIE_1931_xy_from_1960_uv(uv.x, uv.y);
    EXPECT_NEAR(xy.x, 0.243845, 1e-6);
    EXPECT_NEAR(xy.y, 0.237377, 1e-6);
    EXPECT_NEAR(CCT_from_xy(kCCTMethodHernandezAndres, xy.x, xy.y), 97234, 1);
}

} // namespace
