/*
 * Tests the observer, illuminant and daylight basis tables and the code that builds spectra from
 * them and integrates spectra to XYZ. Tables are indexed by (wavelength - first) / step, so their
 * even spacing is checked as well as their values. The create functions return an array to be
 * released with free, or null for a bad request; they scale to 1 at 560 nm when that wavelength is
 * sampled and otherwise leave the values unscaled. The 1 nm spectra run from 360 to 830 nm and are
 * scaled to 100 at 560 nm instead.
 */
#include "color/ChromaticityCCT.h"
#include "color/Spectra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Spectrum = std::unique_ptr<spectral_nm_e[], decltype(&std::free)>;

// Takes ownership of an array from one of the create functions. A null result is accepted and
// nothing is freed for it, so tests assert the pointer before reading samples.
Spectrum own(spectral_nm_e* samples) { return Spectrum(samples, &std::free); }

// Looks up the sample for nm on an even grid: with min 300 and step 5, 560 gives index 52. nm must
// lie within the sampled range, since the unsigned subtraction would wrap below min. Asking for a
// wavelength between samples is caught: 562 also gives index 52, whose wavelength is 560.
double value_at(const spectral_nm_e* spectrum, uint32_t min, uint32_t step, uint32_t nm)
{
    const spectral_nm_e& s = spectrum[(nm - min) / step];
    EXPECT_EQ(s.wavelength, nm);
    return s.value;
}

TEST(SpectralTables, HoldThePublishedSpotValues)
{
    const StandardObserverSample& cmf360 = gCIE1931StandardObserver2deg_1nm[0];
    EXPECT_EQ(cmf360.wavelength, 360);
    EXPECT_EQ(cmf360.x, 0.0001299);
    EXPECT_EQ(cmf360.y, 0.000003917);
    EXPECT_EQ(cmf360.z, 0.0006061);
    // Row 195 is 555 - 360, where the luminosity curve peaks at exactly 1.
    const StandardObserverSample& cmf555 = gCIE1931StandardObserver2deg_1nm[195];
    EXPECT_EQ(cmf555.wavelength, 555);
    EXPECT_EQ(cmf555.x, 0.5120501);
    EXPECT_EQ(cmf555.y, 1);
    EXPECT_EQ(cmf555.z, 0.005749999);
    EXPECT_EQ(gCIE1931StandardObserver2deg_1nm[470].wavelength, 830);
    EXPECT_EQ(gCIE1931StandardObserver2deg_1nm[187].y, 0.9874182); // 547 nm, where one copy transposed digits

    const StandardObserverSample& cmf10 = gCIE1964StandardObserver10deg_5nm[0];
    EXPECT_EQ(cmf10.wavelength, 380);
    EXPECT_EQ(cmf10.x, 0.00016);
    EXPECT_EQ(cmf10.y, 0.000017);
    EXPECT_EQ(cmf10.z, 0.000705);
    // Row 80 is (780 - 380) / 5, the end of the 10° table.
    EXPECT_EQ(gCIE1964StandardObserver10deg_5nm[80].wavelength, 780);

    EXPECT_EQ(gStandardIlluminantSpectrum_A[0].value, 0.930483);
    EXPECT_EQ(gStandardIlluminantSpectrum_A[52].value, 100); // 560 nm
    // Illuminant A stops at 780 nm, row 96, whereas D65 continues to 830 nm, row 106.
    EXPECT_EQ(gStandardIlluminantSpectrum_A[96].wavelength, 780u);
    EXPECT_EQ(gStandardIlluminantSpectrum_A[96].value, 241.675);
    EXPECT_EQ(gStandardIlluminantSpectrum_D65[0].value, 0.0341);
    EXPECT_EQ(gStandardIlluminantSpectrum_D65[52].value, 100);
    EXPECT_EQ(gStandardIlluminantSpectrum_D65[106].wavelength, 830u);
    EXPECT_EQ(gStandardIlluminantSpectrum_D65[106].value, 60.3125);

    const SLambdaSample& s300 = gSLambdaConstants[0];
    const SLambdaSample& s560 = gSLambdaConstants[52];
    const SLambdaSample& s830 = gSLambdaConstants[106];
    EXPECT_EQ(s300.S0, 0.04);
    EXPECT_EQ(s300.S1, 0.02);
    EXPECT_EQ(s300.S2, 0);
    EXPECT_EQ(s560.wavelength, 560);
    // S0 is 100 and S1 is 0 at 560 nm, so the first weight has no effect on a daylight spectrum
    // there.
    EXPECT_EQ(s560.S0, 100);
    EXPECT_EQ(s560.S1, 0);
    EXPECT_EQ(s830.S0, 61.9);
    EXPECT_EQ(s830.S1, -9.8);
    EXPECT_EQ(s830.S2, 6.5);
}

