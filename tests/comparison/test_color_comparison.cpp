/*
 * Checks compareLabColors and publishedCIEDE2000 against the library's own functions, a plain
 * reference computation and a table of published CIEDE2000 pairs. Colour pairs run through the
 * formulas, and the total, its lightness, chroma and hue parts and the hue angle are compared with
 * a tolerance suited to the source. The published pairs also pass through generated CxF3 and CGATS
 * documents, which tests reading and comparing together. The remaining tests cover the text forms
 * of formulas, illuminants and observers, and the preference defaults, which have to be registered
 * before they are read.
 */
#include "comparison/ColorComparison.h"
#include "comparison/PublishedCIEDE2000.h"
#include "documents/CxfImport.h"
#include "documents/IlluminantObserverText.h"
#include "comparison/PreferenceDefaults.h"
#include "color/ColorDifference.h"
#include "tests/ReferenceDifferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace {

// The fourth component is fixed at 1. Brace initialisation forbids narrowing, so this would stop
// compiling if the components held less than a double.
ColorTuple lab(double L, double a, double b) { return {L, a, b, 1}; }

// Hue-angle difference, sample minus reference, in (−180, 180].
double hueAngleDifference(ColorTuple ref, ColorTuple smp)
{
    // A neutral colour has no hue and counts as 0. Without the check, an a of negative zero would
    // make atan2 give 180°.
    const auto hue = [](ColorTuple c) { return c.c2 == 0 && c.c3 == 0 ? 0.0 : std::atan2(c.c3, c.c2) * 180 / kPi; };
    double d = hue(smp) - hue(ref);
    // The strict comparison here and the inclusive one below keep 180 and turn −180 into it. From
    // a hue of 170 to one of −170 the raw −340 becomes 20.
    while (d > 180)
        d -= 360;
    while (d <= -180)
        d += 360;
    return d;
}

// Reference first: a pair and its swap (weights of the reference), a dark
// reference (CMC's SL branch), neutral references, a hue crossing 180°, a
// blue (CIEDE2000's rotation term) and a near white.
const ColorTuple kPairs[][2] = {
    {lab(50, 20, 30), lab(52, 22, 28)},   {lab(52, 22, 28), lab(50, 20, 30)},   {lab(10, 5, -5), lab(12, 6, -4)},
    {lab(60, 0, 0), lab(62, 0, 0)},       {lab(60, 0, 0), lab(61, -3, 2)},      {lab(40, -60, 10), lab(38, -55, 18)},
    {lab(70, -30, -0.5), lab(70, -30, 0.5)}, {lab(30, 10, -60), lab(32, 14, -58)}, {lab(95, 1, 4), lab(94, 2, 6)},
};

// The plain CIE 1976 computation. The hue part is not measured directly: it is what the a and b
// distance leaves once the chroma difference is taken out, so that dE² = dL² + dC² + dH².
ReferenceDifference reference_CIE1976(ColorTuple r, ColorTuple s)
{
    const double dL = s.c1 - r.c1, da = s.c2 - r.c2, db = s.c3 - r.c3;
    const double dC = std::hypot(s.c2, s.c3) - std::hypot(r.c2, r.c3);
    // For (50, 20, 30) and (52, 22, 28), da² + db² is 8. The chromas are 36.06 and 35.61, so dC²
    // is 0.20, and the root of the remaining 7.80 gives a dH of 2.79.
    const double dH2 = da * da + db * db - dC * dC;
    // With equal hues rounding can leave dH2 just below zero, where the root would be NaN, so 0 is
    // given instead.
    return {std::sqrt(dL * dL + da * da + db * db), dL, dC, dH2 > 0 ? std::sqrt(dH2) : 0};
}

// Holds the total and its three parts to one tolerance. The hue angle is not part of the
// reference, so callers check it themselves.
void expectParts(const ColorComparison& result, const ReferenceDifference& expected, double tolerance)
{
    EXPECT_NEAR(result.delta_E, expected.dE, tolerance);
    EXPECT_NEAR(result.delta_L, expected.dL, tolerance);
    EXPECT_NEAR(result.delta_C, expected.dC, tolerance);
    EXPECT_NEAR(result.delta_H, expected.dH, tolerance);
}

} // namespace

