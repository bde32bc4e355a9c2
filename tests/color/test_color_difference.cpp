#include "tests/ReferenceDifferences.h"
#include "bench/LabPairs.h"
#include "color/ColorDifference.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kSixDecimals = 1e-6;

ColorTuple lab(double L, double a, double b) { return {L, a, b, 1}; }

TEST(LCHab, UsesTheFastArcTangent)
{
    const ColorTuple lch = LCHab_from_Lab({50, 3, 4, 0.25});
    EXPECT_EQ(lch.c1, 50);
    EXPECT_EQ(lch.c2, 5);
    EXPECT_EQ(lch.c3, fast_atan2(4, 3));
    EXPECT_NE(lch.c3, std::atan2(4, 3));
    EXPECT_EQ(lch.alpha, 0.25);
    EXPECT_EQ(LCHab_from_Lab(lab(60, 0, 0)).c3, 1.5707981633974484);

    // The approximate hue does not survive the round trip.
    const ColorTuple back = Lab_from_LCHab(LCHab_from_Lab(lab(50, 20, 30)));
    EXPECT_NEAR(back.c2, 20.0787, 1e-4);
    EXPECT_NEAR(back.c3, 29.9474, 1e-4);
}

TEST(LCHab, ExactHueIsTheArcTangentAndZeroWithoutChroma)
{
    struct Case {
        ColorTuple lab;
        double hue;
    };
    const Case cases[] = {
        {{50, 3, 4, 0.25}, std::atan2(4.0, 3.0)},
        {lab(50, -40, 0), kPi},
        {lab(50, -40, -0.0), -kPi},
        {lab(50, 0, -82.75), -kPi / 2},
        {lab(60, 0, 0), 0},
        {lab(60, -0.0, -0.0), 0},
    };
    for (const Case& c : cases) {
        const ColorTuple lch = LCHab_from_Lab_exact(c.lab);
        EXPECT_EQ(lch.c1, c.lab.c1);
        EXPECT_EQ(lch.c2, std::hypot(c.lab.c2, c.lab.c3));
        EXPECT_EQ(lch.c3, c.hue) << c.lab.c2 << ", " << c.lab.c3;
        EXPECT_EQ(lch.alpha, c.lab.alpha);
    }
    // A chroma far below any threshold still has its hue.
    EXPECT_EQ(LCHab_from_Lab_exact(lab(50, 1e-300, 1e-300)).c3, kPi / 4);
}

TEST(ColorDifference, IdenticalColoursDifferByNothing)
{
    const ColorTuple colours[] = {lab(50, 20, 30), lab(10, 5, -5), lab(60, 0, 0), lab(95, -80, 90)};
    for (const ColorTuple& c : colours) {
        const ColorTuple lch = LCHab_from_Lab(c);
        EXPECT_EQ(delta_E_Lab_CIE1976(c, c), 0);
        EXPECT_EQ(delta_H_Lab_CIE1976(c, c), 0);
        EXPECT_EQ(delta_E_Lab_CIE1994(0, c, c), 0);
        EXPECT_EQ(delta_E_Lab_CIE1994(1, c, c), 0);
        EXPECT_EQ(delta_E_Lab_CIE2000(c, c), 0);
        EXPECT_EQ(delta_E_Lab_CMC(c, c, 2, 1), 0);
        EXPECT_EQ(delta_E_LCh_CMC(lch, lch, 2, 1), 0);
        EXPECT_EQ(deltaE_Luv(c, c), 0);
        EXPECT_EQ(deltaE_uv(c, c), 0);
    }
}

TEST(ColorDifference, ReferenceAndSampleOfTheFigures)
{
    const ColorTuple ref = lab(50, 20, 30), smp = lab(52, 22, 28);
    EXPECT_NEAR(delta_E_Lab_CIE1976(ref, smp), 3.464102, kSixDecimals);
    EXPECT_EQ(delta_L_Lab_CIE1976(ref, smp), 2);
    EXPECT_NEAR(delta_C_Lab_CIE1976(ref, smp), std::hypot(22, 28) - std::hypot(20, 30), 1e-15);
    EXPECT_NEAR(delta_H_Lab_CIE1976(ref, smp), 2.792958, kSixDecimals);
    EXPECT_NEAR(delta_E_Lab_CIE1994(0, ref, smp), 2.704555, kSixDecimals);
    EXPECT_NEAR(delta_E_Lab_CIE1994(1, ref, smp), 2.114640, kSixDecimals);
    EXPECT_NEAR(delta_E_Lab_CIE2000(ref, smp), 2.901200, kSixDecimals);
    EXPECT_NEAR(delta_E_Lab_CMC(ref, smp, 2, 1), 3.561759, kSixDecimals);

    const ColorTuple lch1 = LCHab_from_Lab(ref), lch2 = LCHab_from_Lab(smp);
    EXPECT_NEAR(delta_E_LCh_CMC(lch1, lch2, 2, 1), 3.543010, kSixDecimals);
    EXPECT_NEAR(delta_L_LCh_CMC(lch1, lch2, 2), 0.918853, kSixDecimals);
    EXPECT_NEAR(delta_C_LCh_CMC(lch1, lch2, 1), -0.202930, kSixDecimals);
    EXPECT_NEAR(delta_H_LCh_CMC(lch1, lch2), 3.415765, kSixDecimals);
    EXPECT_NEAR(degrees_from_radians(angular_distance(lch1.c3, lch2.c3, kTwoPi)), -4.429239, kSixDecimals);
}

