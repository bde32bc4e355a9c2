#include "color/ChromaticityCCT.h"
#include "color/icc/ICCProfileSpaces.h"
#include "color/RGBWorkingSpaces.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

void expect_matrix_near(const Matrix3x3& actual, const Matrix3x3& expected, double tolerance)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

ColorTriple row_sums(const Matrix3x3& m)
{
    return {m.m[0] + m.m[1] + m.m[2], m.m[3] + m.m[4] + m.m[5], m.m[6] + m.m[7] + m.m[8]};
}

Matrix3x3 sRGB_record_matrix()
{
    Matrix3x3 m;
    RGB_to_XYZ_matrix_for_colorspace_chromaticities(m, &gColorSpaceChromaticities_sRGB);
    return m;
}

constexpr Matrix3x3 kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

TEST(MatrixAlgebra, InvertsOrReportsSingular)
{
    Matrix3x3 inverse;
    EXPECT_TRUE(invert_3x3_matrix(inverse, kIdentity));
    expect_matrix_near(inverse, kIdentity, 0);

    const Matrix3x3 tiny = {{1e-3, 0, 0, 0, 1e-3, 0, 0, 0, 1e-3}}; // determinant 1e-9
    Matrix3x3 adjugate;
    EXPECT_FALSE(invert_3x3_matrix(adjugate, tiny));
    expect_matrix_near(adjugate, {{1e-6, 0, 0, 0, 1e-6, 0, 0, 0, 1e-6}}, 1e-20);

    const Matrix3x3 m = {{2, 1, 0, 1, 3, 1, 0, 1, 4}};
    ASSERT_TRUE(invert_3x3_matrix(inverse, m));
    Matrix3x3 product;
    multiply_3x3_by_3x3_matrix(product, m, inverse);
    expect_matrix_near(product, kIdentity, 1e-15);
}

TEST(MatrixAlgebra, ProductsTransposeAndCopy)
{
    const Matrix3x3 m = {{1, 2, 3, 4, 5, 6, 7, 8, 10}};
    const double v[3] = {1, -1, 2};
    double column[3], row[3];
    multiply_3x3_by_3x1_matrix(column, m, v);
    EXPECT_EQ(column[0], 5);
    EXPECT_EQ(column[1], 11);
    EXPECT_EQ(column[2], 19);
    multiply_1x3_by_3x3_matrix(row, v, m);
    EXPECT_EQ(row[0], 11);
    EXPECT_EQ(row[1], 13);
    EXPECT_EQ(row[2], 17);

    Matrix3x3 t, tt, copy;
    transpose_3x3_matrix(t, m);
    EXPECT_EQ(t.m[1], 4);
    EXPECT_EQ(t.m[6], 3);
    transpose_3x3_matrix(tt, t);
    copy_3x3_matrix(copy, m);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(tt.m[i], m.m[i]);
        EXPECT_EQ(copy.m[i], m.m[i]);
    }
}

TEST(MatrixAlgebra, PrintersWriteToStandardError)
{
    const double v[3] = {1, 0.5, -2};
    testing::internal::CaptureStderr();
    log_1x3_matrix(v, "white");
    log_3x3_matrix(kIdentity, "identity");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Matrix |white|: 1.000000, 0.500000, -2.000000\n"
              "Matrix |identity|:\n"
              " 1.000000, 0.000000, 0.000000\n"
              " 0.000000, 1.000000, 0.000000\n"
              " 0.000000, 0.000000, 1.000000\n");
}

TEST(WorkingSpaces, MatricesOfTheRecords)
{
    expect_matrix_near(sRGB_record_matrix(),
                       {{0.4123866, 0.3575915, 0.1804505, 0.2126368, 0.7151830, 0.0721802, 0.0193306, 0.1191972,
                         0.9503726}},
                       5e-8);
    Matrix3x3 adobe;
    RGB_to_XYZ_matrix_for_colorspace_chromaticities(adobe, &gColorSpaceChromaticities_AdobeRGB);
    expect_matrix_near(adobe,
                       {{0.5766681, 0.1855619, 0.1881985, 0.2973445, 0.6273761, 0.0752794, 0.0270313, 0.0706903,
                         0.9911788}},
                       5e-8);
}

