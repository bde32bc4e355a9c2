// The colours a document gives under a chosen illuminant and observer.
#include "documents/CxfImport.h"
#include "tests/support/Fixtures.h"
#include "color/CIELabLuv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr IlluminantObserver kD50_2{Illuminant::D50, Observer::CIE1931_2deg};
constexpr IlluminantObserver kD65_2{Illuminant::D65, Observer::CIE1931_2deg};
constexpr IlluminantObserver kD65_10{Illuminant::D65, Observer::CIE1964_10deg};
constexpr IlluminantObserver kA_10{Illuminant::A, Observer::CIE1964_10deg};

CxfReading readUnder(const QString& text, IlluminantObserver choice)
{
    return readCXFDocument(text.toUtf8(), CxfReadingChoice{.illuminantObserver = choice, .condition = {}});
}

// One CxF3 object under the condition "cs" (the given illuminant, 2°): CIELAB
// when given, and a reflectance at 400, 500, 600 and 700 nm when given.
QString cxf3Object(const QString& illuminant, const QString& lab, const QString& spectrum)
{
    const QString labValues =
        lab.isEmpty() ? QString()
                      : QStringLiteral("<cc:ColorCIELab ColorSpecification=\"cs\"><cc:L>%1</cc:L><cc:A>%2</cc:A>"
                                       "<cc:B>%3</cc:B></cc:ColorCIELab>")
                            .arg(lab.section(' ', 0, 0), lab.section(' ', 1, 1), lab.section(' ', 2, 2));
    const QString spectrumValues =
        spectrum.isEmpty() ? QString()
                           : QStringLiteral("<cc:ReflectanceSpectrum StartWL=\"400\" ColorSpecification=\"cs\">%1"
                                            "</cc:ReflectanceSpectrum>")
                                 .arg(spectrum);
    return QStringLiteral("<?xml version=\"1.0\"?><cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">"
                          "<cc:Resources><cc:ObjectCollection><cc:Object Name=\"P\"><cc:ColorValues>%2%3"
                          "</cc:ColorValues></cc:Object></cc:ObjectCollection><cc:ColorSpecificationCollection>"
                          "<cc:ColorSpecification Id=\"cs\"><cc:TristimulusSpec><cc:Illuminant>%1</cc:Illuminant>"
                          "<cc:Observer>2_Degree</cc:Observer></cc:TristimulusSpec><cc:MeasurementSpec>"
                          "<cc:WavelengthRange StartWL=\"400\" Increment=\"100\"/></cc:MeasurementSpec>"
                          "</cc:ColorSpecification></cc:ColorSpecificationCollection></cc:Resources></cc:CxF>")
        .arg(illuminant, labValues, spectrumValues);
}

ColorTuple labComputed(const std::vector<spectral_nm_e>& spectrum, IlluminantObserver choice)
{
    return Lab_from_XYZ_with_white(XYZ_from_reflectance_spectrum(choice, spectrum.data(), spectrum.size()),
                                   XYZ_of_perfect_diffuser(choice));
}