// Without a choice the comparison is CMC(2:1) through the exact hue, to the bit.
TEST(CompareLabColors, TheDefaultIsCMCTwoToOneAsBefore)
{
    for (const auto& pair : kPairs) {
        const ColorTuple lch1 = LCHab_from_Lab_exact(pair[0]), lch2 = LCHab_from_Lab_exact(pair[1]);
        const ColorComparison byDefault = compareLabColors(pair[0], pair[1]);
        const ColorComparison chosen = compareLabColors(pair[0], pair[1], CMCFormula{2, 1});
        SCOPED_TRACE(testing::Message() << pair[0].c1 << " " << pair[0].c2 << " " << pair[0].c3);
        // Compared without a tolerance: the default has to go through the same arithmetic as these
        // calls, and a mathematically equal route could differ in the last bit.
        EXPECT_EQ(byDefault.delta_E, delta_E_LCh_CMC(lch1, lch2, 2, 1));
        // Lightness takes the first weight and chroma the second; hue has none in CMC(l:c), which
        // is why the last of these calls takes the two colours alone.
        EXPECT_EQ(byDefault.delta_L, delta_L_LCh_CMC(lch1, lch2, 2));
        EXPECT_EQ(byDefault.delta_C, delta_C_LCh_CMC(lch1, lch2, 1));
        EXPECT_EQ(byDefault.delta_H, delta_H_LCh_CMC(lch1, lch2));
        for (const ColorComparison& c : {byDefault, chosen}) {
            EXPECT_EQ(c.delta_E, byDefault.delta_E);
            // The hues are in radians with a period of 2π, and the result is in degrees, hence the
            // conversion.
            EXPECT_EQ(c.delta_H_deg, degrees_from_radians(angular_distance(lch1.c3, lch2.c3, kTwoPi)));
        }
    }
}