// RGB (1, 1, 1) maps to each space's white, whatever the Y fields say.
TEST(WorkingSpaces, EveryRecordMapsWhiteToItsWhite)
{
    const ColorSpaceChromaticities* records[] = {
        &gColorSpaceChromaticities_AdobeRGB,     &gColorSpaceChromaticities_AppleRGB,
        &gColorSpaceChromaticities_BestRGB,      &gColorSpaceChromaticities_BetaRGB,
        &gColorSpaceChromaticities_BruceRGB,     &gColorSpaceChromaticities_CIERGB,
        &gColorSpaceChromaticities_ColorMatchRGB, &gColorSpaceChromaticities_DonRGB4,
        &gColorSpaceChromaticities_ECIRGB,       &gColorSpaceChromaticities_EktaSpacePS5,
        &gColorSpaceChromaticities_NTSCRGB,      &gColorSpaceChromaticities_PALSECAMRGB,
        &gColorSpaceChromaticities_ProPhotoRGB,  &gColorSpaceChromaticities_SMPTECRGB,
        &gColorSpaceChromaticities_sRGB,         &gColorSpaceChromaticities_WideGamutRGB,
    };
    for (const ColorSpaceChromaticities* cs : records) {
        Matrix3x3 toXYZ, toRGB, product;
        RGB_to_XYZ_matrix_for_colorspace_chromaticities(toXYZ, cs);
        const ColorTriple white = XYZ_from_xy(cs->white.x, cs->white.y);
        const ColorTriple sums = row_sums(toXYZ);
        EXPECT_NEAR(sums.c1, white.c1, 1e-12) << cs->name;
        EXPECT_NEAR(sums.c2, 1, 1e-12) << cs->name;
        EXPECT_NEAR(sums.c3, white.c3, 1e-12) << cs->name;
        XYZ_to_RGB_matrix_for_colorspace_chromaticities(toRGB, cs);
        multiply_3x3_by_3x3_matrix(product, toRGB, toXYZ);
        expect_matrix_near(product, kIdentity, 1e-12);
    }
    EXPECT_STREQ(gColorSpaceChromaticities_ECIRGB.name, "ECI RGB v2");
    EXPECT_STREQ(gColorSpaceChromaticities_PALSECAMRGB.name, "PAL/SECAM RGB");
    EXPECT_EQ(gColorSpaceChromaticities_CIERGB.white.x, 1.0 / 3.0);
}