TEST(ColorDifference, WeightsComeFromTheReference)
{
    const ColorTuple ref = lab(50, 20, 30), smp = lab(52, 22, 28);
    EXPECT_NE(delta_E_Lab_CMC(ref, smp, 2, 1), delta_E_Lab_CMC(smp, ref, 2, 1));
    EXPECT_NE(delta_E_Lab_CIE1994(0, ref, smp), delta_E_Lab_CIE1994(0, smp, ref));
    EXPECT_DOUBLE_EQ(delta_E_Lab_CIE2000(ref, smp), delta_E_Lab_CIE2000(smp, ref)); // symmetric
    EXPECT_EQ(delta_L_LCh_CMC(LCHab_from_Lab(ref), LCHab_from_Lab(smp), -2),
              -delta_L_LCh_CMC(LCHab_from_Lab(ref), LCHab_from_Lab(smp), 2));
}

TEST(ColorDifference, SharpTestPairOfCIEDE2000)
{
    const ColorTuple ref = lab(50, 2.6772, -79.7751), smp = lab(50, 0, -82.7485);
    EXPECT_NEAR(delta_E_Lab_CIE2000(ref, smp), 2.042460, kSixDecimals);
    // The approximate hue of the LCh route changes ΔH here.
    EXPECT_NEAR(delta_E_Lab_CMC(ref, smp, 2, 1), 1.738736, kSixDecimals);
    EXPECT_NEAR(delta_E_LCh_CMC(LCHab_from_Lab(ref), LCHab_from_Lab(smp), 2, 1), 1.536230, kSixDecimals);
}

TEST(ColorDifference, CIEDE2000MatchesThePublishedTestData)
{
    for (const CIEDE2000TestPair& c : kCIEDE2000TestPairs)
        EXPECT_NEAR(delta_E_Lab_CIE2000(lab(c.L1, c.a1, c.b1), lab(c.L2, c.a2, c.b2)), c.dE, 5e-5)
            << c.L1 << " " << c.a1 << " " << c.b1;
}

// Parts signed sample minus reference, weighted by the reference; ΔE is the
// library's own and the root of the parts' squares.
TEST(ColorDifference, CIE1994PartsForBothApplications)
{
    const ColorTuple pairs[][2] = {
        {lab(50, 20, 30), lab(52, 22, 28)},  {lab(52, 22, 28), lab(50, 20, 30)}, {lab(60, 0, 0), lab(62, 0, 0)},
        {lab(40, -60, 10), lab(38, -55, 18)}, {lab(90, 1, -2), lab(91, -1, 2)},
    };
    for (const auto& pair : pairs) {
        const ColorTuple ref = pair[0], smp = pair[1];
        for (const uint8_t application : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(testing::Message() << ref.c1 << " " << ref.c2 << " " << ref.c3 << " app "
                                            << int(application));
            const ColorDifferenceParts parts = delta_Lab_CIE1994_parts(application, ref, smp);
            const ReferenceDifference expected =
                reference_CIE1994(application == 1, ref.c1, ref.c2, ref.c3, smp.c1, smp.c2, smp.c3);
            EXPECT_EQ(parts.delta_E, delta_E_Lab_CIE1994(application, ref, smp));
            EXPECT_NEAR(parts.delta_E, expected.dE, 1e-12);
            EXPECT_NEAR(parts.delta_L, expected.dL, 1e-12);
            EXPECT_NEAR(parts.delta_C, expected.dC, 1e-12);
            EXPECT_NEAR(parts.delta_H, expected.dH, 1e-9);
        }
    }
    // The figures' pair: textiles halve the lightness difference of 2.
    const ColorDifferenceParts textiles = delta_Lab_CIE1994_parts(1, lab(50, 20, 30), lab(52, 22, 28));
    EXPECT_EQ(textiles.delta_L, 1);
    EXPECT_NEAR(textiles.delta_E, 2.114640, kSixDecimals);
}

