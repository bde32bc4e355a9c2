#include "color/CIELabLuv.h"
#include "color/ColorDifference.h"
#include "color/Reflectance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Reflectance = std::function<double(double nm)>;

std::vector<spectral_nm_e> sampled(const Reflectance& r, const std::vector<uint32_t>& wavelengths)
{
    std::vector<spectral_nm_e> samples;
    for (uint32_t nm : wavelengths)
        samples.push_back({nm, r(nm)});
    return samples;
}

std::vector<uint32_t> every(uint32_t step, uint32_t first, uint32_t last)
{
    std::vector<uint32_t> wavelengths;
    for (uint32_t nm = first; nm <= last; nm += step)
        wavelengths.push_back(nm);
    return wavelengths;
}

ColorTuple XYZ_of(const std::vector<spectral_nm_e>& samples)
{
    return XYZ_from_reflectance_spectrum({}, samples.data(), samples.size());
}

ColorTuple Lab_of(const std::vector<spectral_nm_e>& samples)
{
    return Lab_from_XYZ_with_white(XYZ_of(samples), XYZ_of_perfect_diffuser({}));
}

TEST(ReflectanceD50, PerfectDiffuserIsThePublishedD50White)
{
    const ColorTuple white = XYZ_of_perfect_diffuser({});
    EXPECT_NEAR(white.c2, 100, 1e-12);
    EXPECT_EQ(white.alpha, 1);
    // CIE 15:2004 prints (96.42, 100.00, 82.51): matched to its rounding. ASTM
    // E308's (96.422, 100, 82.521) comes from its own tables; 0.01 covers their
    // difference yet catches D50 of 5000 K uncorrected (Z 0.04 lower) or sums
    // over 380-780 nm only (Z 0.011 lower).
    EXPECT_NEAR(white.c1, 96.42, 0.005);
    EXPECT_NEAR(white.c3, 82.51, 0.005);
    EXPECT_NEAR(white.c1, 96.422, 0.01);
    EXPECT_NEAR(white.c3, 82.521, 0.01);
}

