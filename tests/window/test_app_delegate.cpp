#include "window/AppDelegate.h"
#include "tests/window/WindowTestSupport.h"
#include "bench/LabPairs.h"
#include "comparison/ChosenPreferences.h"
#include "comparison/ColorComparison.h"
#include "documents/DocumentOpener.h"
#include "color/ColorDifference.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

const QColor kGreen = QColor::fromRgbF(0, 0.8f, 0, 1);
const QColor kRed = QColor::fromRgbF(0.8f, 0, 0, 1);
const QColor kPink = QColor::fromRgbF(1.0f, 0.7f, 0.7f, 1);

QColor background(const QLineEdit& field) { return field.palette().color(QPalette::Base); }
QColor plain() { return QGuiApplication::palette().color(QPalette::Base); }

std::array<double, 3> labOf(const ColorTuple& c) { return {c.c1, c.c2, c.c3}; }

// A controller wired as the window wires it, with its own preferences file.
class ControllerTest : public testing::Test {
protected:
    ControllerTest() : defaults(folder.filePath("labmatch.ini"))
    {
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}});
        controller = std::make_unique<AppDelegate>(&defaults);
        controller->setDragView1(&swatch1);
        controller->setDragView2(&swatch2);
        controller->setDelta_E_label(&dELabel);
        controller->setDelta_E_tf(&dE);
        controller->setDelta_L_tf(&dL);
        controller->setDelta_C_tf(&dC);
        controller->setDelta_H_cmc_tf(&dHc);
        controller->setDelta_H_tf(&dH);
    }

    void load(const QString& fixture, LabColorReceiver* swatch)
    {
        controller->parseDocumentAtPath(fixturePath(fixture), swatch);
        waitUntilLoaded(*controller);
    }

    // Both colours straight from L*a*b* values, as an import would leave them.
    void compare(ColorTuple reference, ColorTuple sample)
    {
        const QString doc = QStringLiteral(
            "<CxF:CxF><CxF:Palette><CxF:ColorSet ColorSetName=\"P\"><CxF:CollectionColorSpaceSpecification>"
            "<CxF:ColorSpaceSpecificationSpectrumTristimulus><CxF:FieldOfView>FieldOfView_2_Degree</CxF:FieldOfView>"
            "<CxF:IlluminationOptions><CxF:Illuminant>Illuminant_D50</CxF:Illuminant></CxF:IlluminationOptions>"
            "</CxF:ColorSpaceSpecificationSpectrumTristimulus></CxF:CollectionColorSpaceSpecification>"
            "<CxF:Color><CxF:ColorSpaceCIELab><CxF:L>%1</CxF:L><CxF:A>%2</CxF:A><CxF:B>%3</CxF:B>"
            "</CxF:ColorSpaceCIELab></CxF:Color></CxF:ColorSet></CxF:Palette></CxF:CxF>");
        const auto text = [&](ColorTuple c) {
            return doc.arg(c.c1, 0, 'g', 9).arg(c.c2, 0, 'g', 9).arg(c.c3, 0, 'g', 9);
        };
        controller->parseXML(text(reference).toUtf8(), &swatch1);
        controller->parseXML(text(sample).toUtf8(), &swatch2);
    }

    QTemporaryDir folder;
    UserDefaults defaults;
    RecordingSwatch swatch1, swatch2;
    QLabel dELabel;
    QLineEdit dE, dL, dC, dHc, dH; // dHc the formula's hue part, dH the hue angle
    std::unique_ptr<AppDelegate> controller;
    RecordingFeedback feedback;
};

// CGATS text colours a swatch as the CxF document of the same colours does.
TEST_F(ControllerTest, ACgatsTwinMatchesItsCxfDocument)
{
    load("batch-a.cxf", &swatch1);
    load("cgats-xyz-batch-a.txt", &swatch2);
    EXPECT_NEAR(controller->delta_E, 0, 1e-4);
    EXPECT_EQ(swatch2.labels.value(0), QString("Batch A \u2013\u2013 project with 3 patches averaged"));
    EXPECT_TRUE(feedback.events.isEmpty());
}

TEST_F(ControllerTest, ShowsNothingUntilBothColoursAreLoaded)
{
    dE.setText("untouched");
    controller->calcDeltaE();
    controller->updateUI();
    load("reference.cxf", &swatch1);
    EXPECT_TRUE(controller->lab_1_defined());
    EXPECT_FALSE(controller->lab_2_defined());
    EXPECT_EQ(dE.text(), "untouched");
    EXPECT_EQ(controller->delta_E, 0);
    ASSERT_EQ(swatch1.colors.size(), 1u);
    EXPECT_EQ(swatch1.colors[0].c1, 50);
    EXPECT_EQ(swatch1.labels.value(0), QString("Reference \u2013\u2013 one patch"));
}