TEST(SpectralTables, RowsRunEvenlyFromTheirFirstWavelength)
{
    // Other code finds rows by arithmetic and not by searching, so a missing or repeated row would
    // shift each later lookup. ASSERT ends the test at the first bad row instead of reporting all
    // that follow.
    for (int i = 0; i < gNumCIE1931StandardObserver2deg_1nm; ++i)
        ASSERT_EQ(gCIE1931StandardObserver2deg_1nm[i].wavelength, 360 + i);
    for (int i = 0; i < gNumCIE1964StandardObserver10deg_5nm; ++i)
        ASSERT_EQ(gCIE1964StandardObserver10deg_5nm[i].wavelength, 380 + 5 * i);
    for (int i = 0; i < gNumStandardIlluminantSpectrum_A; ++i)
        ASSERT_EQ(gStandardIlluminantSpectrum_A[i].wavelength, 300u + 5 * i);
    for (int i = 0; i < gNumStandardIlluminantSpectrum_D65; ++i)
        ASSERT_EQ(gStandardIlluminantSpectrum_D65[i].wavelength, 300u + 5 * i);
    for (int i = 0; i < gNumSLambdaConstants; ++i)
        ASSERT_EQ(gSLambdaConstants[i].wavelength, 300 + 5 * i);
}

// The CIE white points, 2° and 10° (CIE 15), of every record.
TEST(StandardIlluminants, WhitePointsAsPublished)
{
    // Illuminant E is compared exactly, so its coordinates must be the double nearest to one third
    // and not a rounded decimal.
    constexpr double kThird = 1.0 / 3.0;
    struct Case {
        const StandardIlluminant& record;
        const char* description;
        double x2, y2, x10, y10;
    };
    const Case cases[] = {
        {gStandardIlluminant_A, "Illuminant A - Incandescent, Tungsten-Filament Lamp", 0.44757, 0.40745, 0.45117,
         0.40594},
        {gStandardIlluminant_B, "Illuminant B - Direct Sunlight at Noon (obsolete)", 0.34842, 0.35161, 0.3498, 0.3527},
        {gStandardIlluminant_C, "Illuminant C - Shady Daylight at Noon (Average, North Sky Daylight) (obsolete)",
         0.31006, 0.31616, 0.31039, 0.31905},
        {gStandardIlluminant_D50, "Illuminant D50 - Horizon Light, ICC Profile PCS", 0.34567, 0.3585, 0.34773,
         0.35952},
        {gStandardIlluminant_D55, "Illuminant D55 - Mid-Morning, Mid-Afternoon Daylight", 0.33242, 0.34743, 0.33411,
         0.34877},
        {gStandardIlluminant_D65, "Illuminant D65 - 2° Observer, Noon Daylight, Television, sRGB Color Space",
         0.31271, 0.32902, 0.31382, 0.331},
        {gStandardIlluminant_D75, "Illuminant D75 - North Sky Daylight", 0.29902, 0.31485, 0.29968, 0.3174},
        {gStandardIlluminant_E, "Illuminant E - Equal Energy", kThird, kThird, kThird, kThird},
        {gStandardIlluminant_F1, "Illuminant F1 - Daylight Fluorescent (CCT 6430K, CRI 76)", 0.3131, 0.33727, 0.31811,
         0.33559},
        {gStandardIlluminant_F2, "Illuminant F2 - Cool White Fluorescent (CCT 4230K, CRI 64)", 0.37208, 0.37529,
         0.37925, 0.36733},
        {gStandardIlluminant_F3, "Illuminant F3 - White Fluorescent (CCT 3450K, CRI 57)", 0.4091, 0.3943, 0.41761,
         0.38324},
        {gStandardIlluminant_F4, "Illuminant F4 - Warm White Fluorescent (CCT 2940K, CRI 51)", 0.44018, 0.40329,
         0.4492, 0.39074},
        {gStandardIlluminant_F5, "Illuminant F5 - Daylight Fluorescent (CCT 6350K, CRI 72)", 0.31379, 0.34531,
         0.31975, 0.34246},
        {gStandardIlluminant_F6, "Illuminant F6 - Lite White Fluorescent (CCT 4150K, CRI 59)", 0.3779, 0.38835,
         0.3866, 0.37847},
        {gStandardIlluminant_F7, "Illuminant F7 - D65 Simulator, Daylight Simulator (CCT 6500K, CRI 90)", 0.31292,
         0.32933, 0.31569, 0.3296},
        {gStandardIlluminant_F8, "Illuminant F8 - D50 simulator, Sylvania F40 Design 50 (CCT 5000K, CRI 95)",
         0.34588, 0.35875, 0.34902, 0.35939},
        {gStandardIlluminant_F9, "Illuminant F9 - Cool White Deluxe Fluorescent (CCT 4150K, CRI 90)", 0.37417,
         0.37281, 0.37829, 0.37045},
        {gStandardIlluminant_F10, "Illuminant F10 - Philips TL85, Ultralume 50 (CCT 5000K, CRI 81)", 0.34609,
         0.35986, 0.3509, 0.35444},
        {gStandardIlluminant_F11, "Illuminant F11 - Philips TL84, Ultralume 40 (CCT 4000K, CRI 83)", 0.38052,
         0.37713, 0.38541, 0.37123},
        {gStandardIlluminant_F12, "Illuminant F12 - Philips TL83, Ultralume 30 (CCT 3000K, CRI 83)", 0.43695,
         0.40441, 0.44256, 0.39717},
    };
    // Values are copied constants with no arithmetic in between, which is why exact comparison is
    // right. The trace names the illuminant whenever one of the checks fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_STREQ(c.record.description, c.description);
        EXPECT_EQ(c.record.xy_2deg.x, c.x2);
        EXPECT_EQ(c.record.xy_2deg.y, c.y2);
        EXPECT_EQ(c.record.xy_10deg.x, c.x10);
        EXPECT_EQ(c.record.xy_10deg.y, c.y10);
    }
}