TEST(ColorDifference, DarkReferenceSwitchesTheLightnessWeight)
{
    const ColorTuple dark1 = LCHab_from_Lab(lab(10, 5, -5)), dark2 = LCHab_from_Lab(lab(12, 6, -4));
    EXPECT_NEAR(delta_L_LCh_CMC(dark1, dark2, 2), 2 / (2 * 0.511), kSixDecimals);
    EXPECT_NEAR(delta_L_LCh_CMC(dark1, dark2, 2), 1.956947, kSixDecimals);
    // At L1 = 16 the formula branch applies: SL = 0.511229.
    const ColorTuple at16 = {16, 10, 0, 1}, above = {17, 10, 0, 1};
    EXPECT_NEAR(delta_L_LCh_CMC(at16, above, 1), 1 / 0.511229, 1e-5);
}

TEST(ColorDifference, NeutralColours)
{
    const ColorTuple grey1 = lab(60, 0, 0), grey2 = lab(62, 0, 0);
    const ColorTuple lch1 = LCHab_from_Lab(grey1), lch2 = LCHab_from_Lab(grey2);
    EXPECT_NEAR(delta_E_Lab_CIE1994(0, grey1, grey2), 2, 1e-12);
    EXPECT_NEAR(delta_E_Lab_CIE1994(1, grey1, grey2), 1, 1e-12);
    EXPECT_NEAR(delta_E_Lab_CIE2000(grey1, grey2), 1.734830, kSixDecimals);
    EXPECT_NEAR(delta_E_Lab_CMC(grey1, grey2, 2, 1), 0.837503, kSixDecimals);
    EXPECT_NEAR(delta_E_LCh_CMC(lch1, lch2, 2, 1), 0.837503, kSixDecimals);
    EXPECT_EQ(delta_H_LCh_CMC(lch1, lch2), 0);
    EXPECT_EQ(lch1.c3, 1.5707981633974484);
    EXPECT_EQ(lch2.c3, 1.5707981633974484);

    // F = 0 for a neutral reference makes T irrelevant.
    const ColorTuple grey = lab(50, 0, 0), colour = lab(50, 3, 4);
    EXPECT_NEAR(delta_E_Lab_CMC(grey, colour, 2, 1), 7.836991, kSixDecimals);
    EXPECT_NEAR(delta_E_LCh_CMC(LCHab_from_Lab(grey), LCHab_from_Lab(colour), 2, 1), 7.836991, kSixDecimals);
    EXPECT_NEAR(delta_E_Lab_CIE2000(grey, colour), 5.302206, kSixDecimals);
    EXPECT_NEAR(delta_E_Lab_CIE1994(0, grey, colour), 5, 1e-12);
}

TEST(ColorDifference, EqualHuesGiveNoHueDifferenceDespiteRounding)
{
    const ColorTuple ref = lab(50, 1, 2), smp = lab(50, 3, 6);
    const double dH2 = 4.0 + 16.0 - std::pow(std::hypot(3, 6) - std::hypot(1, 2), 2);
    ASSERT_LT(dH2, 0); // the rounding this guards against
    EXPECT_EQ(delta_H_Lab_CIE1976(ref, smp), 0);
    const ColorTuple lch1 = LCHab_from_Lab(ref), lch2 = LCHab_from_Lab(smp);
    EXPECT_EQ(delta_H_LCh_CMC(lch1, lch2), 0);
    EXPECT_NEAR(delta_E_LCh_CMC(lch1, lch2, 2, 1), 5.758601, kSixDecimals);
    EXPECT_DOUBLE_EQ(delta_E_LCh_CMC(lch1, lch2, 2, 1), std::fabs(delta_C_LCh_CMC(lch1, lch2, 1)));
}

TEST(ColorDifference, CMCHueBandIncludesBothEnds)
{
    // A neutral-lightness pair that isolates T: SH = SC·(F·T + 1 − F).
    auto T_at = [](double degrees) {
        const double C = 30, h = degrees * kPi / 180;
        const ColorTuple ref = {50, C, h, 1}, smp = {50, C, h + 0.01, 1};
        const double SC = 0.0638 * C / (1 + 0.0131 * C) + 0.638;
        const double F = std::sqrt(std::pow(C, 4) / (std::pow(C, 4) + 1900));
        const ColorTuple a = Lab_from_LCHab(ref), b = Lab_from_LCHab(smp);
        const double dH = std::sqrt(std::pow(b.c2 - a.c2, 2) + std::pow(b.c3 - a.c3, 2) -
                                    std::pow(std::hypot(b.c2, b.c3) - std::hypot(a.c2, a.c3), 2));
        const double SH = dH / delta_H_LCh_CMC(ref, smp);
        return (SH / SC - 1 + F) / F;
    };
    EXPECT_NEAR(T_at(164), 0.736590, 1e-6);
    EXPECT_NEAR(T_at(163.9), 0.738434, 1e-6);
    EXPECT_NEAR(T_at(345), 0.56 + std::fabs(0.2 * std::cos((345.0 + 168) * kPi / 180)), 1e-6);
    EXPECT_NEAR(T_at(345 - 360), T_at(345), 1e-9); // any angle is reduced into [0, 360)
}