TEST_F(ControllerTest, ComparesTheFixturesOfTheFigures)
{
    load("reference.cxf", &swatch1);
    load("sample.cxf", &swatch2);
    EXPECT_NEAR(controller->delta_E, 3.561759, 1e-6);
    EXPECT_NEAR(controller->delta_L, 0.918853, 1e-6);
    EXPECT_NEAR(controller->delta_C, -0.202930, 1e-6);
    EXPECT_NEAR(controller->delta_H, 3.435208, 1e-6);
    EXPECT_NEAR(controller->delta_H_deg, -4.467159, 1e-6);

    EXPECT_EQ(dE.text(), "3.5618");
    EXPECT_EQ(dL.text(), "0.9189");
    EXPECT_EQ(dC.text(), "-0.2029");
    EXPECT_EQ(dHc.text(), "3.4352");
    EXPECT_EQ(dH.text(), "-4.4672"); // the degrees
    EXPECT_EQ(background(dE), kRed);  // 3.56 > 2.5
    EXPECT_EQ(dE.palette().color(QPalette::Text), QColor(Qt::white)); // readable on the dark red
    EXPECT_NE(dHc.palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(background(dHc), kPink); // the CMC hue part is the largest, marked where it shows
    EXPECT_EQ(background(dH), plain());
    EXPECT_EQ(background(dL), plain());
    EXPECT_EQ(background(dC), plain());
    EXPECT_TRUE(feedback.events.isEmpty());
}

// The hue of each colour is its exact angle: the approximate one was up to
// 0.58° off, which moved ΔE by up to a fifth and the hue angle by a degree.
TEST_F(ControllerTest, ComparesWithTheExactHueAngle)
{
    struct Case {
        const char* what;
        ColorTuple reference, sample;
        double dE, dL, dC, dH, degrees;
    };
    const Case cases[] = {
        {"PANTONE P 1-1 C / P 1-2 C", {97.22, -0.03, 2.26, 1}, {96.82, -0.67, 7.46, 1},
         6.736380, -0.136357, 6.721678, 0.423403, 4.371580},
        {"saturated blue", {50, 2.68, -79.78, 1}, {50, 0, -82.75, 1}, 1.739371, 0, 0.935245, 1.466536, -1.923978},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        compare(c.reference, c.sample);
        EXPECT_NEAR(controller->delta_E, c.dE, 1e-6);
        EXPECT_NEAR(controller->delta_L, c.dL, 1e-6);
        EXPECT_NEAR(controller->delta_C, c.dC, 1e-6);
        EXPECT_NEAR(controller->delta_H, c.dH, 1e-6);
        EXPECT_NEAR(controller->delta_H_deg, c.degrees, 1e-6);
    }
    defaults.setFloat(1.6f, PrefKey_delta_E_CMC_tolerance);
    compare({50, 2.68, -79.78, 1}, {50, 0, -82.75, 1});
    EXPECT_EQ(background(dE), kRed);
}

// Hue angles across 0° and at 180° keep their sign: sample minus reference.
TEST_F(ControllerTest, TheHueAngleDifferenceAcrossZeroAndOpposite)
{
    const auto at = [](double degrees) {
        const double h = radians_from_degrees(degrees);
        return ColorTuple{50, 40 * std::cos(h), 40 * std::sin(h), 1};
    };
    struct Case {
        ColorTuple reference, sample;
        QString shown;
    };
    const Case cases[] = {
        {at(350), at(10), "20.0000"},
        {at(10), at(350), "-20.0000"},
        {{50, 40, 0, 1}, {50, -40, 0, 1}, "180.0000"},
    };
    for (const Case& c : cases) {
        compare(c.reference, c.sample);
        EXPECT_EQ(dH.text(), c.shown);
    }
}

// Close and distant pairs, wrapped hues among them, as the window
// takes them from documents: CMC(2:1) straight from L*a*b*.
TEST_F(ControllerTest, AgreesWithTheDifferenceFromLab)
{
    for (const auto& [reference, sample] : benchmark_lab_pairs(2000)) {
        compare(reference, sample);
        const double expected = delta_E_Lab_CMC(controller->lab_1, controller->lab_2, 2, 1);
        ASSERT_NEAR(controller->delta_E, expected, 1e-6 * expected)
            << reference.c1 << ", " << reference.c2 << ", " << reference.c3 << " / " << sample.c1 << ", "
            << sample.c2 << ", " << sample.c3;
    }
}

TEST_F(ControllerTest, IdenticalColoursShowThePlainBackground)
{
    compare({50, 20, 30, 1}, {50, 20, 30, 1});
    EXPECT_EQ(controller->delta_E, 0);
    EXPECT_EQ(background(dE), plain());
    for (const QLineEdit* field : {&dL, &dC, &dHc, &dH})
        EXPECT_EQ(background(*field), plain());
}

TEST_F(ControllerTest, ToleranceDecidesGreenOrRedAndActsWithoutANewImport)
{
    compare({50, 20, 30, 1}, {52, 22, 28, 1});
    EXPECT_EQ(background(dE), kRed);
    defaults.setFloat(controller->delta_E, PrefKey_delta_E_CMC_tolerance); // equal is a match
    controller->updateUI();
    EXPECT_EQ(background(dE), kGreen);
    defaults.setFloat(std::nextafter(controller->delta_E, 0.0f), PrefKey_delta_E_CMC_tolerance);
    controller->updateUI();
    EXPECT_EQ(background(dE), kRed);
    defaults.setFloat(-1, PrefKey_delta_E_CMC_tolerance);
    controller->updateUI();
    EXPECT_EQ(background(dE), kRed);
}

// The first field names the preferred formula, the fields show its parts, and
// green or red follows that formula's own tolerance, all as soon as the
// preference changes. Nothing stored, or a formula that reads as none, is CMC(2:1).
TEST_F(ControllerTest, ThePreferredFormulaNamesTheFieldShowsItsPartsAndMeetsItsTolerance)
{
    const ColorTuple reference{50, 20, 30, 1}, sample{52, 22, 28, 1};
    compare(reference, sample);
    struct Case {
        QString stored; // empty: nothing stored
        DifferenceFormula formula;
        QString name;
        QString toleranceKey, otherKey;
    };
    const Case cases[] = {
        {"", CMCFormula{}, "ΔE CMC(2:1)", PrefKey_delta_E_CMC_tolerance, PrefKey_delta_E_CIE2000_tolerance},
        {"cmc:2:1", CMCFormula{}, "ΔE CMC(2:1)", PrefKey_delta_E_CMC_tolerance, PrefKey_delta_E_CIE2000_tolerance},
        {"de00:1:1:1", CIEDE2000Formula{}, "ΔE00", PrefKey_delta_E_CIE2000_tolerance, PrefKey_delta_E_CMC_tolerance},
        {"cie2000", CMCFormula{}, "ΔE CMC(2:1)", PrefKey_delta_E_CMC_tolerance, PrefKey_delta_E_CIE2000_tolerance},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        if (c.stored.isEmpty())
            ASSERT_EQ(defaults.removeObjectForKey(PrefKey_delta_E_formula), std::nullopt);
        else
            ASSERT_EQ(defaults.setObject(c.stored, PrefKey_delta_E_formula), std::nullopt);
        controller->observeValueForKeyPath(PrefKey_delta_E_formula, nullptr, {}, nullptr);
        EXPECT_EQ(dELabel.text(), c.name);

        const ColorComparison expected = compareLabColors(reference, sample, c.formula);
        EXPECT_EQ(controller->delta_E, static_cast<float>(expected.delta_E));
        EXPECT_EQ(controller->delta_L, static_cast<float>(expected.delta_L));
        EXPECT_EQ(controller->delta_C, static_cast<float>(expected.delta_C));
        EXPECT_EQ(controller->delta_H, static_cast<float>(expected.delta_H));
        EXPECT_EQ(controller->delta_H_deg, static_cast<float>(expected.delta_H_deg));
        EXPECT_EQ(dE.text(), QString::number(static_cast<float>(expected.delta_E), 'f', 4));
        EXPECT_EQ(dHc.text(), QString::number(static_cast<float>(expected.delta_H), 'f', 4));

        // Only the formula's own tolerance counts, and a change of it shows at once.
        const float dEf = controller->delta_E;
        const std::pair<float, QColor> tolerances[] = {
            {std::nextafter(dEf, 100.0f), kGreen}, {std::nextafter(dEf, 0.0f), kRed}};
        for (const auto& [tolerance, colour] : tolerances) {
            ASSERT_EQ(defaults.setFloat(tolerance, c.toleranceKey), std::nullopt);
            ASSERT_EQ(defaults.setFloat(colour == kGreen ? 0.0f : 100.0f, c.otherKey), std::nullopt);
            controller->observeValueForKeyPath(c.toleranceKey, nullptr, {}, nullptr);
            EXPECT_EQ(background(dE), colour) << tolerance;
        }
    }
    EXPECT_EQ(log.lines.size(), 1); // of the formula that reads as none, once
    // Under the two formulas the pair differs, so the cases cannot pass by chance.
    EXPECT_NE(compareLabColors(reference, sample, CMCFormula{}).delta_E,
              compareLabColors(reference, sample, CIEDE2000Formula{}).delta_E);
}

// Documents are read under the preferred illuminant and observer, and a change
// of either reads the swatches' documents again, each keeping its patch; one
// that then gives no colour is told, and its swatch keeps what it showed.
TEST_F(ControllerTest, DocumentsAreReadUnderThePreferredIlluminantAndObserverAgainWhenTheyChange)
{
    const QString spectral = "cxf3-default-namespace-spectral-edge-cases-comments-synthetic.cxf";
    const auto expected = [](const QString& fixture, IlluminantObserver chosen, std::optional<qsizetype> patch) {
        const CxfReading reading = readCXFDocumentAtPath(fixturePath(fixture), {}, {chosen, {}});
        return labOf(colorOfDocument(std::get<CxfDocument>(reading), patch).lab);
    };
    const IlluminantObserver d50{}, d65{Illuminant::D65, Observer::CIE1931_2deg};
    const auto choose = [&](const QString& value, const QString& key) {
        ASSERT_EQ(defaults.setObject(value, key), std::nullopt);
        controller->observeValueForKeyPath(key, nullptr, {}, nullptr);
        waitUntilLoaded(*controller);
    };
    ASSERT_NE(expected(spectral, d50, 0), expected(spectral, d65, 0));

    load(spectral, &swatch1);
    controller->choosePatch(&swatch1, 0);
    EXPECT_EQ(labOf(controller->lab_1), expected(spectral, d50, 0));
    choose("D65", PrefKey_illuminant);
    EXPECT_EQ(labOf(controller->lab_1), expected(spectral, d65, 0));
    EXPECT_EQ(swatch1.whites.back(), d65); // for the caption and the paint
    EXPECT_EQ(controller->patchChoice(&swatch1).chosen, 0);

    load("d65.cxf", &swatch2); // CIELAB for D65/2° only
    ASSERT_TRUE(controller->lab_2_defined());
    const auto shown = labOf(controller->lab_2);
    EXPECT_EQ(shown, expected("d65.cxf", d65, std::nullopt));
    choose("10", PrefKey_observer);
    ASSERT_EQ(feedback.alerts.size(), 1u);
    EXPECT_EQ(feedback.alerts[0].message, "The Lab colors were not specified with D65 illuminant and 10° observer.");
    EXPECT_EQ(labOf(controller->lab_2), shown);
}

// The alert names what the document holds and offers to read under it: taken,
// the preferences change and both documents are read under them, the refused
// one too, dropped as a file or pasted as text. Declined, nothing changes.
TEST_F(ControllerTest, TheIlluminantAlertOffersToReadUnderTheDocumentsOwn)
{
    const QString spectral = "cxf3-default-namespace-spectral-edge-cases-comments-synthetic.cxf";
    const IlluminantObserver d65{Illuminant::D65, Observer::CIE1931_2deg};
    controller->applicationDidFinishLaunching(); // hears of changes as the window does
    load(spectral, &swatch1);
    load("reference.cxf", &swatch2);

    load("d65.cxf", &swatch2); // declined
    ASSERT_EQ(feedback.alerts.size(), 1u);
    EXPECT_EQ(feedback.alerts[0].subject, "Sample: d65.cxf — the document is measured for D65, 2°.");
    EXPECT_EQ(feedback.alerts[0].button, "Ok");
    EXPECT_EQ(feedback.alerts[0].remedy, "Use D65, 2°");
    EXPECT_EQ(preferredIlluminantObserver(defaults), IlluminantObserver{});
    EXPECT_EQ(swatch2.whites.back(), IlluminantObserver{});

    feedback.chooseRemedy = true;
    const std::size_t readBefore = swatch1.colors.size();
    load("d65.cxf", &swatch2);
    waitUntilLoaded(*controller);
    EXPECT_EQ(preferredIlluminantObserver(defaults), d65);
    EXPECT_EQ(swatch1.colors.size(), readBefore + 1); // read again, once
    EXPECT_EQ(swatch1.whites.back(), d65);
    EXPECT_EQ(swatch2.whites.back(), d65);
    EXPECT_EQ(labOf(controller->lab_2), labOf(colorOfDocument(std::get<CxfDocument>(readCXFDocumentAtPath(
                                                                      fixturePath("d65.cxf"), {}, {d65, {}})))
                                                  .lab));

    // Pasted text: both parts of the white change before anything is read again.
    QFile tenDegrees(fixturePath("ten-degree.cxf"));
    ASSERT_TRUE(tenDegrees.open(QIODevice::ReadOnly));
    const QByteArray text = tenDegrees.readAll();
    const std::size_t alerts = feedback.alerts.size();
    controller->parseXML(text, &swatch2);
    waitUntilLoaded(*controller);
    ASSERT_EQ(feedback.alerts.size(), alerts + 1); // the document's own alert, no other
    EXPECT_EQ(feedback.alerts.back().remedy, "Use D50, 10°");
    const IlluminantObserver tenDegreesD50{Illuminant::D50, Observer::CIE1964_10deg};
    EXPECT_EQ(preferredIlluminantObserver(defaults), tenDegreesD50);
    EXPECT_EQ(swatch2.whites.back(), tenDegreesD50);
    EXPECT_EQ(swatch1.whites.back(), tenDegreesD50);
}

// The swatch offers a document's conditions; choosing one reads the document
// again with it, the patch shown kept.
TEST_F(ControllerTest, ChoosingAConditionReadsTheDocumentAgainWithIt)
{
    load("m0-m2.cxf", &swatch1);
    controller->choosePatch(&swatch1, 1);
    PatchChoice offered = controller->patchChoice(&swatch1);
    EXPECT_EQ(offered.conditions, QStringList({"CS_M0 (M0)", "CS_UVcut (M2)"}));
    EXPECT_EQ(offered.condition, std::nullopt); // each patch its first condition: none checked

    controller->chooseCondition(&swatch1, 1);
    waitUntilLoaded(*controller);
    const CxfReading m2 = readCXFDocumentAtPath(fixturePath("m0-m2.cxf"), {}, {{}, "CS_UVcut"});
    EXPECT_EQ(labOf(controller->lab_1), labOf(colorOfDocument(std::get<CxfDocument>(m2), 1).lab));
    offered = controller->patchChoice(&swatch1);
    EXPECT_EQ(offered.condition, 1);
    EXPECT_EQ(offered.chosen, 1);

    for (const qsizetype outOfRange : {-1, 2}) {
        controller->chooseCondition(&swatch1, outOfRange);
        EXPECT_FALSE(controller->loading());
    }
    load("reference.cxf", &swatch2); // one condition: none offered
    EXPECT_TRUE(controller->patchChoice(&swatch2).conditions.isEmpty());
}

// A stored tolerance that is no finite number is the registered 2.5, said
// once; a stored negative one leaves every difference red.
TEST_F(ControllerTest, AStoredToleranceThatIsNoFiniteNumberIsTheDefault)
{
    compare({50, 20, 30, 1}, {51, 20, 30, 1});
    ASSERT_LT(controller->delta_E, 2.5f);
    LogCapture log;
    const std::pair<QString, QColor> cases[] = {
        {"abc", kGreen}, {"1e400", kGreen}, {"nan", kGreen}, {"-inf", kGreen}, {"-1", kRed}, {"-0.001", kRed},
    };
    for (const auto& [stored, colour] : cases) {
        ASSERT_EQ(defaults.setObject(stored, PrefKey_delta_E_CMC_tolerance), std::nullopt);
        controller->updateUI();
        EXPECT_EQ(background(dE), colour) << stored.toStdString();
    }
    EXPECT_EQ(log.lines.size(), 1);
}

TEST_F(ControllerTest, HighlightsTheLargestCMCComponentsTiesIncluded)
{
    compare({50, 20, 30, 1}, {52, 22, 28, 1});
    struct Case { float L, C, H; bool l, c, h; };
    const Case cases[] = {
        {1, -1, 0.5f, true, true, false},   // |ΔL| = |ΔC| > ΔH
        {0.2f, 0.3f, 0.3f, false, true, true},
        {-3, 1, 2, true, false, false},
        {0, 0, 0, false, false, false},     // nothing stands out
        {1, 0.5f, NAN, false, false, false}, // a NaN hue part: none
    };
    for (const Case& c : cases) {
        controller->delta_L = c.L;
        controller->delta_C = c.C;
        controller->delta_H = c.H;
        controller->delta_H_deg = 170; // the degrees shown never decide
        controller->updateUI();
        EXPECT_EQ(background(dL) == kPink, c.l) << c.L << " " << c.C << " " << c.H;
        EXPECT_EQ(background(dC) == kPink, c.c) << c.L << " " << c.C << " " << c.H;
        EXPECT_EQ(background(dHc) == kPink, c.h) << c.L << " " << c.C << " " << c.H;
        EXPECT_EQ(background(dH), plain());
    }
    controller->delta_E = NAN;
    controller->updateUI();
    EXPECT_EQ(background(dE), kRed);
}

TEST_F(ControllerTest, HueDifferenceIsTheShortWayRound)
{
    const auto lab = [](double degrees) {
        return ColorTuple{50, 30 * std::cos(degrees * kPi / 180), 30 * std::sin(degrees * kPi / 180), 1};
    };
    compare(lab(350), lab(10));
    EXPECT_NEAR(controller->delta_H_deg, 20, 1.2); // the fast arc tangent's error, at most 0.58° a hue
    compare(lab(10), lab(350));
    EXPECT_NEAR(controller->delta_H_deg, -20, 1.2);
}

TEST_F(ControllerTest, SwappingTheColoursChangesSignsAndWeights)
{
    compare({50, 20, 30, 1}, {52, 22, 28, 1});
    const float dE1 = controller->delta_E, dL1 = controller->delta_L, dC1 = controller->delta_C;
    const float deg1 = controller->delta_H_deg;
    compare({52, 22, 28, 1}, {50, 20, 30, 1});
    EXPECT_LT(controller->delta_L * dL1, 0);
    EXPECT_LT(controller->delta_C * dC1, 0);
    EXPECT_LT(controller->delta_H_deg * deg1, 0);
    EXPECT_NE(controller->delta_E, dE1);
    EXPECT_NE(std::fabs(controller->delta_L), std::fabs(dL1));
}

TEST_F(ControllerTest, TheSenderDecidesWhichColourChanges)
{
    load("reference.cxf", &swatch1);
    load("sample.cxf", &swatch2);
    const float before = controller->delta_E;

    RecordingSwatch stranger;
    load("batch-a.cxf", &stranger); // answered, but neither colour changes
    ASSERT_EQ(stranger.colors.size(), 1u);
    EXPECT_EQ(stranger.labels.value(0), QString("Batch A –– project with 3 patches averaged"));
    EXPECT_EQ(controller->lab_1.c1, 50);
    EXPECT_EQ(controller->lab_2.c1, 52);
    EXPECT_EQ(controller->delta_E, before);

    load("batch-a.cxf", &swatch1); // a new colour 1: recomputed
    EXPECT_DOUBLE_EQ(controller->lab_1.c1, 52);
    EXPECT_NE(controller->delta_E, before);
}

TEST_F(ControllerTest, UnusableDocumentsChangeNothing)
{
    load("reference.cxf", &swatch1);
    load("sample.cxf", &swatch2);
    const float before = controller->delta_E;
    LogCapture log;

    load("d65.cxf", &swatch1);
    EXPECT_EQ(feedback.events, QStringList({"beep", "alert"})); // the beep before the alert
    ASSERT_EQ(feedback.alerts.size(), 1u);
    EXPECT_EQ(feedback.alerts[0].title, "The specified Lab colors cannot be used for comparison.");
    EXPECT_EQ(feedback.alerts[0].message, "The Lab colors were not specified with D50 illuminant and 2° observer.");
    EXPECT_EQ(feedback.alerts[0].subject, "Reference: d65.cxf — the document is measured for D65, 2°.");
    EXPECT_EQ(feedback.alerts[0].button, "Ok");

    controller->parseXML(QByteArray(), &swatch2);
    controller->parseXML("<CxF:CxF><CxF:Other>1</CxF:Other></CxF:CxF>", &swatch2);
    // A FIFO dropped or promised is refused at once, never waited on.
    QTemporaryDir folder;
    const QString fifo = folder.filePath("fifo.cxf");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    controller->parseDocumentAtPath(fifo, &swatch2);
    EXPECT_EQ(log.lines, QStringList({"Invalid XML data: line 1, column 1: no element found",
                                       "No 'Palette' key in XML data", fifo + ": is a FIFO, not a CxF document"}));
    EXPECT_EQ(feedback.events, QStringList({"beep", "alert", "beep", "alert", "beep", "alert"}));

    EXPECT_EQ(swatch1.colors.size(), 1u);
    EXPECT_EQ(swatch2.colors.size(), 1u);
    EXPECT_EQ(controller->lab_1.c1, 50);
    EXPECT_EQ(controller->delta_E, before);
}

// Documents that are no XML or no file, which would otherwise only beep, get an
// alert that names the document, says why and which swatch it was meant for.
TEST_F(ControllerTest, WhatCannotBeUsedIsToldInAnAlertNamingSwatchAndFile)
{
    QTemporaryDir folder;
    const QString zeros = folder.filePath("zeros.cxf");
    QFile file(zeros);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1 << 16, '\0'));
    file.close();
    const QString broken = folder.filePath("broken.xml");
    QFile text(broken);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("<CxF:CxF>");
    text.close();
    const QString cgats = folder.filePath("chart.txt");
    QFile chart(cgats);
    ASSERT_TRUE(chart.open(QIODevice::WriteOnly));
    chart.write("CGATS.17\nBEGIN_DATA\n");
    chart.close();
    LogCapture log;

    const struct {
        QString path;
        LabColorReceiver* swatch;
        Alert alert;
    } cases[] = {
        {zeros, &swatch2, {"The document “zeros.cxf” cannot be used.", "is not an XML document", "Sample: zeros.cxf", "Ok"}},
        {folder.path(), &swatch1,
         {"The document “" + QFileInfo(folder.path()).fileName() + "” cannot be used.",
          "is a folder, not a CxF document", "Reference: " + QFileInfo(folder.path()).fileName(), "Ok"}},
        {broken, &swatch1,
         {"The document “broken.xml” cannot be used.", "Invalid XML data: line 1, column 10: no element found",
          "Reference: broken.xml", "Ok"}},
        {cgats, &swatch2,
         {"The document “chart.txt” cannot be used.",
          "Invalid CGATS data: line 2: BEGIN_DATA comes before the table's BEGIN_DATA_FORMAT", "Sample: chart.txt",
          "Ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        feedback.alerts.clear();
        controller->parseDocumentAtPath(c.path, c.swatch);
        waitUntilLoaded(*controller);
        ASSERT_EQ(feedback.alerts.size(), 1u);
        EXPECT_EQ(feedback.alerts[0].title, c.alert.title);
        EXPECT_EQ(feedback.alerts[0].message, c.alert.message);
        EXPECT_EQ(feedback.alerts[0].subject, c.alert.subject);
        EXPECT_EQ(feedback.alerts[0].button, c.alert.button);
    }
    EXPECT_TRUE(swatch1.colors.empty());
    EXPECT_TRUE(swatch2.colors.empty());
}

// Documents are read away from the window's thread: the swatch hears when a
// reading starts and ends, and only the newest document of a swatch shows.
TEST_F(ControllerTest, TheNewestDocumentOfASwatchWinsAndACancelledOneIsDropped)
{
    controller->parseDocumentAtPath(fixturePath("batch-a.cxf"), &swatch1);
    controller->parseDocumentAtPath(fixturePath("reference.cxf"), &swatch1);
    EXPECT_TRUE(controller->loading());
    waitUntilLoaded(*controller);
    ASSERT_EQ(swatch1.labels.size(), 1u);
    EXPECT_EQ(swatch1.labels[0], QString("Reference \u2013\u2013 one patch"));
    EXPECT_EQ(swatch1.loadings, std::vector<bool>({true, false, true, false}));

    controller->parseDocumentAtPath(fixturePath("sample.cxf"), &swatch2);
    controller->cancelLoading(&swatch2);
    EXPECT_FALSE(controller->loading());
    QCoreApplication::processEvents();
    waitUntilLoaded(*controller);
    EXPECT_TRUE(swatch2.colors.empty());
    EXPECT_FALSE(controller->lab_2_defined());
    EXPECT_EQ(swatch2.loadings, std::vector<bool>({true, false}));
    EXPECT_TRUE(feedback.events.isEmpty());

    // Data dropped while a document is read wins over it too.
    controller->parseDocumentAtPath(fixturePath("batch-a.cxf"), &swatch2);
    controller->parseXML(fixtureText("sample.cxf").toUtf8(), &swatch2);
    waitUntilLoaded(*controller);
    ASSERT_EQ(swatch2.labels.size(), 1u);
    EXPECT_EQ(swatch2.labels[0], QString("Sample \u2013\u2013 one patch"));
}

// What is not XML never reaches the worker: it is refused before the call returns.
TEST_F(ControllerTest, WhatIsNotXMLIsRefusedAtOnce)
{
    QTemporaryDir folder;
    const QString zeros = folder.filePath("zeros.cxf");
    QFile file(zeros);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(64 << 20)); // sparse: nothing but zeros
    file.close();
    LogCapture log;
    controller->parseDocumentAtPath(zeros, &swatch1);
    EXPECT_FALSE(controller->loading());
    EXPECT_EQ(feedback.alerts.size(), 1u);
    EXPECT_TRUE(swatch1.loadings.empty());
}