TEST(Daylight, LocusByRange)
{
    struct Case { double T, x, y; };
    // T' is the temperature after a small upward rescaling, and the range limits apply to T' and
    // not to T. So 3999 is accepted, 3990 is still too low, and 25000 is pushed over the top.
    // Outside the range the result is (0, 0). For 6500 K, x = 0.312720 gives y = 2.87 * x - 3 * x
    // * x - 0.275 = 0.329125.
    const Case cases[] = {
        {6500, 0.312720, 0.329125}, {5000, 0.345659, 0.358601}, {7500, 0.299043, 0.314973},
        {3999, 0.382289, 0.383735}, // T' is just above 4000
        {25000, 0, 0},              // T' is just above 25000
        {3990, 0, 0},
    };
    for (const Case& c : cases) {
        const Chromaticity xy = xy_from_CIE_D_illuminant_temp(c.T);
        EXPECT_NEAR(xy.x, c.x, 1e-6) << c.T;
        EXPECT_NEAR(xy.y, c.y, 1e-6) << c.T;
    }
}

TEST(Daylight, SpectrumOf6500KIsD65NormalisedAt560)
{
    const Spectrum d65 = own(create_spectrum_for_CIE_D_illuminant_temp(300, 830, 5, 6500));
    ASSERT_TRUE(d65);
    // 300 to 830 nm inclusive in steps of 5 makes (830 - 300) / 5 + 1 = 107 samples, so 106 is the
    // last index.
    EXPECT_EQ(d65[106].wavelength, 830u);
    EXPECT_EQ(value_at(d65.get(), 300, 5, 560), 1.0);
    EXPECT_NEAR(value_at(d65.get(), 300, 5, 300), 0.000341, 1e-6);
    EXPECT_NEAR(value_at(d65.get(), 300, 5, 460), 1.178240, 1e-6);
    EXPECT_NEAR(value_at(d65.get(), 300, 5, 600), 0.900038, 1e-6);
    // The table is on a scale of 100 at 560 nm and the created spectrum on a scale of 1, hence the
    // division. The tolerance equals 0.02 on the table's scale.
    for (int i = 0; i < gNumStandardIlluminantSpectrum_D65; ++i)
        EXPECT_NEAR(d65[i].value, gStandardIlluminantSpectrum_D65[i].value / 100, 2e-4) << d65[i].wavelength;

    // M1 and M2 read back from the basis functions at a row where S1 or S2 is zero.
    const Chromaticity xy = xy_from_CIE_D_illuminant_temp(6500);
    // Ending at 555 nm leaves out 560, so the samples are the bare sums S0 + M1 * S1 + M2 * S2 and
    // can be solved for the weights. At 300 nm that is 0.04 - 0.294649 * 0.02 = 0.034107.
    const Spectrum raw = own(create_spectrum_for_CIE_D_illuminant_xy(300, 555, 5, xy.x, xy.y));
    const SLambdaSample& s300 = gSLambdaConstants[0];
    const double M1 = (raw[0].value - s300.S0) / s300.S1; // S2(300) = 0
    EXPECT_NEAR(M1, -0.294649, 1e-6);
    const SLambdaSample& s305 = gSLambdaConstants[1];
    // M1 has to be known first, because its share must be taken out of the 305 nm sample before M2
    // can be isolated.
    const double M2 = (raw[1].value - s305.S0 - M1 * s305.S1) / s305.S2;
    // Six decimals show that this function does not round the weights to three, as -0.689 would
    // miss by more than the tolerance.
    EXPECT_NEAR(M2, -0.689128, 1e-6);
}