TEST(ReflectanceD50, FlatReflectancesAreNeutralOfTheirLightness)
{
    struct Case { double R, L; };
    const Case cases[] = {
        {1, 100}, {0.18, 49.496108}, {0.005, 4.516481}, // the last below ε: L* = κY
        {0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<spectral_nm_e> flat = sampled([&](double) { return c.R; }, every(10, 380, 730));
        const ColorTuple XYZ = XYZ_of(flat);
        EXPECT_NEAR(XYZ.c2, 100 * c.R, 1e-9) << c.R;
        const ColorTuple lab = Lab_of(flat);
        EXPECT_NEAR(lab.L(), c.L, 1e-6) << c.R;
        EXPECT_NEAR(lab.A(), 0, 1e-9) << c.R;
        EXPECT_NEAR(lab.B(), 0, 1e-9) << c.R;
        EXPECT_EQ(lab.alpha, 1) << c.R;
    }
    // One sample holds everywhere, and a reflectance of 1 then sums to the white itself.
    const spectral_nm_e one[] = {{550, 1}};
    const ColorTuple white = XYZ_from_reflectance_spectrum({}, one, 1);
    const ColorTuple expected = XYZ_of_perfect_diffuser({});
    EXPECT_EQ(white.c1, expected.c1);
    EXPECT_EQ(white.c2, expected.c2);
    EXPECT_EQ(white.c3, expected.c3);
}

// Lagrange interpolation reproduces a polynomial of its degree, so a sampled
// polynomial must sum as the same polynomial given at every nanometre, held at
// its end values beyond its last samples.
TEST(ReflectanceD50, SampledPolynomialsSumAsAtEveryNanometre)
{
    const Reflectance line = [](double nm) { return 0.1 + 0.002 * (nm - 400); };
    const Reflectance quadratic = [](double nm) { return 0.2 + 0.5e-5 * (nm - 550) * (nm - 550); };
    const Reflectance cubic = [](double nm) {
        const double t = (nm - 600) / 300;
        return 0.4 + t * (0.3 + t * (0.2 - 0.9 * t));
    };
    struct Case { const char* what; Reflectance r; std::vector<uint32_t> wavelengths; };
    const Case cases[] = {
        {"two samples, a line, held both sides", line, {400, 700}},
        {"quadratic at 10 nm 400-700, quadratic end intervals, held", quadratic, every(10, 400, 700)},
        {"cubic at 20 nm beyond 360-830: the inner intervals only", cubic, every(20, 300, 900)},
        {"quadratic at uneven spacing", quadratic, {380, 385, 400, 430, 445, 500, 520, 600, 610, 700, 730}},
    };
    for (const Case& c : cases) {
        const double first = c.wavelengths.front(), last = c.wavelengths.back();
        const Reflectance held = [&](double nm) { return c.r(std::clamp(nm, first, last)); };
        const ColorTuple expected = XYZ_of(sampled(held, every(1, 360, 830)));
        const ColorTuple XYZ = XYZ_of(sampled(c.r, c.wavelengths));
        EXPECT_NEAR(XYZ.c1, expected.c1, 1e-9) << c.what;
        EXPECT_NEAR(XYZ.c2, expected.c2, 1e-9) << c.what;
        EXPECT_NEAR(XYZ.c3, expected.c3, 1e-9) << c.what;
    }
}

TEST(ReflectanceD50, RejectsWhatIsNotAMeasurement)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const spectral_nm_e repeated[] = {{400, 0.5}, {410, 0.5}, {410, 0.6}, {420, 0.5}};
    const spectral_nm_e descending[] = {{420, 0.5}, {410, 0.5}, {400, 0.5}};
    const spectral_nm_e notANumber[] = {{400, 0.5}, {410, nan}, {420, 0.5}};
    const spectral_nm_e infinite[] = {{400, 0.5}, {410, 0.5}, {420, -inf}};
    struct Case { const char* what; const spectral_nm_e* samples; uint64_t count; };
    const Case cases[] = {
        {"no array", nullptr, 3},      {"no samples", repeated, 0},   {"a repeated wavelength", repeated, 4},
        {"descending", descending, 3}, {"NaN", notANumber, 3},         {"infinite", infinite, 3},
    };
    for (const Case& c : cases) {
        const ColorTuple XYZ = XYZ_from_reflectance_spectrum({}, c.samples, c.count);
        EXPECT_EQ(XYZ.c1, 0) << c.what;
        EXPECT_EQ(XYZ.c2, 0) << c.what;
        EXPECT_EQ(XYZ.c3, 0) << c.what;
        EXPECT_EQ(XYZ.alpha, 0) << c.what;
    }
}