// The primaries' relative luminances and the nominal gammas, as tabulated
// for each space with its own white.
TEST(WorkingSpaces, LuminancesAndGammasOfTheRecords)
{
    struct Case {
        const ColorSpaceChromaticities& record;
        double redY, greenY, blueY, gamma;
    };
    const Case cases[] = {
        {gColorSpaceChromaticities_AdobeRGB, 0.297361, 0.627355, 0.075285, 2.2},
        {gColorSpaceChromaticities_AppleRGB, 0.244634, 0.672034, 0.083332, 1.8},
        {gColorSpaceChromaticities_BestRGB, 0.228457, 0.737352, 0.034191, 2.2},
        {gColorSpaceChromaticities_BetaRGB, 0.303273, 0.663786, 0.032941, 2.2},
        {gColorSpaceChromaticities_BruceRGB, 0.240995, 0.683554, 0.075452, 2.2},
        {gColorSpaceChromaticities_CIERGB, 0.176204, 0.812985, 0.010811, 2.2},
        {gColorSpaceChromaticities_ColorMatchRGB, 0.274884, 0.658132, 0.066985, 1.8},
        {gColorSpaceChromaticities_DonRGB4, 0.27835, 0.68797, 0.03368, 2.2},
        {gColorSpaceChromaticities_ECIRGB, 0.32025, 0.602071, 0.077679, 1.0},
        {gColorSpaceChromaticities_EktaSpacePS5, 0.260629, 0.734946, 0.004425, 2.2},
        {gColorSpaceChromaticities_NTSCRGB, 0.298839, 0.586811, 0.11435, 2.2},
        {gColorSpaceChromaticities_PALSECAMRGB, 0.222021, 0.706645, 0.071334, 2.2},
        {gColorSpaceChromaticities_ProPhotoRGB, 0.28804, 0.711874, 0.000086, 1.8},
        {gColorSpaceChromaticities_SMPTECRGB, 0.212395, 0.701049, 0.086556, 2.2},
        {gColorSpaceChromaticities_sRGB, 0.212656, 0.715158, 0.072186, 2.2},
        {gColorSpaceChromaticities_WideGamutRGB, 0.258187, 0.724938, 0.016875, 2.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.name);
        EXPECT_EQ(c.record.red.Y, c.redY);
        EXPECT_EQ(c.record.green.Y, c.greenY);
        EXPECT_EQ(c.record.blue.Y, c.blueY);
        EXPECT_EQ(c.record.gamma, c.gamma);
        // Tabulated to six decimals, the three sum to the white's luminance.
        EXPECT_NEAR(c.redY + c.greenY + c.blueY, 1, 2e-6);
    }
}

TEST(WorkingSpaces, ConversionsClampRGBAndAlpha)
{
    const ColorTuple rgb = sRGB_from_XYZ({1, 1, 1, 2});
    EXPECT_EQ(rgb.c1, 1); // 1.2047843 before clamping
    EXPECT_NEAR(rgb.c2, 0.9483008, 5e-8);
    EXPECT_NEAR(rgb.c3, 0.9088427, 5e-8);
    EXPECT_EQ(rgb.alpha, 1);

    const ColorTuple xyz = XYZ_from_sRGB({1, 1, 1, 0.5});
    EXPECT_NEAR(xyz.c1, 0.95047, 5e-6);
    EXPECT_NEAR(xyz.c2, 1, 5e-6);
    EXPECT_NEAR(xyz.c3, 1.08883, 5e-6);
    EXPECT_EQ(xyz.alpha, 0.5);

    const ColorTuple nan = sRGB_from_XYZ({NAN, 0, 0, -1});
    EXPECT_TRUE(std::isnan(nan.c1));
    EXPECT_EQ(nan.alpha, 0);

    const ColorTuple grey = {0.2, 0.2, 0.2, 0.75};
    const ColorTuple there = XYZ_from_RGB_using_colorspace_chromaticities(grey, gColorSpaceChromaticities_AdobeRGB);
    const ColorTuple back = RGB_from_XYZ_using_colorspace_chromaticities(there, gColorSpaceChromaticities_AdobeRGB);
    EXPECT_NEAR(back.c1, 0.2, 1e-12);
    EXPECT_NEAR(back.c3, 0.2, 1e-12);
    EXPECT_EQ(back.alpha, 0.75);
}

constexpr double kD50[3] = {0.9642119944211994, 1, 0.8251882845188288};
constexpr double kD65[3] = {0.9504285453771807, 1, 1.0889003707981277};