TEST(Daylight, D50At1nmIsTheCIETable)
{
    // CIE standard illuminant D50 at 1 nm (CIE 2022 data table), six significant
    // figures; its 5 nm rows are those of CIE 15:2004. At 400 nm the weights
    // unrounded give 49.323, and M1 = -1.040, M2 = 0.367 (5000 K on the old c2
    // scale) give 49.260.
    struct Row { uint32_t nm; double value; };
    // 361, 447, 733 and 829 nm fall between the 5 nm rows of the basis table, so they test the
    // values filled in between. The 400 nm row tells the ways of computing the weights apart:
    // unrounded ones would miss it by about 0.015.
    const Row published[] = {
        {360, 23.9419}, {361, 24.2438}, {400, 49.3081}, {447, 83.5205}, {560, 100},
        {700, 91.6035}, {733, 88.3318}, {829, 74.0752}, {830, 74.4417},
    };
    const auto& d50 = spectrum_of_CIE_D50_1nm();
    for (uint32_t i = 0; i < d50.size(); ++i)
        ASSERT_EQ(d50[i].wavelength, 360 + i);
    // 5e-5 is half a unit of the fourth decimal, the finest digit given in these rows.
    for (const Row& r : published)
        EXPECT_NEAR(d50[r.nm - 360].value, r.value, 5e-5) << r.nm;
    EXPECT_EQ(d50[200].value, 100); // 560 nm, where S1 and S2 are 0
}

TEST(Daylight, RejectsRangesOutsideTheBasisTable)
{
    const Chromaticity xy = xy_from_CIE_D_illuminant_temp(6500);
    // One condition is broken at a time: a start below the table, an end above it, an empty range
    // and a zero step, which would otherwise be divided by. The last call fails through its
    // temperature, for which no chromaticity exists.
    EXPECT_EQ(create_spectrum_for_CIE_D_illuminant_xy(295, 830, 5, xy.x, xy.y), nullptr);
    EXPECT_EQ(create_spectrum_for_CIE_D_illuminant_xy(300, 835, 5, xy.x, xy.y), nullptr);
    EXPECT_EQ(create_spectrum_for_CIE_D_illuminant_xy(600, 600, 5, xy.x, xy.y), nullptr);
    EXPECT_EQ(create_spectrum_for_CIE_D_illuminant_xy(300, 830, 0, xy.x, xy.y), nullptr);
    EXPECT_EQ(create_spectrum_for_CIE_D_illuminant_temp(300, 830, 5, 25000), nullptr);

    const Spectrum from560 = own(create_spectrum_for_CIE_D_illuminant_xy(560, 600, 5, xy.x, xy.y));
    ASSERT_TRUE(from560);
    // The normalising sample may be the very first one; it is then divided by itself and gives
    // exactly 1.
    EXPECT_EQ(from560[0].value, 1.0);
    EXPECT_EQ(from560[8].wavelength, 600u);

    // Without a sample at 560 nm the spectrum stays unscaled, like the D65 table.
    const Spectrum unscaled = own(create_spectrum_for_CIE_D_illuminant_xy(300, 555, 5, xy.x, xy.y));
    ASSERT_TRUE(unscaled);
    EXPECT_NEAR(unscaled[50].value, gStandardIlluminantSpectrum_D65[50].value, 0.05); // 550 nm
}