// Weights made once for a grid sum as the spectrum walk does, to rounding: on
// grids inside, across and beyond the sums' 360-830 nm, and one far longer than
// them, whose samples past 830 nm weigh nothing.
TEST(ReflectanceD50, GridWeightsSumAsTheWalkOverTheSamples)
{
    const Reflectance curves[] = {
        [](double nm) { return 0.3 + 0.4 * std::sin(nm / 37.0); },
        [](double nm) { return nm < 550 ? 0.05 : 0.9; }, // a steep edge, as saturated colours have
    };
    const struct { uint32_t first, step, count; } grids[] = {
        {380, 10, 36}, {400, 20, 16}, {360, 1, 471}, {500, 10, 1},
        {300, 5, 121}, {800, 10, 10}, {100, 3, 50},  {340, 1, 200000},
    };
    for (const auto& grid : grids) {
        const ReflectanceGridWeights weights = weights_for_reflectance_grid({}, grid.first, grid.step, grid.count);
        for (const Reflectance& curve : curves) {
            const auto samples = sampled(curve, every(grid.step, grid.first, grid.first + grid.step * (grid.count - 1)));
            std::vector<double> values;
            for (const spectral_nm_e& s : samples)
                values.push_back(s.value);
            const ColorTuple walked = XYZ_of(samples);
            const ColorTuple weighted = XYZ_from_reflectance_values(weights, values.data(), values.size());
            SCOPED_TRACE(testing::Message() << grid.first << "/" << grid.step << "/" << grid.count);
            EXPECT_NEAR(weighted.c1, walked.c1, 1e-12 * walked.c1);
            EXPECT_NEAR(weighted.c2, walked.c2, 1e-12 * walked.c2);
            EXPECT_NEAR(weighted.c3, walked.c3, 1e-12 * walked.c3);
            EXPECT_EQ(weighted.alpha, 1.0);
        }
    }
    const ReflectanceGridWeights tenNanometres = weights_for_reflectance_grid({}, 380, 10, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> two = {0.5, 0.5}, withNaN = {0.5, nan, 0.5};
    EXPECT_EQ(XYZ_from_reflectance_values(tenNanometres, two.data(), two.size()).alpha, 0);
    EXPECT_EQ(XYZ_from_reflectance_values(tenNanometres, withNaN.data(), withNaN.size()).alpha, 0);
    EXPECT_TRUE(weights_for_reflectance_grid({}, 380, 0, 3).perSample.empty());
    EXPECT_TRUE(weights_for_reflectance_grid({}, 4294967200u, 10, 20).perSample.empty());
}

// Patches of the X-Rite ColorPort document in tests/fixtures (144 patches, 10 nm
// from 380 nm, CIELAB D50/2° by ASTM E308 table 5): its figures against ours.
TEST(ReflectanceD50, AgreesWithTheInstrumentSoftwaresCIELAB)
{
    struct Patch { const char* name; ColorTuple lab; double reflectance[31]; };
    const Patch patches[] = {
        {"1, black", {17.64167, 1.076669, 0.3338588, 1},
         {0.0179408, 0.0189865, 0.0196141, 0.0201604, 0.0208783, 0.0202765, 0.0213902, 0.0232448,
          0.0251621, 0.0264493, 0.0270566, 0.0270034, 0.026543,  0.0255919, 0.0244324, 0.0238113,
          0.023676,  0.0232761, 0.0225849, 0.0227898, 0.0235763, 0.0242324, 0.0245493, 0.024855,
          0.0254194, 0.026301,  0.0278601, 0.0301097, 0.0334874, 0.0381948, 0.0448929}},
        {"2, red", {47.83558, 63.29078, 36.27213, 1},
         {0.0394959, 0.041798,  0.0431796, 0.0443822, 0.0390338, 0.0363864, 0.0401547, 0.045801,
          0.0523042, 0.0586208, 0.0632642, 0.0662882, 0.0659939, 0.0596725, 0.0527806, 0.0512717,
          0.0512901, 0.0460535, 0.040967,  0.0456935, 0.072808,  0.1577058, 0.3328304, 0.5322706,
          0.6631728, 0.735719,  0.7882051, 0.8269124, 0.8502781, 0.8555662, 0.8545514}},
        {"3, green", {52.16195, -53.21359, 24.27447, 1},
         {0.0500373, 0.0529538, 0.0547041, 0.0562278, 0.0502124, 0.0479022, 0.0544671, 0.0661263,
          0.0840292, 0.1114338, 0.1520483, 0.2062589, 0.2682531, 0.326511,  0.3642259, 0.3656585,
          0.3313409, 0.2717831, 0.2057186, 0.1520292, 0.1141689, 0.0895804, 0.0719077, 0.06089,
          0.0577832, 0.0595514, 0.0638797, 0.0676989, 0.065115,  0.0551294, 0.0502973}},
        {"5, blue", {31.09664, 19.62852, -68.17483, 1},
         {0.2040332, 0.2159256, 0.2230628, 0.2292757, 0.2487186, 0.3115857, 0.411832,  0.4976076,
          0.5266417, 0.4969699, 0.4087178, 0.309161,  0.2258191, 0.1496591, 0.0904506, 0.0595696,
          0.0447488, 0.0316704, 0.0224275, 0.0205225, 0.0245776, 0.0314927, 0.0350003, 0.0344232,
          0.0340055, 0.0351085, 0.0375476, 0.0397041, 0.0395895, 0.0383262, 0.0401417}},
        {"8, paper white, brightened", {94.70894, -0.7244731, -0.9096772, 1},
         {0.6162965, 0.6522182, 0.6737764, 0.6925429, 0.7564381, 0.8507496, 0.8845099, 0.8943043,
          0.8993778, 0.9018077, 0.9029564, 0.902554,  0.8990617, 0.8942279, 0.8881877, 0.8790362,
          0.8731881, 0.8666482, 0.8568169, 0.8537456, 0.8516415, 0.8538377, 0.8553225, 0.8584948,
          0.8640803, 0.8717836, 0.883568,  0.8941169, 0.9017795, 0.9028021, 0.9028512}},
        {"88, dark grey, the farthest of the 144", {32.27271, -0.83884, 2.360656, 1},
         {0.0427068, 0.0451961, 0.04669,   0.0479904, 0.0480509, 0.0494851, 0.0541568, 0.0617936,
          0.0701888, 0.0770584, 0.0813685, 0.083073,  0.0826307, 0.0797031, 0.0751333, 0.0724476,
          0.071937,  0.0698119, 0.0660651, 0.0658444, 0.0686552, 0.0707477, 0.0708525, 0.0707471,
          0.0714455, 0.0735422, 0.0776317, 0.0843802, 0.0944805, 0.1086939, 0.1283824}},
    };
    for (const Patch& p : patches) {
        std::vector<spectral_nm_e> samples;
        for (uint32_t i = 0; i < 31; ++i)
            samples.push_back({380 + 10 * i, p.reflectance[i]});
        EXPECT_LE(delta_E_Lab_CIE2000(p.lab, Lab_of(samples)), 0.2) << p.name;
    }
}

} // namespace