TEST(ColorDifference, CIE1994GraphicArtsForEveryCodeButOne)
{
    const ColorTuple ref = lab(50, 20, 30), smp = lab(52, 22, 28);
    for (uint8_t code : {0, 2, 255})
        EXPECT_EQ(delta_E_Lab_CIE1994(code, ref, smp), delta_E_Lab_CIE1994(0, ref, smp));
    EXPECT_NE(delta_E_Lab_CIE1994(1, ref, smp), delta_E_Lab_CIE1994(0, ref, smp));
}

TEST(ColorDifference, CIELUVDistances)
{
    EXPECT_DOUBLE_EQ(deltaE_Luv({50, 10, 20, 1}, {52, 13, 24, 1}), std::sqrt(4.0 + 9 + 16));
    EXPECT_DOUBLE_EQ(deltaE_uv({0, 10, 20, 1}, {99, 13, 24, 1}), 5);
}

TEST(ColorDifference, ZeroWeightsFollowIEEE)
{
    const ColorTuple ref = lab(50, 20, 30), smp = lab(52, 22, 28);
    EXPECT_TRUE(std::isinf(delta_E_Lab_CMC(ref, smp, 0, 1)));
    EXPECT_TRUE(std::isinf(delta_L_LCh_CMC(LCHab_from_Lab(ref), LCHab_from_Lab(smp), 0)));
}

// CIEDE2000 as its formula is written, four cosines and all: the library's
// faster form must agree with it on every benchmark pair.
double ciede2000_as_written(ColorTuple lab1, ColorTuple lab2)
{
    const double rad = kPi / 180;
    const double C1 = std::hypot(lab1.c2, lab1.c3), C2 = std::hypot(lab2.c2, lab2.c3);
    const double Cbar = (C1 + C2) / 2;
    const double G = 1 + (1 - std::sqrt(std::pow(Cbar, 7) / (std::pow(Cbar, 7) + std::pow(25.0, 7)))) / 2;
    const double a1p = lab1.c2 * G, a2p = lab2.c2 * G;
    const double C1p = std::hypot(a1p, lab1.c3), C2p = std::hypot(a2p, lab2.c3);
    double h1p = std::atan2(lab1.c3, a1p) * 180 / kPi, h2p = std::atan2(lab2.c3, a2p) * 180 / kPi;
    if (h1p < 0) h1p += 360;
    if (h2p < 0) h2p += 360;
    const double Hbar = std::fabs(h1p - h2p) > 180 ? (h1p + h2p + 360) / 2 : (h1p + h2p) / 2;
    const double T = 1 - 0.17 * std::cos((Hbar - 30) * rad) + 0.24 * std::cos(2 * Hbar * rad) +
                     0.32 * std::cos((3 * Hbar + 6) * rad) - 0.20 * std::cos((4 * Hbar - 63) * rad);
    double dhp = h2p - h1p;
    if (std::fabs(dhp) > 180) dhp += h1p >= h2p ? 360 : -360;
    const double dLp = lab2.c1 - lab1.c1, dCp = C2p - C1p;
    const double dHp = 2 * std::sqrt(C1p * C2p) * std::sin(dhp / 2 * rad);
    const double Lbar = (lab1.c1 + lab2.c1) / 2, Cbarp = (C1p + C2p) / 2;
    const double SL = 1 + 0.015 * std::pow(Lbar - 50, 2) / std::sqrt(20 + std::pow(Lbar - 50, 2));
    const double SC = 1 + 0.045 * Cbarp, SH = 1 + 0.015 * Cbarp * T;
    const double dTheta = 30 * std::exp(-std::pow((Hbar - 275) / 25, 2));
    const double RT = -2 * std::sqrt(std::pow(Cbarp, 7) / (std::pow(Cbarp, 7) + std::pow(25.0, 7))) *
                      std::sin(2 * dTheta * rad);
    return std::sqrt(std::pow(dLp / SL, 2) + std::pow(dCp / SC, 2) + std::pow(dHp / SH, 2) +
                     RT * (dCp / SC) * (dHp / SH));
}

