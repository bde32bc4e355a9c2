#include "documents/CxfImport.h"

#include "documents/ColorSetReading.h"
#include "documents/DocumentNumbers.h"
#include "tests/LogCapture.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

const QString kDash = QStringLiteral(" \u2013\u2013 ");

// A document of the older form around the given colour-set content.
QString document(const QString& colorSet, const QString& conditions = QStringLiteral("Illuminant_D50"),
                 const QString& fieldOfView = QStringLiteral("FieldOfView_2_Degree"))
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<CxF:CxF xmlns:CxF=\"http://colorexchangeformat.com/v2\"><CxF:Palette>%1"
               "<CxF:CollectionColorSpaceSpecification><CxF:ColorSpaceSpecificationSpectrumTristimulus>"
               "<CxF:FieldOfView>%3</CxF:FieldOfView>"
               "<CxF:IlluminationOptions><CxF:Illuminant>%2</CxF:Illuminant></CxF:IlluminationOptions>"
               "</CxF:ColorSpaceSpecificationSpectrumTristimulus></CxF:CollectionColorSpaceSpecification>"
               "%4</CxF:ColorSet></CxF:Palette></CxF:CxF>")
        .arg(colorSet.section('|', 0, 0), conditions, fieldOfView, colorSet.section('|', 1));
}

QString patch(const QString& L, const QString& a, const QString& b, const QString& name = QString())
{
    const QString attribute = name.isNull() ? QString() : QStringLiteral(" ColorName=\"%1\"").arg(name);
    return QStringLiteral("<CxF:Color%1><CxF:ColorSpaceCIELab><CxF:L>%2</CxF:L><CxF:A>%3</CxF:A><CxF:B>%4</CxF:B>"
                          "</CxF:ColorSpaceCIELab></CxF:Color>")
        .arg(attribute, L, a, b);
}

QString colorSet(const QString& name, const QString& patches)
{
    return QStringLiteral("<CxF:ColorSet ColorSetName=\"%1\">|%2").arg(name, patches);
}

CxfColor colorOf(const QString& text)
{
    const CxfImport import = importCXFDocument(text.toUtf8());
    EXPECT_TRUE(std::holds_alternative<CxfColor>(import));
    return std::holds_alternative<CxfColor>(import) ? std::get<CxfColor>(import) : CxfColor{{}, {}};
}

CxfRefusal refusalOf(const QString& text)
{
    const CxfImport import = importCXFDocument(text.toUtf8());
    EXPECT_TRUE(std::holds_alternative<CxfRefusal>(import));
    return std::holds_alternative<CxfRefusal>(import) ? std::get<CxfRefusal>(import) : CxfRefusal{};
}