// The cone-response matrices as published: von Kries, Bradford (Lam),
// CMCCAT2000 (Li et al.), CIECAT02, Hunt-Pointer-Estévez and Sharp (Süsstrunk et al.).
TEST(ChromaticAdaptation, ConeMatricesAsPublished)
{
    struct Case {
        const char* name;
        const Matrix3x3& matrix;
        Matrix3x3 published;
    };
    const Case cases[] = {
        {"Linear", Linear_Matrix, {{1, 0, 0, 0, 1, 0, 0, 0, 1}}},
        {"von Kries", VonKries_Matrix, {{0.40024, 0.7076, -0.08081, -0.2263, 1.16532, 0.0457, 0, 0, 0.91822}}},
        {"Bradford", Bradford_Matrix, {{0.8951, 0.2664, -0.1614, -0.7502, 1.7135, 0.0367, 0.0389, -0.0685, 1.0296}}},
        {"CMCCAT2000", CMCCAT2000_Matrix,
         {{0.7982, 0.3389, -0.1371, -0.5918, 1.5512, 0.0406, 0.0008, 0.0239, 0.9753}}},
        {"CIECAT02", CIECAT02_Matrix, {{0.7328, 0.4296, -0.1624, -0.7036, 1.6975, 0.0061, 0.003, 0.0136, 0.9834}}},
        {"HPE", HPE_Matrix, {{0.3897, 0.689, -0.0787, -0.2298, 1.1834, 0.0464, 0, 0, 1}}},
        {"Sharp", Sharp_Matrix, {{1.2694, -0.0988, -0.1706, -0.8364, 1.8006, 0.0357, 0.0297, -0.0315, 1.0018}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(c.matrix.m[i], c.published.m[i]) << "element " << i;
    }
}

TEST(ChromaticAdaptation, Methods)
{
    const double colour[3] = {0.3, 0.4, 0.5};
    double scaled[3];
    ASSERT_EQ(adapt_XYZ_to_XYZ(colour, kD50, scaled, kD65, kAdaptationXYZScaling), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(scaled[k], colour[k] * kD65[k] / kD50[k], 1e-15);

    double untouched[3] = {7, 8, 9};
    EXPECT_EQ(adapt_XYZ_to_XYZ(colour, kD50, untouched, kD65, 7), -50);
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(untouched[2], 9);

    double method0[3], method3[3], vonKries[3];
    adapt_XYZ_to_XYZ(colour, kD50, method0, kD65, kAdaptationDefault);
    adapt_XYZ_to_XYZ(colour, kD50, method3, kD65, kAdaptationBradford);
    adapt_XYZ_to_XYZ(colour, kD50, vonKries, kD65, kAdaptationVonKries);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(method0[k], method3[k]);
    EXPECT_NE(vonKries[0], method3[0]);

    // The white itself lands on the other white; a white adapted to itself stays.
    double white[3];
    adapt_XYZ_to_XYZ(kD50, kD50, white, kD65, kAdaptationBradford);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(white[k], kD65[k], 1e-12);
    adapt_XYZ_to_XYZ(kD65, kD65, white, kD65, kAdaptationBradford);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(white[k], kD65[k], 1e-12);

    double inPlace[3] = {0.3, 0.4, 0.5};
    adapt_XYZ_to_XYZ(inPlace, kD50, inPlace, kD65, kAdaptationBradford);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(inPlace[k], method3[k]);
}

TEST(ChromaticAdaptation, D50Tests)
{
    struct Case { double X; bool d50; };
    const Case cases[] = {{0.9642, true}, {0.9651, true}, {0.9652, false}, {0.9654, false}, {0.9633, true}};
    for (const Case& c : cases)
        EXPECT_EQ(is_XYZ_D50({c.X, 1, 0.8249}), c.d50) << c.X;
    EXPECT_FALSE(is_XYZ_D50({0.9642, 1.002, 0.8249}));
    EXPECT_TRUE(are_XYZs_Adapted_to_D50({0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}));
    EXPECT_FALSE(are_XYZs_Adapted_to_D50({0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}));
}

// Profiles built with Little CMS and saved to memory.
std::vector<uint8_t> saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// A version 2 display profile written tag by tag: colorants as they are, white D65.
std::vector<uint8_t> version2_profile(const Matrix3x3& colorants, const double white[3])
{
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1);
    cmsSetDeviceClass(profile, cmsSigDisplayClass);
    cmsSetColorSpace(profile, cmsSigRgbData);
    cmsSetPCS(profile, cmsSigXYZData);
    const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    for (int k = 0; k < 3; ++k) {
        const cmsCIEXYZ xyz = {colorants.m[k], colorants.m[3 + k], colorants.m[6 + k]};
        cmsWriteTag(profile, tags[k], &xyz);
    }
    const cmsCIEXYZ wtpt = {white[0], white[1], white[2]};
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, &wtpt);
    return saved(profile);
}

constexpr double kFixed1516 = 1.0 / 65536;

TEST(ProfileMatrix, Version2ProfileGivesItsColorants)
{
    const ColorSpace space = colorspace_from_ICC_profile(version2_profile(sRGB_record_matrix(), kD65));
    ASSERT_EQ(space.model, ColorSpaceModel::RGB);
    Matrix3x3 m;
    RGB_to_XYZ_matrix_for_colorspace(m, &space);
    expect_matrix_near(m, sRGB_record_matrix(), 2 * kFixed1516);

    Matrix3x3 inverse, product;
    XYZ_to_RGB_matrix_for_colorspace(inverse, &space);
    multiply_3x3_by_3x3_matrix(product, inverse, m);
    expect_matrix_near(product, kIdentity, 1e-12);
}

// A version 4 profile's colorants are adapted to D50 and its white point tag is
// D50: the colorants go back to D65 and are scaled to D65, so RGB white is D65.
TEST(ProfileMatrix, Version4ProfileIsTakenBackToD65)
{
    const ColorSpace space = colorspace_from_ICC_profile(saved(cmsCreate_sRGBProfile()));
    ASSERT_EQ(space.model, ColorSpaceModel::RGB);
    Matrix3x3 m;
    RGB_to_XYZ_matrix_for_colorspace(m, &space);
    // Little CMS adapts to the ICC D50 white, not to D50 from its chromaticity.
    expect_matrix_near(m, sRGB_record_matrix(), 1e-4);
    const ColorTriple white = row_sums(m);
    EXPECT_NEAR(white.c1, kD65[0], 1e-12);
    EXPECT_NEAR(white.c2, 1, 1e-12);
    EXPECT_NEAR(white.c3, kD65[2], 1e-12);
}

TEST(ProfileMatrix, FallsBackToSRGBAndLeavesOtherModelsAlone)
{
    Matrix3x3 m;
    RGB_to_XYZ_matrix_for_colorspace(m, nullptr);
    expect_matrix_near(m, sRGB_record_matrix(), 0);
    const ColorSpace noProfile = {ColorSpaceModel::RGB, {}};
    RGB_to_XYZ_matrix_for_colorspace(m, &noProfile);
    expect_matrix_near(m, sRGB_record_matrix(), 0);

    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const ColorSpace grey = colorspace_from_ICC_profile(saved(cmsCreateGrayProfile(cmsD50_xyY(), gamma)));
    cmsFreeToneCurve(gamma);
    const ColorSpace lab = colorspace_from_ICC_profile(saved(cmsCreateLab4Profile(nullptr)));
    EXPECT_EQ(grey.model, ColorSpaceModel::Gray);
    EXPECT_EQ(lab.model, ColorSpaceModel::Lab);
    for (const ColorSpace* space : {&grey, &lab}) {
        Matrix3x3 dst = {{9, 9, 9, 9, 9, 9, 9, 9, 9}};
        RGB_to_XYZ_matrix_for_colorspace(dst, space);
        XYZ_to_RGB_matrix_for_colorspace(dst, space);
        for (double v : dst.m)
            EXPECT_EQ(v, 9);
    }
}

TEST(ProfileMatrix, UnreadableProfileCountsAsZeroColorants)
{
    const ColorSpace garbage = colorspace_from_ICC_profile({1, 2, 3, 4, 5});
    EXPECT_EQ(garbage.model, ColorSpaceModel::Unknown);
    const ColorSpace claimed = {ColorSpaceModel::RGB, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'}};
    Matrix3x3 m;
    RGB_to_XYZ_matrix_for_colorspace(m, &claimed);
    for (double v : m.m)
        EXPECT_EQ(v, 0);
}

} // namespace