TEST(Daylight, StepsNotOfTheTableStayInsideIt)
{
    // Steps below 5 repeat a row; larger ones skip whole rows; none read past 830 nm.
    const Chromaticity xy = xy_from_CIE_D_illuminant_temp(5000);
    // Steps that do not divide 530 stop short of the end: 7 ends at 300 + 75 * 7 = 825 and 529 at
    // 829, a wavelength with no row of its own in the table.
    for (uint32_t step : {1u, 3u, 7u, 529u}) {
        const Spectrum s = own(create_spectrum_for_CIE_D_illuminant_xy(300, 830, step, xy.x, xy.y));
        ASSERT_TRUE(s) << step;
        // Integer division gives the index of the last sample, so this reads the final element and
        // checks that the array reaches that far.
        EXPECT_EQ(s[(830 - 300) / step].wavelength, 300 + (530 / step) * step);
    }
}

TEST(BlackBody, PlanckSpectrumNormalisedAt560)
{
    const Spectrum bb = own(create_spectrum_for_black_body_temp(300, 830, 5, 6500));
    ASSERT_TRUE(bb);
    EXPECT_EQ(bb[106].wavelength, 830u);
    EXPECT_EQ(value_at(bb.get(), 300, 5, 560), 1.0);
    EXPECT_NEAR(value_at(bb.get(), 300, 5, 300), 0.723462, 1e-6);
    EXPECT_NEAR(value_at(bb.get(), 300, 5, 830), 0.533123, 1e-6);

    // Starting at 301 the samples pass 556 and 561 but miss 560, so no scaling takes place and the
    // values stay in absolute units. Planck's law for 301 nm at 6500 K gives about 3.09e13 watts
    // per square metre per steradian per metre of wavelength.
    const Spectrum absolute = own(create_spectrum_for_black_body_temp(301, 830, 5, 6500));
    ASSERT_TRUE(absolute);
    EXPECT_NEAR(absolute[0].value / 3.09e13, 1, 0.005);

    // The upper limit is 1000 nm: 1001 is refused here, while the range ending at 1000 below is
    // accepted.
    EXPECT_EQ(create_spectrum_for_black_body_temp(300, 1001, 5, 6500), nullptr);
    EXPECT_EQ(create_spectrum_for_black_body_temp(500, 500, 5, 6500), nullptr);
    EXPECT_EQ(create_spectrum_for_black_body_temp(300, 830, 0, 6500), nullptr);
    const Spectrum low = own(create_spectrum_for_black_body_temp(100, 1000, 100, 3000)); // no lower bound
    EXPECT_TRUE(low);
}

TEST(XYZFromSpectrum, D65TableIntegratesToItsWhite)
{
    std::vector<spectral_nm_e> d65;
    for (const spectral_nm_e& s : gStandardIlluminantSpectrum_D65)
        if (s.wavelength >= 360)
            d65.push_back({s.wavelength, s.value / 100});
    const ColorTuple XYZ = XYZ_from_spectrum(d65.data(), d65.size());
    EXPECT_NEAR(XYZ.c1, 0.950465, 1e-6);
    // The result is scaled so that Y is 1, which makes the overall level of the input irrelevant;
    // dividing by 100 above does not change the outcome.
    EXPECT_EQ(XYZ.c2, 1);
    EXPECT_NEAR(XYZ.c3, 1.088963, 1e-6);
    EXPECT_EQ(XYZ.alpha, 1);

    std::vector<spectral_nm_e> equal;
    for (uint32_t nm = 360; nm <= 830; ++nm)
        equal.push_back({nm, 1});
    const ColorTuple E = XYZ_from_spectrum(equal.data(), equal.size());
    // X and Z of a flat spectrum are close to 1 but not equal to it, because the three observer
    // columns do not have quite the same sum.
    EXPECT_NEAR(E.c1, 1.000079, 1e-6);
    EXPECT_NEAR(E.c3, 1.000328, 1e-6);
}