TEST(CxfImport, LabelsByNameAndNumberOfPatches)
{
    const QString three = patch("50", "10", "-10") + patch("52", "12", "-8") + patch("54", "14", "-6");
    struct Case { QString setName; QString patches; QString label; };
    const Case cases[] = {
        {"Untitled palette", patch("1", "2", "3", "Red 1"), "Red 1" + kDash + "one patch"},
        {"Untitled palette", patch("1", "2", "3"), "Untitled palette" + kDash + "one patch"},
        {"Batch B", patch("1", "2", "3", "Red 1"), "Batch B" + kDash + "project with one patch"},
        {"Untitled palette", three, "3 patches averaged"},
        {"Batch A", three, "Batch A" + kDash + "project with 3 patches averaged"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorOf(document(colorSet(c.setName, c.patches))).label, c.label) << c.label.toStdString();
}

TEST(CxfImport, SinglePatchAndProjectAverage)
{
    const CxfColor red = colorOf(fixtureText("red-1.cxf"));
    EXPECT_EQ(red.label, "Red 1" + kDash + "one patch");
    EXPECT_EQ(red.lab.c1, 45.25);
    EXPECT_EQ(red.lab.c2, 62.5);
    EXPECT_EQ(red.lab.c3, 38.125);
    EXPECT_EQ(red.lab.alpha, 1.0);

    const CxfColor batch = colorOf(fixtureText("batch-a.cxf"));
    EXPECT_EQ(batch.label, "Batch A" + kDash + "project with 3 patches averaged");
    EXPECT_DOUBLE_EQ(batch.lab.c1, 52);
    EXPECT_DOUBLE_EQ(batch.lab.c2, 12);
    EXPECT_DOUBLE_EQ(batch.lab.c3, -8);
    EXPECT_EQ(colorOf(fixtureText("untitled-project.cxf")).label, "3 patches averaged");
}

TEST(CxfImport, ValuesAreRoundedToFloatsBeforeAveraging)
{
    const CxfColor c = colorOf(document(colorSet("P", patch("50.123456789", "0.1", "-0.1") + patch("50", "0.1", "0"))));
    EXPECT_EQ(c.lab.c1, (double(50.123456789f) + 50.0) / 2);
    EXPECT_EQ(c.lab.c2, (double(0.1f) + double(0.1f)) / 2);
    EXPECT_NE(c.lab.c2, 0.1);
}

TEST(CxfNumber, ReadsLikeAFloatFromTheStartOfTheText)
{
    struct Case { const char* text; std::optional<float> value; };
    const Case cases[] = {
        {"52.5", 52.5f},       {"  -7.25", -7.25f},  {"+3", 3.0f},         {"\n 1e2", 100.0f},
        {".5", 0.5f},          {"5.", 5.0f},         {"12abc", 12.0f},     {"1.5e", 1.5f},
        {"3,5", 3.0f},         {"1e-50", 0.0f},      {"-1e-50", -0.0f},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-Infinity", std::nullopt}, {"0x1A", std::nullopt},
        {"1e39", std::nullopt}, {"-3.5e38", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
        {"--5", std::nullopt}, {".", std::nullopt},  {"1000000000000000000000000000000000000000000000000000000000000", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = cxfNumber(QString::fromUtf8(c.text));
        EXPECT_EQ(value.has_value(), c.value.has_value()) << c.text;
        if (value && c.value) {
            EXPECT_EQ(*value, *c.value) << c.text;
        }
    }
    EXPECT_EQ(*cxfNumber("0.1"), 0.1f); // rounded once, straight to the nearest float
    EXPECT_EQ(*cxfNumber("3.4028235e38"), 3.4028235e38f);
}

TEST(CxfImport, StructuralFailuresLogAndChangeNothing)
{
    struct Case { QString text; CxfRefusal::Reason reason; QString log; bool beep; };
    const Case cases[] = {
        {"", CxfRefusal::Reason::InvalidXML, "Invalid XML data: line 1, column 1: no element found", true},
        {"<CxF:CxF><unclosed></CxF:CxF>", CxfRefusal::Reason::InvalidXML,
         "Invalid XML data: line 1, column 22: mismatched tag", true},
        {"<root><x>1</x></root>", CxfRefusal::Reason::NoCxF, "No 'CxF' key in XML data", false},
        {"<CxF:CxF><CxF:Other>1</CxF:Other></CxF:CxF>", CxfRefusal::Reason::NoPalette, "No 'Palette' key in XML data", false},
        {"<CxF:CxF><CxF:Palette><x>1</x></CxF:Palette></CxF:CxF>", CxfRefusal::Reason::NoColorSet,
         "No 'ColorSet' key in XML data", false},
    };
    for (const Case& c : cases) {
        const CxfRefusal refusal = refusalOf(c.text);
        EXPECT_EQ(refusal.reason, c.reason) << c.text.toStdString();
        EXPECT_EQ(refusal.logLine.toStdString(), c.log.toStdString());
        EXPECT_EQ(refusal.beep, c.beep);
        EXPECT_TRUE(refusal.alertTitle.isEmpty());
    }
}

TEST(CxfImport, OnlyD50AndTheTwoDegreeObserverPass)
{
    const QString patches = colorSet("P", patch("50", "20", "30"));
    // What the document holds, when the program can read under it.
    const struct {
        QString illuminant, fieldOfView;
        std::optional<IlluminantObserver> held;
    } conditions[] = {
        {"Illuminant_D65", "FieldOfView_2_Degree", IlluminantObserver{Illuminant::D65, Observer::CIE1931_2deg}},
        {"Illuminant_D50", "FieldOfView_10_Degree", IlluminantObserver{Illuminant::D50, Observer::CIE1964_10deg}},
        {"illuminant_d50", "FieldOfView_2_Degree", std::nullopt},
        {"", "FieldOfView_2_Degree", std::nullopt},
        {"Illuminant_F2", "FieldOfView_2_Degree", IlluminantObserver{Illuminant::F2, Observer::CIE1931_2deg}},
        {"Illuminant_F13", "FieldOfView_2_Degree", std::nullopt},
    };
    for (const auto& c : conditions) {
        SCOPED_TRACE(c.illuminant.toStdString());
        const CxfRefusal refusal = refusalOf(document(patches, c.illuminant, c.fieldOfView));
        EXPECT_EQ(refusal.reason, CxfRefusal::Reason::NotD50TwoDegree);
        EXPECT_EQ(refusal.heldWhite, c.held);
        EXPECT_TRUE(refusal.beep);
        EXPECT_EQ(refusal.alertTitle, "The specified Lab colors cannot be used for comparison.");
        EXPECT_EQ(refusal.alertMessage, "The Lab colors were not specified with D50 illuminant and 2° observer.");
    }
    EXPECT_EQ(refusalOf(fixtureText("d65.cxf")).reason, CxfRefusal::Reason::NotD50TwoDegree);
    EXPECT_EQ(refusalOf(fixtureText("ten-degree.cxf")).reason, CxfRefusal::Reason::NotD50TwoDegree);
    // No conditions at all never match.
    EXPECT_EQ(refusalOf("<CxF:CxF><CxF:Palette><CxF:ColorSet ColorSetName=\"P\">" + patch("1", "2", "3") +
                        "</CxF:ColorSet></CxF:Palette></CxF:CxF>")
                  .reason,
              CxfRefusal::Reason::NotD50TwoDegree);
}

TEST(CxfImport, NoColorIsPassedOverInSilence)
{
    const CxfRefusal refusal = refusalOf(document(colorSet("P", QString())));
    EXPECT_EQ(refusal.reason, CxfRefusal::Reason::NoColor);
    EXPECT_FALSE(refusal.beep);
    EXPECT_TRUE(refusal.logLine.isEmpty());
    EXPECT_TRUE(refusal.alertTitle.isEmpty());
}

// Values that would have shown as a colour of zeros are refused, naming what is wrong.
TEST(CxfImport, UnusableValuesAreRefusedWithAnAlert)
{
    struct Case { QString patches; QString inMessage; };
    const Case cases[] = {
        {"<CxF:Color ColorName=\"Red 1\"><CxF:L>50</CxF:L></CxF:Color>", "“Red 1” has no CIELAB values"},
        {"<CxF:Color><CxF:ColorSpaceCIELab><CxF:L>5</CxF:L><CxF:A>2</CxF:A></CxF:ColorSpaceCIELab></CxF:Color>",
         "number 1 has no CxF:B value"},
        {patch("nan", "2", "3"), "CxF:L value “nan” of the color number 1"},
        {patch("50", "inf", "3", "P"), "CxF:A value “inf”"},
        {patch("50", "0x1A", "3"), "“0x1A”"},
        {patch("50", "2", "1e39"), "“1e39”"},
        {patch("", "2", "3"), "CxF:L"},
        {"<CxF:Color>just text</CxF:Color>", "holds no color patch"},
        // With no usable patch at all, the first one's reason.
        {"<CxF:Color>text</CxF:Color>" + patch("x", "2", "3"), "number 1 is not a color patch"},
        {patch("1", "2", "x") + patch("y", "2", "3"), "CxF:B value “x” of the color number 1"},
    };
    for (const Case& c : cases) {
        const CxfRefusal refusal = refusalOf(document(colorSet("Untitled palette", c.patches)));
        EXPECT_EQ(refusal.reason, CxfRefusal::Reason::UnusableValues) << c.inMessage.toStdString();
        EXPECT_TRUE(refusal.beep);
        EXPECT_EQ(refusal.alertTitle, "The specified Lab colors cannot be used for comparison.");
        EXPECT_TRUE(refusal.alertMessage.contains(c.inMessage)) << refusal.alertMessage.toStdString();
    }
}

// A project's patch without usable values is left out and logged, as the
// other forms leave out such objects; the label counts what was averaged.
TEST(CxfImport, AnUnusablePatchIsLeftOutOfTheProject)
{
    const QString suffix = " It is left out of the average.";
    const QString noB = "<CxF:Color ColorName=\"P2\"><CxF:ColorSpaceCIELab><CxF:L>5</CxF:L><CxF:A>2</CxF:A>"
                        "</CxF:ColorSpaceCIELab></CxF:Color>";
    struct Case {
        QString colorSet;
        QString label;
        double L;
        QStringList logged;
    };
    const Case cases[] = {
        {colorSet("Set", patch("50", "2", "3", "P1") + noB + patch("60", "4", "5", "P3")),
         "Set" + kDash + "project with 2 patches averaged", 55, {"The color “P2” has no CxF:B value." + suffix}},
        {colorSet("Set", noB + patch("60", "4", "5", "P3")), "Set" + kDash + "project with one patch", 60,
         {"The color “P2” has no CxF:B value." + suffix}},
        {colorSet("Untitled palette", patch("50", "2", "3", "Red 1") + patch("nan", "2", "3")),
         "Red 1" + kDash + "one patch", 50,
         {"The CxF:L value “nan” of the color number 2 is not a decimal number a 32-bit float holds." + suffix}},
        {colorSet("Untitled palette", "<CxF:Color>text</CxF:Color>" + patch("40", "0", "0") +
                                          "<CxF:Color ColorName=\"P9\"><CxF:L>50</CxF:L></CxF:Color>" +
                                          patch("50", "0", "0")),
         "2 patches averaged", 45,
         {"The color number 1 is not a color patch." + suffix,
          "The color “P9” has no CIELAB values (CxF:ColorSpaceCIELab)." + suffix}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        LogCapture log;
        const CxfReading reading = readCXFDocument(document(c.colorSet).toUtf8());
        ASSERT_TRUE(std::holds_alternative<CxfDocument>(reading));
        const CxfDocument& read = std::get<CxfDocument>(reading);
        EXPECT_EQ(read.skipped, c.logged.size());
        EXPECT_EQ(log.lines, c.logged);
        const CxfColor color = colorOfDocument(read);
        EXPECT_EQ(color.label, c.label);
        EXPECT_EQ(color.lab.c1, c.L);
    }
}

TEST(CxfImport, IrregularStructuresReadTheirFirstElement)
{
    // No colour-set name: the patch's name, or nothing, starts the label.
    const QString unnamed = "<CxF:ColorSet>|" + patch("1", "2", "3", "Cyan");
    EXPECT_EQ(colorOf(document(unnamed)).label, "Cyan" + kDash + "one patch");
    EXPECT_EQ(colorOf(document("<CxF:ColorSet>|" + patch("1", "2", "3") + patch("3", "4", "5"))).label,
              "2 patches averaged");

    // Several colour sets or palettes, several Lab blocks, attributes on text elements.
    const QString lab = "<CxF:ColorSpaceCIELab><CxF:L Units=\"L*\">40</CxF:L><CxF:A>1</CxF:A><CxF:B>2</CxF:B>"
                        "</CxF:ColorSpaceCIELab>";
    const QString twice = "<CxF:Color ColorName=\"T\">" + lab +
                          "<CxF:ColorSpaceCIELab><CxF:L>99</CxF:L><CxF:A>9</CxF:A><CxF:B>9</CxF:B>"
                          "</CxF:ColorSpaceCIELab></CxF:Color>";
    const CxfColor first = colorOf(document(colorSet("Untitled palette", twice)));
    EXPECT_EQ(first.lab.c1, 40);
    EXPECT_EQ(first.lab.c3, 2);
    const QString doubled = document(colorSet("First", patch("10", "0", "0")));
    const QString twoSets = QString(doubled).replace("</CxF:ColorSet></CxF:Palette>",
                                                     "</CxF:ColorSet><CxF:ColorSet ColorSetName=\"Second\"/></CxF:Palette>");
    EXPECT_EQ(colorOf(twoSets).label, "First" + kDash + "project with one patch");
    const QString twoPalettes = QString(doubled).replace("</CxF:Palette></CxF:CxF>",
                                                         "</CxF:Palette><CxF:Palette><x>1</x></CxF:Palette></CxF:CxF>");
    EXPECT_EQ(colorOf(twoPalettes).lab.c1, 10);
}

TEST(CxfImport, DocumentsOfNoCxFFormEndCleanly)
{
    for (const char* text : {"<palette><color L=\"50\"/></palette>", "<CxF><Resources/></CxF>", "<CXFX/>"}) {
        const CxfRefusal refusal = refusalOf(QString::fromUtf8(text));
        EXPECT_EQ(refusal.logLine, "No 'CxF' key in XML data") << text;
    }
}

TEST(CxfImport, ReflectancePointsBecomeASpectrum)
{
    const QVariantList points = {
        QVariantMap{{"Wavelength", "400"}, {"text", "0.125"}},
        QVariantMap{{"Wavelength", "410"}, {"text", "0.3"}},
    };
    const std::unique_ptr<spectral_nm_e[], decltype(&std::free)> spectrum(createSpectralFromReflectancePoints(points),
                                                                          &std::free);
    ASSERT_TRUE(spectrum);
    EXPECT_EQ(spectrum[0].wavelength, 400u);
    EXPECT_EQ(spectrum[0].value, 0.125);
    EXPECT_EQ(spectrum[1].wavelength, 410u);
    EXPECT_EQ(spectrum[1].value, double(0.3f));
    EXPECT_EQ(createSpectralFromReflectancePoints({}), nullptr);
}

// The attribute's leading whole number, whatever follows it.
TEST(CxfImport, ReflectancePointWavelengthsAreTheirLeadingInteger)
{
    struct Case {
        QVariant attribute;
        uint32_t wavelength;
    };
    const Case cases[] = {
        {"550", 550},          {"550.0", 550},        {"550nm", 550},
        {" \t\n+550 nm", 550}, {"0550", 550},         {"nm550", 0},
        {"", 0},               {QVariant(), 0},       {"- 550", 0},
        {"-5", 4294967291u},   {"99999999999", 2147483647u},
    };
    QVariantList points;
    for (const Case& c : cases)
        points << QVariantMap{{"Wavelength", c.attribute}, {"text", "0.5"}};
    const std::unique_ptr<spectral_nm_e[], decltype(&std::free)> spectrum(createSpectralFromReflectancePoints(points),
                                                                          &std::free);
    ASSERT_TRUE(spectrum);
    for (qsizetype i = 0; i < points.size(); ++i)
        EXPECT_EQ(spectrum[i].wavelength, cases[i].wavelength) << cases[i].attribute.toString().toStdString();
}

} // namespace