// Each formula against the library's own function and the plain computation;
// the hue-angle difference is the same whatever the formula.
TEST(CompareLabColors, EachFormulaGivesItsDifferenceAndParts)
{
    for (const auto& pair : kPairs) {
        const ColorTuple r = pair[0], s = pair[1];
        SCOPED_TRACE(testing::Message() << r.c1 << " " << r.c2 << " " << r.c3 << " / " << s.c1 << " " << s.c2 << " "
                                        << s.c3);
        struct Case {
            const char* what;
            DifferenceFormula formula;
            std::optional<double> libraryDelta_E; // none: CIEDE2000 is the published formula, not the library's
            ReferenceDifference expected;
        };
        // For CIE 1994, true and the library's 1 select the textile constants, false and 0 those
        // for graphic arts. The two must be switched together, or the library and the reference
        // would answer for different constants.
        const Case cases[] = {
            {"cmc:2:1", CMCFormula{2, 1}, delta_E_Lab_CMC(r, s, 2, 1),
             reference_CMC(r.c1, r.c2, r.c3, s.c1, s.c2, s.c3, 2, 1)},
            {"cmc:1:1", CMCFormula{1, 1}, delta_E_Lab_CMC(r, s, 1, 1),
             reference_CMC(r.c1, r.c2, r.c3, s.c1, s.c2, s.c3, 1, 1)},
            {"de00:1:1:1", CIEDE2000Formula{}, std::nullopt,
             reference_CIEDE2000(r.c1, r.c2, r.c3, s.c1, s.c2, s.c3, 1, 1, 1)},
            {"de00:2:1:1", CIEDE2000Formula{2, 1, 1}, std::nullopt,
             reference_CIEDE2000(r.c1, r.c2, r.c3, s.c1, s.c2, s.c3, 2, 1, 1)},
            {"de94", CIE1994Formula{false}, delta_E_Lab_CIE1994(0, r, s),
             reference_CIE1994(false, r.c1, r.c2, r.c3, s.c1, s.c2, s.c3)},
            {"de94t", CIE1994Formula{true}, delta_E_Lab_CIE1994(1, r, s),
             reference_CIE1994(true, r.c1, r.c2, r.c3, s.c1, s.c2, s.c3)},
            {"de76", CIE1976Formula{}, delta_E_Lab_CIE1976(r, s),
             reference_CIE1976(r, s)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const ColorComparison result = compareLabColors(r, s, c.formula);
            if (c.libraryDelta_E) {
                EXPECT_NEAR(result.delta_E, *c.libraryDelta_E, 1e-12);
            }
            // Wider than the 1e-12 above. A hue part taken as the root of a difference of squares,
            // as in reference_CIE1976, loses digits when the hues are close.
            expectParts(result, c.expected, 1e-9);
            // The pair with b from −0.5 to 0.5 at a = −30 crosses 180°: the raw difference of
            // about 358.1° has to come out as −1.9°.
            EXPECT_NEAR(result.delta_H_deg, hueAngleDifference(r, s), 1e-9);
        }
    }
}

TEST(CompareLabColors, CIEDE2000MeetsThePublishedPairs)
{
    for (const CIEDE2000TestPair& p : kCIEDE2000TestPairs) {
        const ColorTuple r = lab(p.L1, p.a1, p.b1), s = lab(p.L2, p.a2, p.b2);
        SCOPED_TRACE(testing::Message() << p.L1 << " " << p.a1 << " " << p.b1 << " / " << p.L2 << " " << p.a2 << " "
                                        << p.b2);
        const ColorComparison one = compareLabColors(r, s, CIEDE2000Formula{});
        // The published totals have four decimals, so half a unit of the last one is as close as
        // they can be checked; the plain computation below is held to 1e-9.
        EXPECT_NEAR(one.delta_E, p.dE, 5e-5);
        expectParts(one, reference_CIEDE2000(p.L1, p.a1, p.b1, p.L2, p.a2, p.b2, 1, 1, 1), 1e-9);
        // The table's totals are for factors of 1, so a kL of 2 can be checked against the plain
        // computation alone.
        expectParts(compareLabColors(r, s, CIEDE2000Formula{2, 1, 1}),
                    reference_CIEDE2000(p.L1, p.a1, p.b1, p.L2, p.a2, p.b2, 2, 1, 1), 1e-9);
    }
}

// With any factors the parts agree with the plain computation on the
// published pairs, which cover the hue wrap-around and the achromatic cases.
TEST(PublishedCIEDE2000, PartsUnderEachFactor)
{
    // Each factor is first changed by itself, which shows one applied to the wrong part; the last
    // set changes all three at once, with unequal values.
    const CIEDE2000Formula factors[] = {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {1, 1, 2}, {0.5, 1.5, 3}};
    for (const CIEDE2000TestPair& c : kCIEDE2000TestPairs) {
        const ColorTuple ref = lab(c.L1, c.a1, c.b1), smp = lab(c.L2, c.a2, c.b2);
        SCOPED_TRACE(testing::Message() << c.L1 << " " << c.a1 << " " << c.b1 << " / " << c.L2 << " " << c.a2 << " "
                                        << c.b2);
        for (const CIEDE2000Formula& k : factors) {
            const ColorDifferenceParts parts = publishedCIEDE2000(ref, smp, k);
            const ReferenceDifference expected =
                reference_CIEDE2000(c.L1, c.a1, c.b1, c.L2, c.a2, c.b2, k.kL, k.kC, k.kH);
            SCOPED_TRACE(testing::Message() << k.kL << ":" << k.kC << ":" << k.kH);
            EXPECT_NEAR(parts.delta_E, expected.dE, 1e-9);
            // Lightness and chroma are held to 1e-12; the hue part and the total that contains it
            // get 1e-9.
            EXPECT_NEAR(parts.delta_L, expected.dL, 1e-12);
            EXPECT_NEAR(parts.delta_C, expected.dC, 1e-12);
            EXPECT_NEAR(parts.delta_H, expected.dH, 1e-9);
            // The hue part is a magnitude and does not tell which way the hue turned;
            // compareLabColors gives the direction in delta_H_deg.
            EXPECT_GE(parts.delta_H, 0);
        }
    }
    // Doubling a factor halves its part alone.
    const ColorTuple ref = lab(50, 20, 30), smp = lab(52, 22, 28);
    const ColorDifferenceParts one = publishedCIEDE2000(ref, smp, {1, 1, 1});
    const ColorDifferenceParts lightness = publishedCIEDE2000(ref, smp, {2, 1, 1});
    // Equality can be exact, since halving a double loses nothing, and the other two parts do not
    // contain kL.
    EXPECT_EQ(lightness.delta_L, one.delta_L / 2);
    EXPECT_EQ(lightness.delta_C, one.delta_C);
    EXPECT_EQ(lightness.delta_H, one.delta_H);
    // The lightnesses differ by 2, so halving that term makes the total strictly smaller.
    EXPECT_LT(lightness.delta_E, one.delta_E);
}

// Hues more than 180° apart whose sum passes 360: the published mean hue takes
// 360 off, the library's function adds it, and the rotation term tells them
// apart.
TEST(PublishedCIEDE2000, TheMeanHueTakesOffWhatPassesAFullTurn)
{
    // The hues are near 274° and 91°, 182° apart with a sum of 365°. The published mean is (365 −
    // 360) / 2, about 2.5°, where adding 360 gives about 362.5°.
    const ColorTuple ref = lab(50, 5, -80), smp = lab(50, -1, 40);
    const double published = reference_CIEDE2000(50, 5, -80, 50, -1, 40, 1, 1, 1).dE;
    EXPECT_NEAR(publishedCIEDE2000(ref, smp, {}).delta_E, published, 1e-9);
    // The two readings have to lie more than 1e-5 apart, far beyond the 1e-9 allowed above, so the
    // library's reading could not meet that check.
    EXPECT_GT(std::fabs(delta_E_Lab_CIE2000(ref, smp) - published), 1e-5);
}

// Exactly opposite hues are the formula's |h2′ − h1′| ≤ 180 however their two
// angles round: the difference is the limit of a sample turned a hair from
// 180° apart towards that side, where rounding decides nothing. The negated
// 32-bit values of pair 10 round the other way in double.
TEST(PublishedCIEDE2000, OppositeHuesAreHalfATurnApart)
{
    // Moves atan2's negative angles up by a full turn, so that the hues count from 0 to 2π before
    // they are compared.
    const auto hue = [](ColorTuple c) {
        const double h = std::atan2(c.c3, c.c2);
        return h < 0 ? h + 2 * kPi : h;
    };
    // Kept as floats on purpose: 2.49f widened to double is not the double 2.49, and the way
    // opposite angles round depends on those last bits.
    const float a = 2.49f, b = -0.001f;
    const ColorTuple opposite[][2] = {
        {lab(50, a, b), lab(50, -a, -b)},  {lab(50, -a, -b), lab(50, a, b)},
        {lab(50, b, a), lab(50, -b, -a)},  {lab(50, 2, 0), lab(50, -3, 0)},
        {lab(50, 0, -2), lab(50, 0, 3)},   {lab(40, 30.5f, -17.25f), lab(45, -61, 34.5f)},
    };
    for (const auto& pair : opposite) {
        const ColorTuple r = pair[0], s = pair[1];
        SCOPED_TRACE(testing::Message() << r.c2 << " " << r.c3 << " / " << s.c2 << " " << s.c3);
        // Turns the sample to the side where the hues are just under half a turn apart: the larger
        // hue is lowered, the smaller raised. For (2, 0) and (−3, 0) the hues are 0 and π, so the
        // sample moves to π − 1e-7.
        const double turn = hue(s) > hue(r) ? -1e-7 : 1e-7;
        // A rotation in the a/b plane, which leaves lightness and chroma alone and moves just the
        // hue.
        const ColorTuple turned = lab(s.c1, s.c2 * std::cos(turn) - s.c3 * std::sin(turn),
                                      s.c2 * std::sin(turn) + s.c3 * std::cos(turn));
        const ReferenceDifference limit =
            reference_CIEDE2000(r.c1, r.c2, r.c3, turned.c1, turned.c2, turned.c3, 1, 1, 1);
        // The tolerance covers what the turn of 1e-7 radians changes by itself.
        EXPECT_NEAR(compareLabColors(r, s, CIEDE2000Formula{}).delta_E, limit.dE, 1e-6);
    }
}

// The published pairs as a user brings them: one document of references, one
// of samples. CxF3 values are held as 32-bit floats, CGATS values as doubles;
// both give the published ΔE00.
TEST(PublishedCIEDE2000, ThePublishedPairsReadFromDocuments)
{
    // QString::number uses the C locale, so the decimal separator is a point wherever the test
    // runs, as both document forms need.
    const auto number = [](double v) { return QString::number(v, 'g', 10); };
    // The argument picks one colour of a pair, so the same builder writes the document of
    // references and the document of samples.
    const auto cxf3 = [&](const std::function<ColorTuple(const CIEDE2000TestPair&)>& side) {
        QString objects;
        for (const CIEDE2000TestPair& p : kCIEDE2000TestPairs) {
            const ColorTuple c = side(p);
            // The objects all bear the same name, so their order is what ties a patch to its pair;
            // the patches are compared by index below.
            objects += QStringLiteral("<cc:Object ObjectType=\"Standard\" Name=\"P\"><cc:ColorValues>"
                                      "<cc:ColorCIELab ColorSpecification=\"D50\"><cc:L>%1</cc:L><cc:A>%2</cc:A>"
                                      "<cc:B>%3</cc:B></cc:ColorCIELab></cc:ColorValues></cc:Object>")
                           .arg(number(c.c1), number(c.c2), number(c.c3));
        }
        // The colours refer to their specification by the Id "D50", so the collection that gives
        // its illuminant and observer has to be in the same document.
        return QStringLiteral("<?xml version=\"1.0\"?><cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">"
                              "<cc:Resources><cc:ObjectCollection>%1</cc:ObjectCollection>"
                              "<cc:ColorSpecificationCollection><cc:ColorSpecification Id=\"D50\"><cc:TristimulusSpec>"
                              "<cc:Illuminant>D50</cc:Illuminant><cc:Observer>2_Degree</cc:Observer>"
                              "</cc:TristimulusSpec></cc:ColorSpecification></cc:ColorSpecificationCollection>"
                              "</cc:Resources></cc:CxF>")
            .arg(objects)
            .toUtf8();
    };
    const auto cgats = [&](const std::function<ColorTuple(const CIEDE2000TestPair&)>& side) {
        QString sets;
        int id = 0;
        for (const CIEDE2000TestPair& p : kCIEDE2000TestPairs) {
            const ColorTuple c = side(p);
            // The first arg() fills %1 with the running id, counted from 1, and the second fills
            // the three markers left.
            sets += QStringLiteral("%1 %2 %3 %4\n").arg(++id).arg(number(c.c1), number(c.c2), number(c.c3));
        }
        // The count of sets goes in first and the sets second. Each set brings its own line break,
        // which is why END_DATA follows %2 directly.
        return QStringLiteral("CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\n"
                              "END_DATA_FORMAT\nNUMBER_OF_SETS %1\nBEGIN_DATA\n%2END_DATA\n")
            .arg(std::size(kCIEDE2000TestPairs))
            .arg(sets)
            .toUtf8();
    };
    const auto reference = [](const CIEDE2000TestPair& p) { return lab(p.L1, p.a1, p.b1); };
    const auto sample = [](const CIEDE2000TestPair& p) { return lab(p.L2, p.a2, p.b2); };
    // A reading holds either a document or something else, in which case get_if gives null. ASSERT
    // cannot be used in a lambda that returns a value, so the failure is recorded and the empty
    // list stops the test at the size checks below.
    const auto patchesOf = [](const QByteArray& bytes) {
        const CxfReading reading = readCXFDocument(bytes);
        const auto* document = std::get_if<CxfDocument>(&reading);
        EXPECT_NE(document, nullptr);
        return document ? document->patches : QList<CxfPatch>();
    };
    // The two lambdas have different types; wrapped in std::function they share one, as the
    // elements of a braced list must.
    for (const auto& form : {std::function(cxf3), std::function(cgats)}) {
        const QList<CxfPatch> references = patchesOf(form(reference)), samples = patchesOf(form(sample));
        // Asserted because the loop indexes both lists and the table by the same number.
        ASSERT_EQ(references.size(), qsizetype(std::size(kCIEDE2000TestPairs)));
        ASSERT_EQ(samples.size(), references.size());
        // The tolerance of 1e-4 is twice that used for pairs taken straight from the table, as
        // values read from CxF3 were rounded to 32-bit floats.
        for (qsizetype i = 0; i < references.size(); ++i)
            EXPECT_NEAR(compareLabColors(references[i].lab, samples[i].lab, CIEDE2000Formula{}).delta_E,
                        kCIEDE2000TestPairs[i].dE, 1e-4)
                << "pair " << i + 1;
    }
}

TEST(DifferenceFormulaText, ReadsPrintsAndNamesEachFormula)
{
    struct Case {
        const char* text;
        DifferenceFormula formula;
        const char* printed;
        const char* name;
        // Weights do not enter the key: CMC formulas share one tolerance whatever their weights,
        // and so do both kinds of CIE 1994.
        const QString& toleranceKey;
    };
    // A bare "cmc" or "de00" gets its default weights, 2:1 or 1:1:1, and prints them in full.
    // "cmc:2e0:1.0" comes back as "cmc:2:1", since the values are printed and not the text that
    // was read. The display name shows the weights of CMC but leaves out those of CIEDE2000.
    const Case cases[] = {
        {"cmc:2:1", CMCFormula{2, 1}, "cmc:2:1", "ΔE CMC(2:1)", PrefKey_delta_E_CMC_tolerance},
        {"cmc:1:1", CMCFormula{1, 1}, "cmc:1:1", "ΔE CMC(1:1)", PrefKey_delta_E_CMC_tolerance},
        {"cmc:1.4:0.75", CMCFormula{1.4, 0.75}, "cmc:1.4:0.75", "ΔE CMC(1.4:0.75)", PrefKey_delta_E_CMC_tolerance},
        {"cmc:2e0:1.0", CMCFormula{2, 1}, "cmc:2:1", "ΔE CMC(2:1)", PrefKey_delta_E_CMC_tolerance},
        {"cmc", CMCFormula{2, 1}, "cmc:2:1", "ΔE CMC(2:1)", PrefKey_delta_E_CMC_tolerance},
        {"de00:1:1:1", CIEDE2000Formula{1, 1, 1}, "de00:1:1:1", "ΔE00", PrefKey_delta_E_CIE2000_tolerance},
        {"de00:2:1:1", CIEDE2000Formula{2, 1, 1}, "de00:2:1:1", "ΔE00", PrefKey_delta_E_CIE2000_tolerance},
        {"de00:1:0.5:3", CIEDE2000Formula{1, 0.5, 3}, "de00:1:0.5:3", "ΔE00", PrefKey_delta_E_CIE2000_tolerance},
        {"de00", CIEDE2000Formula{1, 1, 1}, "de00:1:1:1", "ΔE00", PrefKey_delta_E_CIE2000_tolerance},
        {"de94", CIE1994Formula{false}, "de94", "ΔE94 (graphic arts)", PrefKey_delta_E_CIE1994_tolerance},
        {"de94t", CIE1994Formula{true}, "de94t", "ΔE94 (textiles)", PrefKey_delta_E_CIE1994_tolerance},
        {"de76", CIE1976Formula{}, "de76", "ΔE76", PrefKey_delta_E_CIE1976_tolerance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto formula = differenceFormulaFromText(QString::fromUtf8(c.text));
        ASSERT_TRUE(formula.has_value());
        EXPECT_EQ(*formula, c.formula);
        EXPECT_EQ(textOfDifferenceFormula(*formula), QString::fromUtf8(c.printed));
        EXPECT_EQ(differenceFormulaFromText(textOfDifferenceFormula(*formula)), formula);
        EXPECT_EQ(displayNameOfDifferenceFormula(*formula), QString::fromUtf8(c.name));
        EXPECT_EQ(toleranceKeyOfDifferenceFormula(*formula), c.toleranceKey);
    }
    // Weights print so that they read back as the same doubles.
    const DifferenceFormula third = CMCFormula{1.0 / 3, 1};
    EXPECT_EQ(differenceFormulaFromText(textOfDifferenceFormula(third)), third);
}

TEST(DifferenceFormulaText, RefusesAnythingElse)
{
    // Weights have to be positive, finite and complete: 0, −2, nan, inf and 1e999, which
    // overflows, are refused, and so are missing and surplus parts. Case matters, spaces are not
    // trimmed, and a comma is no decimal separator.
    const char* const refused[] = {
        "",           "nan",          "cmc:0:1",      "cmc:-2:1",    "cmc:2",         "cmc:2:1:1",  "cmc:",
        "cmc::1",     "cmc:nan:1",    "cmc:inf:1",    "cmc:1e999:1", "cmc:2,5:1",     "cmc:x:1",    "CMC:2:1",
        " cmc:2:1",   "cmc:2:1 ",     "cmc: 2:1",     "de00:x",      "de00:1:1",      "de00:1:1:0", "de00:1:1:1:1",
        "de00:1:1:1:", "de94:1",      "de94T",        "de76:1",      "de2000",        "cie76",      "cmc 2:1",
    };
    for (const char* text : refused)
        EXPECT_EQ(differenceFormulaFromText(QString::fromUtf8(text)), std::nullopt) << '"' << text << '"';
}

// Every formula's tolerance and the choices have defaults; the choices'
// defaults are today's answer.
TEST(DifferenceFormulaText, DefaultsAreRegisteredForEveryFormula)
{
    // Called here and again in a later test, so that either can run alone; when both run in one
    // process, the later test expects the same defaults after the second call.
    registerPreferenceDefaults();
    const QVariantMap& defaults = registeredPreferenceDefaults();
    for (const char* text : {"cmc:2:1", "de00:1:1:1", "de94", "de94t", "de76"}) {
        const QString key = toleranceKeyOfDifferenceFormula(*differenceFormulaFromText(QString::fromUtf8(text)));
        // Asserted apart from the value, because a missing entry would read as 0 and look like a
        // tolerance that was set too low.
        ASSERT_TRUE(defaults.contains(key)) << text;
        EXPECT_GT(defaults.value(key).toFloat(), 0) << text;
    }
    EXPECT_EQ(defaults.value(PrefKey_delta_E_CMC_tolerance).toFloat(), 2.5f);
    // The default formula is kept as text, so this also shows that the parser accepts it.
    EXPECT_EQ(differenceFormulaFromText(defaults.value(PrefKey_delta_E_formula).toString()),
              DifferenceFormula(CMCFormula{2, 1}));
    EXPECT_EQ(defaults.value(PrefKey_illuminant).toString(), "D50");
    EXPECT_EQ(defaults.value(PrefKey_observer).toString(), "2");
}

TEST(IlluminantObserverText, ReadsAndPrintsEveryChoiceAndRefusesOthers)
{
    // The observer is written as a bare number of degrees; the degree sign belongs to the display
    // name and is refused as input below.
    struct Case { const char* illuminant; const char* observer; IlluminantObserver choice; const char* degrees; };
    const Case cases[] = {
        {"D50", "2", {Illuminant::D50, Observer::CIE1931_2deg}, "2°"},
        {"D50", "10", {Illuminant::D50, Observer::CIE1964_10deg}, "10°"},
        {"D55", "2", {Illuminant::D55, Observer::CIE1931_2deg}, "2°"},
        {"D65", "10", {Illuminant::D65, Observer::CIE1964_10deg}, "10°"},
        {"D75", "2", {Illuminant::D75, Observer::CIE1931_2deg}, "2°"},
        {"A", "10", {Illuminant::A, Observer::CIE1964_10deg}, "10°"},
        {"C", "2", {Illuminant::C, Observer::CIE1931_2deg}, "2°"},
        {"F2", "10", {Illuminant::F2, Observer::CIE1964_10deg}, "10°"},
        {"F11", "2", {Illuminant::F11, Observer::CIE1931_2deg}, "2°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.illuminant << "/" << c.observer);
        EXPECT_EQ(illuminantObserverFromTexts(c.illuminant, c.observer), c.choice);
        EXPECT_EQ(textOfIlluminant(c.choice.illuminant), c.illuminant);
        EXPECT_EQ(textOfObserver(c.choice.observer), c.observer);
        EXPECT_EQ(displayNameOfObserver(c.choice.observer), QString::fromUtf8(c.degrees));
    }
    // The default preferences are today's D50/2°.
    registerPreferenceDefaults();
    // A default-constructed IlluminantObserver has to mean the same as the registered texts, or
    // code that starts from one would disagree with code that reads the other.
    EXPECT_EQ(illuminantObserverFromTexts(registeredPreferenceDefaults().value(PrefKey_illuminant).toString(),
                                          registeredPreferenceDefaults().value(PrefKey_observer).toString()),
              IlluminantObserver{});

    // Names have to match exactly: lower case, a space inside or after the name and other
    // spellings such as FL2 are refused, and so are B, F13 and E.
    for (const char* illuminant : {"", "d50", "D 50", "B", "F13", "FL2", "f2", "D50 ", "E"})
        EXPECT_EQ(illuminantFromText(illuminant), std::nullopt) << '"' << illuminant << '"';
    // The observer is matched as text and not as a number, so "02" and "10.0" are refused although
    // their values are 2 and 10.
    for (const char* observer : {"", "2°", "02", "10.0", "1931", "ten", " 2"})
        EXPECT_EQ(observerFromText(observer), std::nullopt) << '"' << observer << '"';
    // One unreadable half voids the pair: a good illuminant does not save an unknown observer, nor
    // the other way round, and no default fills the gap.
    EXPECT_EQ(illuminantObserverFromTexts("D65", "5"), std::nullopt);
    EXPECT_EQ(illuminantObserverFromTexts("B", "2"), std::nullopt);
}