namespace {

const char* name_of(IlluminantObserver choice)
{
    static const char* const names[] = {"D50", "D55", "D65", "D75", "A",  "C",  "F1",  "F2",  "F3",
                                        "F4",  "F5",  "F6",  "F7",  "F8", "F9", "F10", "F11", "F12"};
    return names[size_t(choice.illuminant)];
}

const char* degrees_of(IlluminantObserver choice)
{
    return choice.observer == Observer::CIE1931_2deg ? "2°" : "10°";
}

} // namespace

// ASTM E308's whites of the perfect diffuser. 0.05 covers what the 10° observer's 5 nm table leaves
// out yet catches A of 2856 K on the old c2 (X 0.1 lower), a daylight of the
// wrong temperature, or the 2° observer where 10° was asked for.
TEST(ReflectanceWhites, PerfectDiffuserUnderEachChoiceIsE308sWhite)
{
    constexpr auto two = Observer::CIE1931_2deg, ten = Observer::CIE1964_10deg;
    struct Case { IlluminantObserver choice; double X, Z; };
    const Case cases[] = {
        {{Illuminant::D50, two}, 96.422, 82.521},  {{Illuminant::D50, ten}, 96.720, 81.427},
        {{Illuminant::D55, two}, 95.682, 92.149},  {{Illuminant::D55, ten}, 95.799, 90.926},
        {{Illuminant::D65, two}, 95.047, 108.883}, {{Illuminant::D65, ten}, 94.811, 107.304},
        {{Illuminant::D75, two}, 94.972, 122.638}, {{Illuminant::D75, ten}, 94.416, 120.641},
        {{Illuminant::A, two}, 109.850, 35.585},   {{Illuminant::A, ten}, 111.144, 35.200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << name_of(c.choice) << "/" << degrees_of(c.choice));
        const ColorTuple white = XYZ_of_perfect_diffuser(c.choice);
        EXPECT_NEAR(white.c1, c.X, 0.05);
        EXPECT_NEAR(white.c2, 100, 1e-12);
        EXPECT_NEAR(white.c3, c.Z, 0.05);
        EXPECT_EQ(white.alpha, 1);

        // A reflectance of 1 gives exactly that white; the grid weights agree
        // with the walk for this choice too.
        const spectral_nm_e one[] = {{550, 1}};
        const ColorTuple walkedWhite = XYZ_from_reflectance_spectrum(c.choice, one, 1);
        EXPECT_EQ(walkedWhite.c1, white.c1);
        EXPECT_EQ(walkedWhite.c3, white.c3);
        const auto samples = sampled([](double nm) { return nm < 550 ? 0.05 : 0.9; }, every(10, 380, 730));
        std::vector<double> values;
        for (const spectral_nm_e& s : samples)
            values.push_back(s.value);
        const ReflectanceGridWeights weights = weights_for_reflectance_grid(c.choice, 380, 10, values.size());
        const ColorTuple walked = XYZ_from_reflectance_spectrum(c.choice, samples.data(), samples.size());
        const ColorTuple weighted = XYZ_from_reflectance_values(weights, values.data(), values.size());
        EXPECT_NEAR(weighted.c1, walked.c1, 1e-12 * walked.c1);
        EXPECT_NEAR(weighted.c2, walked.c2, 1e-12 * walked.c2);
        EXPECT_NEAR(weighted.c3, walked.c3, 1e-12 * walked.c3);
    }
}