TEST(ReadingChoice, CIELABForOtherConditionsIsRefusedWithTheChosenOnesNamed)
{
    struct Case {
        const char* what;
        QString text;
        IlluminantObserver choice;
        QString message; // empty: read, as (50, 20, 30) from the document's CIELAB
    };
    const QString d65 = fixtureText("d65.cxf");
    const Case cases[] = {
        {"D65/2° document under D65/2°", d65, kD65_2, {}},
        {"D65/2° document under D50/2°", d65, kD50_2,
         "The Lab colors were not specified with D50 illuminant and 2° observer."},
        {"D65/2° document under D65/10°", d65, kD65_10,
         "The Lab colors were not specified with D65 illuminant and 10° observer."},
        {"CxF3 CIELAB for D65 under D65/2°", cxf3Object("D65", "50 20 30", {}), kD65_2, {}},
        {"CxF3 CIELAB for D50 under A/10°", cxf3Object("D50", "50 20 30", {}), kA_10,
         "The Lab colors were not specified with A illuminant and 10° observer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CxfReading reading = readUnder(c.text, c.choice);
        if (c.message.isEmpty()) {
            ASSERT_TRUE(std::holds_alternative<CxfDocument>(reading));
            const CxfPatch& patch = std::get<CxfDocument>(reading).patches.first();
            EXPECT_EQ(patch.source, CxfPatch::Source::Lab);
            EXPECT_EQ(patch.lab.c1, 50.0);
            EXPECT_EQ(patch.lab.c3, 30.0);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<CxfRefusal>(reading));
        const CxfRefusal& refusal = std::get<CxfRefusal>(reading);
        EXPECT_EQ(refusal.reason, CxfRefusal::Reason::NotD50TwoDegree);
        EXPECT_TRUE(refusal.beep);
        EXPECT_EQ(refusal.alertTitle, "The specified Lab colors cannot be used for comparison.");
        EXPECT_EQ(refusal.alertMessage, c.message);
    }
}

// Beside CIELAB for another condition a spectrum gives the colour, under the
// chosen illuminant and observer and against its white.
TEST(ReadingChoice, SpectraGiveColoursUnderTheChosenIlluminantAndObserver)
{
    const std::vector<spectral_nm_e> spectrum = {{400, 0.2f}, {500, 0.5f}, {600, 0.8f}, {700, 0.3f}};
    const QString text = cxf3Object("D50", "50 20 30", "0.2 0.5 0.8 0.3");
    struct Case {
        IlluminantObserver choice;
        CxfPatch::Source source;
    };
    const Case cases[] = {
        {kD50_2, CxfPatch::Source::Lab},
        {kD65_2, CxfPatch::Source::Spectrum},
        {kD65_10, CxfPatch::Source::Spectrum},
        {kA_10, CxfPatch::Source::Spectrum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.choice.illuminant) * 10 + int(c.choice.observer));
        const CxfReading reading = readUnder(text, c.choice);
        ASSERT_TRUE(std::holds_alternative<CxfDocument>(reading));
        const CxfPatch& patch = std::get<CxfDocument>(reading).patches.first();
        EXPECT_EQ(patch.source, c.source);
        const ColorTuple expected = c.source == CxfPatch::Source::Lab ? ColorTuple{50, 20, 30, 1}
                                                                       : labComputed(spectrum, c.choice);
        EXPECT_NEAR(patch.lab.c1, expected.c1, 1e-9);
        EXPECT_NEAR(patch.lab.c2, expected.c2, 1e-9);
        EXPECT_NEAR(patch.lab.c3, expected.c3, 1e-9);
    }
    // The choice matters: the same spectrum differs between D65 and A.
    EXPECT_GT(std::fabs(labComputed(spectrum, kD65_10).c3 - labComputed(spectrum, kA_10).c3), 1.0);
}

} // namespace