// CMC from LCh records as its formula is written: the root of the sum of the
// squares of the three published components.
double cmc_lch_as_written(ColorTuple lch1, ColorTuple lch2)
{
    return std::sqrt(std::pow(delta_C_LCh_CMC(lch1, lch2, 1), 2) + std::pow(delta_L_LCh_CMC(lch1, lch2, 2), 2) +
                     std::pow(delta_H_LCh_CMC(lch1, lch2), 2));
}

// CMC from Lab as its formula is written: the reference hue from atan2,
// reduced with floor, and T from two cosines of it.
double cmc_lab_as_written(ColorTuple lab1, ColorTuple lab2)
{
    const double C1 = std::hypot(lab1.c2, lab1.c3), C2 = std::hypot(lab2.c2, lab2.c3);
    const double SL = lab1.c1 < 16 ? 0.511 : 0.040975 * lab1.c1 / (1 + 0.01765 * lab1.c1);
    const double SC = 0.0638 * C1 / (1 + 0.0131 * C1) + 0.638;
    double h1 = 0;
    if (C1 >= 1e-6) {
        h1 = std::atan2(lab1.c3, lab1.c2) * 180 / kPi;
        h1 -= std::floor(h1 / 360) * 360;
    }
    const double T = (164 <= h1 && h1 <= 345) ? 0.56 + std::fabs(0.2 * std::cos((h1 + 168) * kPi / 180))
                                              : 0.36 + std::fabs(0.4 * std::cos((h1 + 35) * kPi / 180));
    const double F = std::sqrt(std::pow(C1, 4) / (std::pow(C1, 4) + 1900));
    const double SH = SC * (F * T + 1 - F);
    const double dH2 = std::pow(lab2.c2 - lab1.c2, 2) + std::pow(lab2.c3 - lab1.c3, 2) - std::pow(C2 - C1, 2);
    return std::sqrt(dH2 / (SH * SH) + std::pow((lab2.c1 - lab1.c1) / (2 * SL), 2) + std::pow((C2 - C1) / SC, 2));
}

double relative_difference(double value, double expected) { return std::fabs(value - expected) / expected; }

TEST(ColorDifference, FastFormsAgreeWithTheFormulasAsWritten)
{
    double worst2000 = 0, worstLabCMC = 0, worstLChCMC = 0;
    for (const auto& [ref, smp] : benchmark_lab_pairs()) {
        worst2000 = std::max(worst2000, relative_difference(delta_E_Lab_CIE2000(ref, smp), ciede2000_as_written(ref, smp)));
        worstLabCMC = std::max(worstLabCMC, relative_difference(delta_E_Lab_CMC(ref, smp, 2, 1), cmc_lab_as_written(ref, smp)));
        const ColorTuple lch1 = LCHab_from_Lab(ref), lch2 = LCHab_from_Lab(smp);
        worstLChCMC = std::max(worstLChCMC, relative_difference(delta_E_LCh_CMC(lch1, lch2, 2, 1), cmc_lch_as_written(lch1, lch2)));
    }
    EXPECT_LT(worst2000, 1e-12);
    EXPECT_LT(worstLabCMC, 1e-12);
    EXPECT_LT(worstLChCMC, 1e-12);
}

// Where the fast forms branch: hues at the ends of the CMC band, on the axes and
// opposite each other, and chromas at and around zero.
TEST(ColorDifference, FastFormsAgreeAtTheirBranches)
{
    const double hues[] = {0, 90, 163.9, 164.1, 180, 270, 344.9, 345.1, 359.99};
    const double chromas[] = {0, 5e-7, 2e-6, 0.5, 40};
    for (double h1 : hues)
        for (double C1 : chromas)
            for (double dh : {0.0, 0.5, 90.0, 135.0, 179.9, 180.0}) {
                const ColorTuple ref = Lab_from_LCHab({50, C1, h1 * kPi / 180, 1});
                const ColorTuple smp = Lab_from_LCHab({52, 30, (h1 + dh) * kPi / 180, 1});
                EXPECT_NEAR(relative_difference(delta_E_Lab_CIE2000(ref, smp), ciede2000_as_written(ref, smp)), 0, 1e-12)
                    << h1 << " " << C1 << " " << dh;
                EXPECT_NEAR(relative_difference(delta_E_Lab_CMC(ref, smp, 2, 1), cmc_lab_as_written(ref, smp)), 0, 1e-12)
                    << h1 << " " << C1 << " " << dh;
            }
}

} // namespace