// The illuminants tabulated at 5 nm only, summed at their rows: the published
// whites (CIE 15:2004, as the white-point tables print them) to ±0.01, where
// interpolating to 1 nm first would miss F7's Z by 0.12 and F11's by 0.09.
TEST(ReflectanceWhites, TabulatedIlluminantsGiveTheirPublishedWhites)
{
    constexpr auto two = Observer::CIE1931_2deg, ten = Observer::CIE1964_10deg;
    struct Case { IlluminantObserver choice; double X, Z; };
    const Case cases[] = {
        {{Illuminant::C, two}, 98.074, 118.232},  {{Illuminant::C, ten}, 97.285, 116.145},
        {{Illuminant::F2, two}, 99.186, 67.393},  {{Illuminant::F7, two}, 95.041, 108.747},
        {{Illuminant::F11, two}, 100.962, 64.350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << name_of(c.choice) << "/" << degrees_of(c.choice));
        const ColorTuple white = XYZ_of_perfect_diffuser(c.choice);
        EXPECT_NEAR(white.c1, c.X, 0.01);
        EXPECT_NEAR(white.c2, 100, 1e-12);
        EXPECT_NEAR(white.c3, c.Z, 0.01);
    }
    // Every lamp's chromaticity as CIE 15:2004 prints it, to its four decimals.
    const std::pair<double, double> published[] = {
        {0.3131, 0.3371}, {0.3721, 0.3751}, {0.4091, 0.3941}, {0.4402, 0.4031}, {0.3138, 0.3452}, {0.3779, 0.3882},
        {0.3129, 0.3292}, {0.3458, 0.3586}, {0.3741, 0.3727}, {0.3458, 0.3588}, {0.3805, 0.3769}, {0.4370, 0.4042},
    };
    for (int lamp = 0; lamp < 12; ++lamp) {
        const ColorTuple white = XYZ_of_perfect_diffuser({Illuminant(int(Illuminant::F1) + lamp), two});
        const double sum = white.c1 + white.c2 + white.c3;
        EXPECT_NEAR(white.c1 / sum, published[lamp].first, 0.00005) << "F" << lamp + 1;
        EXPECT_NEAR(white.c2 / sum, published[lamp].second, 0.00005) << "F" << lamp + 1;
    }
}

// D50/2° is what every document read so far was given: its sums must not move
// by a single bit. The figures are those of the sums before other choices existed.
TEST(ReflectanceWhites, D50TwoDegreesIsBitForBitAsBefore)
{
    std::vector<spectral_nm_e> ramp;
    std::vector<double> values;
    for (uint32_t nm = 380; nm <= 730; nm += 10) {
        ramp.push_back({nm, 0.05 + 0.9 * (nm - 380) / 350.0 * (nm > 550 ? 1.0 : 0.3)});
        values.push_back(ramp.back().value);
    }
    const ReflectanceGridWeights grid = weights_for_reflectance_grid({}, 380, 10, values.size());
    struct Case { const char* what; ColorTuple XYZ; double X, Y, Z; };
    const Case cases[] = {
        {"white", XYZ_of_perfect_diffuser({}), 0x1.81b242c219dacp+6, 0x1.9000000000007p+6, 0x1.4a0d1db8320f7p+6},
        {"walk", XYZ_from_reflectance_spectrum({}, ramp.data(), ramp.size()), 0x1.88ddd711d3cbp+5,
         0x1.3a81a5fc5a7c6p+5, 0x1.2335c4daa2921p+3},
        {"grid", XYZ_from_reflectance_values(grid, values.data(), values.size()), 0x1.88ddd711d3ca8p+5,
         0x1.3a81a5fc5a7c4p+5, 0x1.2335c4daa292p+3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.XYZ.c1, c.X) << c.what;
        EXPECT_EQ(c.XYZ.c2, c.Y) << c.what;
        EXPECT_EQ(c.XYZ.c3, c.Z) << c.what;
    }
}