namespace {

CxfReading readWithCondition(const QString& text, const QString& condition)
{
    return readCXFDocument(text.toUtf8(), CxfReadingChoice{{}, condition});
}

TEST(ConditionChoice, ByIdOrMeasurementMode)
{
    const QString text = fixtureText("m0-m2.cxf");
    struct Case {
        QString chosen;
        QString condition; // the Id the patches come from, as the document names it
        double cyanL;
    };
    const Case cases[] = {
        {"", "", 55}, // each patch's first values: the condition is not named, as nothing else was taken
        {"M0", "CS_M0", 55},
        {"m2", "CS_UVcut", 56},
        {"CS_UVcut", "CS_UVcut", 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const CxfReading reading = readWithCondition(text, c.chosen);
        ASSERT_TRUE(std::holds_alternative<CxfDocument>(reading));
        const CxfDocument& document = std::get<CxfDocument>(reading);
        EXPECT_EQ(document.condition, c.condition);
        ASSERT_EQ(document.patches.size(), 2);
        EXPECT_EQ(document.patches[0].lab.c1, c.cyanL);
        EXPECT_EQ(document.conditions, (QList<CxfCondition>{{"CS_M0", "M0"}, {"CS_UVcut", "M2"}}));
    }
}

// CxF3 and CGATS name a mode by the same rule: in any case, told upper-case.
TEST(ConditionChoice, AModeIsReadInAnyCaseAndToldUpperCase)
{
    const QString cxf3 = fixtureText("m0-m2.cxf").replace("M0_Incandescent", "m0_Incandescent");
    const QString cgats = fixtureText("cgats-two-tables-m0-m2.txt").replace("CONDITION\t\"M2\"", "CONDITION\t\"m2\"");
    ASSERT_NE(cxf3, fixtureText("m0-m2.cxf"));
    ASSERT_NE(cgats, fixtureText("cgats-two-tables-m0-m2.txt"));
    const std::pair<QString, QList<CxfCondition>> cases[] = {
        {cxf3, {{"CS_M0", "M0"}, {"CS_UVcut", "M2"}}},
        {cgats, {{"Proof M0", "M0"}, {"Proof M2", "M2"}}},
    };
    for (const auto& [text, conditions] : cases) {
        SCOPED_TRACE(conditions.first().id.toStdString());
        const CxfReading reading = readWithCondition(text, "m0");
        ASSERT_TRUE(std::holds_alternative<CxfDocument>(reading));
        const CxfDocument& document = std::get<CxfDocument>(reading);
        EXPECT_EQ(document.conditions, conditions);
        EXPECT_EQ(document.condition, conditions.first().id);
    }
}

TEST(ConditionChoice, AConditionTheDocumentDoesNotHoldIsRefused)
{
    struct Case {
        QString text;
        QString chosen;
        QString message;
    };
    const Case cases[] = {
        {fixtureText("m0-m2.cxf"), "M1",
         "The document holds no measurement condition “M1”; it holds CS_M0 (M0), CS_UVcut (M2)."},
        {fixtureText("m0-m2.cxf"), "cs_m0",
         "The document holds no measurement condition “cs_m0”; it holds CS_M0 (M0), CS_UVcut (M2)."},
        {fixtureText("reference.cxf"), "M0",
         "The document names no measurement condition; “M0” cannot be chosen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        const CxfReading reading = readWithCondition(c.text, c.chosen);
        ASSERT_TRUE(std::holds_alternative<CxfRefusal>(reading));
        EXPECT_EQ(std::get<CxfRefusal>(reading).alertMessage, c.message);
    }
}

TEST(ConditionChoice, CxF1ConditionsById)
{
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\"?><CXF Version=\"1.0\"><SampleSet><Name>Card</Name><Sample><Name>S</Name>"
        "<SampleAttribute><Spectrum Conditions=\"1\"><Value Name=\"500\">0.2</Value><Value Name=\"600\">0.2</Value>"
        "</Spectrum><Spectrum Conditions=\"2\"><Value Name=\"500\">0.8</Value><Value Name=\"600\">0.8</Value>"
        "</Spectrum></SampleAttribute></Sample></SampleSet><Conditions><ID>1</ID></Conditions>"
        "<Conditions><ID>2</ID></Conditions></CXF>");
    for (const auto& [chosen, reflectance] : {std::pair{"", double(0.2f)}, std::pair{"2", double(0.8f)}}) {
        SCOPED_TRACE(chosen);
        const CxfReading reading = readWithCondition(text, chosen);
        ASSERT_TRUE(std::holds_alternative<CxfDocument>(reading));
        const CxfDocument& document = std::get<CxfDocument>(reading);
        EXPECT_EQ(document.conditions, (QList<CxfCondition>{{"1", {}}, {"2", {}}}));
        EXPECT_NEAR(document.patches[0].lab.c1, 116 * std::cbrt(reflectance) - 16, 1e-9);
    }
}

} // namespace