// The fields write the user's decimal sign, as the captions and the table do.
TEST_F(ControllerTest, TheFieldsFollowTheLocale)
{
    const QLocale before;
    struct Case {
        const char* locale;
        const char* deltaE;
        const char* deltaC;
    };
    for (const Case& c : {Case{"de_DE", "3,5618", "-0,2029"}, Case{"fr_FR", "3,5618", "-0,2029"},
                          Case{"en_US", "3.5618", "-0.2029"}, Case{"C", "3.5618", "-0.2029"}}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        load("reference.cxf", &swatch1);
        load("sample.cxf", &swatch2);
        EXPECT_EQ(dE.text(), c.deltaE) << c.locale;
        EXPECT_EQ(dC.text(), c.deltaC) << c.locale;
    }
    QLocale::setDefault(before);
}

TEST_F(ControllerTest, TheHoverJudgesWhatTheFileHolds)
{
    QTemporaryDir folder;
    const QString disguised = folder.filePath("photo.png");
    QFile::copy(fixturePath("reference.cxf"), disguised);
    const QString png = folder.filePath("chart.cxf");
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8));
    file.close();
    EXPECT_EQ(controller->refusalOfDocumentAtPath(disguised), std::nullopt);
    EXPECT_EQ(controller->refusalOfDocumentAtPath(png), "is not an XML document");
    EXPECT_EQ(controller->refusalOfDocumentAtPath(folder.path()), "is a folder, not a CxF document");
}