TEST(XYZFromSpectrum, RejectsWhatLeavesTheObserverTable)
{
    const spectral_nm_e from355[] = {{355, 1}, {360, 1}, {365, 1}};
    // A single sample has no neighbour from which a spacing could be taken.
    const spectral_nm_e one[] = {{500, 1}};
    const spectral_nm_e to835[] = {{825, 1}, {830, 1}, {835, 1}};
    // Not ascending or unevenly spaced: rows from the first spacing would leave 360-830 nm.
    const spectral_nm_e descending[] = {{400, 1}, {370, 1}, {365, 1}};
    // Each wavelength here is within the table, but the first pair sets a spacing of 20 nm, so the
    // third row would be looked up at 840 nm.
    const spectral_nm_e uneven[] = {{800, 1}, {820, 1}, {825, 1}};
    const spectral_nm_e firstAbove830[] = {{900, 1}, {500, 1}};
    struct Case { const spectral_nm_e* samples; uint64_t count; };
    const Case rejected[] = {{nullptr, 5},    {from355, 3}, {one, 1},      {to835, 3},
                             {descending, 3}, {uneven, 3},  {firstAbove830, 2}};
    for (const Case& c : rejected) {
        // Rejection shows as zero in all four components. Alpha is the clear sign for a caller,
        // since accepted spectra return an alpha of 1.
        const ColorTuple XYZ = XYZ_from_spectrum(c.samples, c.count);
        EXPECT_EQ(XYZ.c1, 0);
        EXPECT_EQ(XYZ.c2, 0);
        EXPECT_EQ(XYZ.c3, 0);
        EXPECT_EQ(XYZ.alpha, 0);
    }
}

TEST(XYZFromBlackBody, PlanckianWhites)
{
    const ColorTuple a = XYZ_from_black_body_temp(2856);
    // Close to illuminant A, whose tabulated 2° chromaticity gives X = 0.44757 / 0.40745 =
    // 1.09847.
    EXPECT_NEAR(a.c1, 1.098439, 1e-6);
    EXPECT_EQ(a.c2, 1);
    EXPECT_NEAR(a.c3, 0.355980, 1e-6);
    EXPECT_EQ(a.alpha, 1);
    const ColorTuple d = XYZ_from_black_body_temp(6500);
    // A black body at 6500 K is not D65: X is 0.9688 here against 0.9505 for the daylight.
    EXPECT_NEAR(d.c1, 0.968783, 1e-6);
    EXPECT_NEAR(d.c3, 1.121178, 1e-6);
    // Its chromaticity lies on the Planckian locus.
    const Chromaticity xy = xy_from_XYZ({d.c1, d.c2, d.c3});
    // Closes the loop from temperature through spectrum, XYZ and chromaticity back to temperature.
    // The 5 K allowance covers the approximation in Robertson's method, which works from a table
    // of isotherms.
    EXPECT_NEAR(CCT_from_xy(kCCTMethodRobertson, xy.x, xy.y), 6500, 5);
}

} // namespace

// The standard daylights and A at 1 nm against the CIE's own 5 nm tables:
// D65 from the basis, A from Planck's law past the table's 780 nm.
TEST(Spectra, OneNanometreIlluminantsMatchThePublishedTables)
{
    const Spectrum1nm d65 = spectrum_of_CIE_daylight_1nm(6500.0);
    // Row 12 is 300 + 12 * 5 = 360 nm, the first wavelength that the 1 nm spectra contain;
    // subtracting 360 then gives their index directly.
    for (int32_t i = 12; i < gNumStandardIlluminantSpectrum_D65; ++i) {
        const spectral_nm_e& row = gStandardIlluminantSpectrum_D65[i];
        EXPECT_NEAR(d65[row.wavelength - 360].value, row.value, 0.01) << row.wavelength;
    }
    const Spectrum1nm a = spectrum_of_CIE_A_1nm();
    for (int32_t i = 12; i < gNumStandardIlluminantSpectrum_A; ++i) {
        const spectral_nm_e& row = gStandardIlluminantSpectrum_A[i];
        EXPECT_NEAR(a[row.wavelength - 360].value, row.value, 5e-4) << row.wavelength;
    }
    // Index 200 is 560 nm, the reference point where the spectrum is exactly 100.
    EXPECT_EQ(a[200].value, 100.0);
    EXPECT_EQ(a.back().wavelength, 830u);
    // Planck's law relative to 560 nm, with the wavelength in nanometres and the constants 1.435e7
    // and 2848 that define illuminant A. The published table ends at 780 nm, so the last sample is
    // checked against the formula itself, which gives about 261.6.
    EXPECT_NEAR(a.back().value, 100.0 * std::pow(560.0 / 830.0, 5) * std::expm1(1.435e7 / (2848.0 * 560)) /
                                    std::expm1(1.435e7 / (2848.0 * 830)), 1e-9);
    // D50 is the same construction at 5000 K.
    const Spectrum1nm d50 = spectrum_of_CIE_daylight_1nm(5000.0);
    // Equality is exact because both functions must run the same computation; a separate set of
    // rounded D50 values would show up here.
    for (size_t i = 0; i < d50.size(); ++i)
        EXPECT_EQ(d50[i].value, spectrum_of_CIE_D50_1nm()[i].value);
}