// Batch A's patches (50, 10, -10), (52, 12, -8), (54, 14, -6) on the sample
// swatch against the reference (50, 20, 30).
TEST_F(ControllerTest, AChosenPatchColoursTheSwatchAndIsCompared)
{
    load("reference.cxf", &swatch1);
    load("batch-a.cxf", &swatch2);
    const PatchChoice offered = controller->patchChoice(&swatch2);
    EXPECT_EQ(offered.names, QStringList({"A1", "A2", "A3"}));
    EXPECT_EQ(offered.chosen, std::nullopt);
    const CxfDocument batch = std::get<CxfDocument>(readCXFDocument(fixtureText("batch-a.cxf").toUtf8()));

    struct Case {
        std::optional<qsizetype> patch;
        ColorTuple lab;
        std::optional<qsizetype> chosen;
    };
    const Case cases[] = {
        {2, {54, 14, -6, 1}, 2},
        {0, {50, 10, -10, 1}, 0},
        {std::nullopt, {52, 12, -8, 1}, std::nullopt}, // the average again
        {1, {52, 12, -8, 1}, 1},
        {3, {52, 12, -8, 1}, std::nullopt}, // beyond the patches: the average
        {-1, {52, 12, -8, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch ? std::to_string(*c.patch) : "the average");
        controller->choosePatch(&swatch2, c.patch);
        EXPECT_EQ(labOf(swatch2.colors.back()), labOf(c.lab));
        EXPECT_EQ(labOf(controller->lab_2), labOf(c.lab));
        EXPECT_EQ(swatch2.labels.back(), colorOfDocument(batch, c.chosen).label);
        EXPECT_EQ(controller->patchChoice(&swatch2).chosen, c.chosen);
        const auto expected = static_cast<float>(compareLabColors({50, 20, 30, 1}, c.lab).delta_E);
        EXPECT_EQ(controller->delta_E, expected);
        EXPECT_EQ(dE.text(), QString::number(expected, 'f', 4));
    }
    EXPECT_EQ(swatch1.colors.size(), 1u); // the reference untouched
    EXPECT_TRUE(feedback.events.isEmpty());
}

TEST_F(ControllerTest, ANewDocumentShowsItsAverageAndAnUnusableOneKeepsTheChoice)
{
    load("batch-a.cxf", &swatch2);
    controller->choosePatch(&swatch2, 2);
    load("d65.cxf", &swatch2);
    EXPECT_EQ(controller->patchChoice(&swatch2).chosen, 2);
    EXPECT_EQ(controller->lab_2.c1, 54);

    load("untitled-project.cxf", &swatch2);
    EXPECT_EQ(controller->patchChoice(&swatch2).chosen, std::nullopt);
    EXPECT_DOUBLE_EQ(controller->lab_2.c1, 52);

    load("sample.cxf", &swatch2);
    EXPECT_EQ(controller->patchChoice(&swatch2).names.size(), 1);
}

TEST_F(ControllerTest, ASwatchWithoutADocumentHasNothingToChoose)
{
    RecordingSwatch stranger;
    load("batch-a.cxf", &stranger); // answered, but not kept
    for (RecordingSwatch* swatch : {&swatch1, &stranger}) {
        EXPECT_TRUE(controller->patchChoice(swatch).names.isEmpty());
        const size_t before = swatch->colors.size();
        controller->choosePatch(swatch, 1);
        EXPECT_EQ(swatch->colors.size(), before);
    }
    EXPECT_TRUE(controller->patchChoice(nullptr).names.isEmpty());
    controller->choosePatch(nullptr, 0);
    EXPECT_FALSE(controller->lab_1_defined());
}

} // namespace
