// CxF3 and CxF 1.0 documents: how they are recognised, which patches they give
// and from which values, and what a document without a usable colour says.
#include "documents/CxfImport.h"
#include "tests/support/Fixtures.h"
#include "color/ColorDifference.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kDash = QStringLiteral(" \u2013\u2013 ");

// A CxF3 document: the prefix ("cc:" or empty) and how the root declares it,
// objects and measurement conditions written with {p} for the prefix.
QString cxf3(const QString& objects, const QString& conditions, const QString& prefix = QStringLiteral("cc:"),
             const QString& declaration = QString())
{
    const QString bare = prefix.isEmpty() ? QString() : prefix.chopped(1);
    const QString xmlns = !declaration.isNull()
                              ? declaration
                              : QStringLiteral(" xmlns%1=\"http://colorexchangeformat.com/CxF3-core\"")
                                    .arg(bare.isEmpty() ? QString() : ":" + bare);
    QString text = QStringLiteral("<?xml version=\"1.0\"?>\n<{p}CxF%1><{p}FileInformation><{p}Description>Press check"
                                  "</{p}Description></{p}FileInformation><{p}Resources><{p}ObjectCollection>%2"
                                  "</{p}ObjectCollection><{p}ColorSpecificationCollection>%3"
                                  "</{p}ColorSpecificationCollection></{p}Resources></{p}CxF>")
                       .arg(xmlns, objects, conditions);
    return text.replace(QStringLiteral("{p}"), prefix);
}

QString condition(const QString& id, const QString& illuminant = QStringLiteral("D50"),
                      const QString& observer = QStringLiteral("2_Degree"), const QString& range = QString())
{
    return QStringLiteral("<{p}ColorSpecification Id=\"%1\"><{p}TristimulusSpec><{p}Illuminant>%2</{p}Illuminant>"
                          "<{p}Observer>%3</{p}Observer></{p}TristimulusSpec><{p}MeasurementSpec>"
                          "<{p}WavelengthRange StartWL=\"400\" Increment=\"100\"%4/></{p}MeasurementSpec>"
                          "</{p}ColorSpecification>")
        .arg(id, illuminant, observer, range);
}

QString labObject(const QString& name, const QString& condition, const QString& L, const QString& a, const QString& b)
{
    return QStringLiteral("<{p}Object ObjectType=\"Standard\" Name=\"%1\"><{p}ColorValues>"
                          "<{p}ColorCIELab ColorSpecification=\"%2\"><{p}L>%3</{p}L><{p}A>%4</{p}A><{p}B>%5</{p}B>"
                          "</{p}ColorCIELab></{p}ColorValues></{p}Object>")
        .arg(name, condition, L, a, b);
}

QString spectrumObject(const QString& name, const QString& condition, const QString& values)
{
    return QStringLiteral("<{p}Object ObjectType=\"M0_Measurement\" Name=\"%1\"><{p}ColorValues>"
                          "<{p}ReflectanceSpectrum StartWL=\"400\" ColorSpecification=\"%2\">%3"
                          "</{p}ReflectanceSpectrum></{p}ColorValues></{p}Object>")
        .arg(name, condition, values);
}

QString deviceObject(const QString& name)
{
    return QStringLiteral("<{p}Object ObjectType=\"Target\" Name=\"%1\"><{p}DeviceColorValues><{p}ColorRGB>"
                          "<{p}R>255</{p}R><{p}G>0</{p}G><{p}B>0</{p}B></{p}ColorRGB></{p}DeviceColorValues>"
                          "</{p}Object>")
        .arg(name);
}

CxfDocument documentOf(const QString& text)
{
    CxfReading reading = readCXFDocument(text.toUtf8());
    if (const auto* refusal = std::get_if<CxfRefusal>(&reading)) {
        ADD_FAILURE() << "refused: " << refusal->logLine.toStdString() << refusal->alertMessage.toStdString();
        return {};
    }
    return std::get<CxfDocument>(reading);
}

CxfRefusal refusalOf(const QString& text)
{
    CxfReading reading = readCXFDocument(text.toUtf8());
    EXPECT_TRUE(std::holds_alternative<CxfRefusal>(reading));
    return std::holds_alternative<CxfRefusal>(reading) ? std::get<CxfRefusal>(reading) : CxfRefusal{};
}

TEST(Cxf3, ColorPortPatchesCarryTheDocumentsOwnLab)
{
    const CxfDocument document = documentOf(fixtureText("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf"));
    EXPECT_EQ(document.form, CxfDocument::Form::CxF3);
    ASSERT_EQ(document.patches.size(), 144);
    EXPECT_EQ(document.skipped, 0);
    const CxfPatch& first = document.patches.first();
    EXPECT_EQ(first.name, "1");
    EXPECT_EQ(first.source, CxfPatch::Source::Lab);
    EXPECT_EQ(first.lab.c1, double(17.64167f));
    EXPECT_EQ(first.lab.c2, double(1.076669f));
    EXPECT_EQ(first.lab.c3, double(0.3338588f));
    EXPECT_EQ(colorOfDocument(document).label,
              "ColorPort Custom Target: correctionset1" + kDash + "project with 144 patches averaged");
}

// The same document without its CIELAB values: every colour then comes from
// its spectrum, and must agree with what the instrument's software computed.
TEST(Cxf3, LabFromTheSpectraAgreesWithTheInstrumentsOwn)
{
    const QString text = fixtureText("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf");
    QString spectraOnly = text;
    spectraOnly.remove(QRegularExpression(QStringLiteral("<cc:ColorCIELab .*?</cc:ColorCIELab>"),
                                          QRegularExpression::DotMatchesEverythingOption));
    const CxfDocument measured = documentOf(text);
    const CxfDocument computed = documentOf(spectraOnly);
    ASSERT_EQ(computed.patches.size(), measured.patches.size());
    double sum = 0, largest = 0;
    for (qsizetype i = 0; i < computed.patches.size(); ++i) {
        EXPECT_EQ(computed.patches[i].source, CxfPatch::Source::Spectrum);
        const double dE = delta_E_Lab_CIE2000(measured.patches[i].lab, computed.patches[i].lab);
        sum += dE;
        largest = std::max(largest, dE);
    }
    const double mean = sum / static_cast<double>(computed.patches.size());
    EXPECT_LE(mean, 0.07);
    EXPECT_LE(largest, 0.2);
    RecordProperty("mean_dE00", QString::number(mean, 'f', 4).toStdString());
    RecordProperty("largest_dE00", QString::number(largest, 'f', 4).toStdString());
}

TEST(Cxf3, RecognisedByTheNamespaceUnderAnyPrefix)
{
    const QString objects = labObject("Cyan", "cs", "55", "-37", "-50");
    for (const QString& prefix : {QStringLiteral("cc:"), QStringLiteral("x:"), QString()}) {
        SCOPED_TRACE(prefix.toStdString());
        const CxfDocument document = documentOf(cxf3(objects, condition("cs"), prefix));
        ASSERT_EQ(document.patches.size(), 1);
        EXPECT_EQ(document.patches.first().lab.c3, -50.0);
        EXPECT_EQ(colorOfDocument(document).label, "Press check" + kDash + "project with one patch");
    }
    // The same elements bound to another namespace, or not bound at all, are no CxF3.
    for (const QString& declaration : {QStringLiteral(" xmlns:cc=\"http://example.com/other\""), QStringLiteral("")}) {
        SCOPED_TRACE(declaration.toStdString());
        EXPECT_EQ(refusalOf(cxf3(objects, condition("cs"), "cc:", declaration)).logLine,
                  "No 'CxF' key in XML data");
    }
}

TEST(Cxf3, ColoursFromLabForD50TwoDegreeOtherwiseFromTheSpectrum)
{
    // A flat 50% reflectance: Y = 50, so L* = 116 · 0.5^(1/3) − 16.
    const QString flat = QStringLiteral("0.5 0.5 0.5 0.5");
    const QString objects = labObject("Lab only", "d50", "40", "1", "2") +
                            QStringLiteral("<{p}Object Name=\"Lab D65 and spectrum\"><{p}ColorValues>"
                                           "<{p}ColorCIELab ColorSpecification=\"d65\"><{p}L>90</{p}L><{p}A>0</{p}A>"
                                           "<{p}B>0</{p}B></{p}ColorCIELab><{p}ReflectanceSpectrum StartWL=\"400\" "
                                           "ColorSpecification=\"d65\">%1</{p}ReflectanceSpectrum></{p}ColorValues>"
                                           "</{p}Object>")
                                .arg(flat) +
                            deviceObject("Target only");
    // Conditions are told apart by the condition the values name: use one throughout.
    const QString sameCondition = QString(objects).replace("\"d50\"", "\"d65\"");
    const CxfDocument document = documentOf(cxf3(sameCondition, condition("d65", "D65")));
    ASSERT_EQ(document.patches.size(), 1);
    EXPECT_EQ(document.skipped, 2);
    EXPECT_EQ(document.patches.first().name, "Lab D65 and spectrum");
    EXPECT_EQ(document.patches.first().source, CxfPatch::Source::Spectrum);
    EXPECT_NEAR(document.patches.first().lab.c1, 116 * std::cbrt(0.5) - 16, 1e-9);
    EXPECT_NEAR(document.patches.first().lab.c2, 0, 1e-9);
}

// M0 and M2 measurements of the same chart are never averaged together: the
// first condition that gives a colour is taken, and the label names it.
TEST(Cxf3, OneMeasurementConditionIsTakenAndNamed)
{
    const QString objects = deviceObject("Target 1") + spectrumObject("M0 1", "M0", "0.2 0.2 0.2 0.2") +
                            spectrumObject("M2 1", "M2", "0.8 0.8 0.8 0.8") +
                            spectrumObject("M0 2", "M0", "0.4 0.4 0.4 0.4");
    const CxfDocument document = documentOf(cxf3(objects, condition("M0") + condition("M2")));
    ASSERT_EQ(document.patches.size(), 2);
    EXPECT_EQ(document.patches[1].name, "M0 2");
    EXPECT_EQ(document.skipped, 2);
    EXPECT_EQ(document.condition, "M0");
    EXPECT_EQ(colorOfDocument(document).label,
              "Press check" + kDash + "project with 2 patches averaged" + kDash + "M0 only");
}

TEST(Cxf3, OneUnusableObjectAmongGoodOnesIsSkipped)
{
    const QString ranged = condition("cs", "D50", "2_Degree", " EndWL=\"700\"");
    const struct {
        const char* what;
        QString object;
    } cases[] = {
        {"fewer values than the range", spectrumObject("Short", "cs", "0.5 0.5")},
        {"a value that is not a number", spectrumObject("Garbled", "cs", "0.5 abc 0.5 0.5")},
        {"a reference to nothing", labObject("Lost", "cs9", "50", "0", "0")},
        {"no values at all", deviceObject("Device")},
        {"an L* beyond 1000", labObject("Bright", "cs", "3.4e38", "0", "0")},
        {"an a* below -1000", labObject("Deep", "cs", "50", "-1000.5", "0")},
        {"a spectrum whose colour is beyond 1000", spectrumObject("Glaring", "cs", "1e30 1e30 1e30 1e30")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CxfDocument document = documentOf(cxf3(labObject("Good", "cs", "50", "1", "1") + c.object, ranged));
        ASSERT_EQ(document.patches.size(), 1);
        EXPECT_EQ(document.patches.first().name, "Good");
        EXPECT_EQ(document.skipped, 1);
    }
}

// Fluorescent samples measure above 100; the bounds themselves still count.
TEST(Cxf3, CIELABUpToItsBoundsIsKept)
{
    const CxfDocument document = documentOf(cxf3(labObject("Fluorescent", "cs", "104.5", "1000", "-1000"),
                                                 condition("cs")));
    ASSERT_EQ(document.patches.size(), 1);
    EXPECT_EQ(document.patches.first().lab.c1, 104.5f);
    EXPECT_EQ(document.patches.first().lab.c2, 1000);
    EXPECT_EQ(document.patches.first().lab.c3, -1000);
}

TEST(Cxf3, ADocumentWithoutAUsableColourSaysWhy)
{
    const QString ranged = condition("cs", "D50", "2_Degree", " EndWL=\"700\"");
    const struct {
        QString objects;
        QString message;
    } cases[] = {
        {deviceObject("Device"), "holds no CIELAB values or reflectance spectrum"},
        {spectrumObject("Short", "cs", "0.5 0.5"), "holds 2 values where its range from 400 to 700 nm needs 4"},
        {spectrumObject("Garbled", "cs", "0.5 abc"), "holds “abc”, which is not a number"},
        {labObject("Lost", "cs9", "50", "0", "0"), "refers to the ColorSpecification “cs9”"},
        {QString(), "The document holds no color objects."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const CxfRefusal refusal = refusalOf(cxf3(c.objects, ranged));
        EXPECT_EQ(refusal.reason, CxfRefusal::Reason::UnusableValues);
        EXPECT_TRUE(refusal.beep);
        EXPECT_EQ(refusal.alertTitle, "The specified Lab colors cannot be used for comparison.");
        EXPECT_TRUE(refusal.alertMessage.contains(c.message)) << refusal.alertMessage.toStdString();
    }
}

// An object's spectrum beside CIELAB that its condition rules out, before or
// after it: the spectrum gives the colour, or says why it gives none.
TEST(Cxf3, ASpectrumBesideUnusableCIELABIsReadWhenNeeded)
{
    const QString conditions = condition("cs") + condition("d65", "D65");
    const auto both = [](const QString& values, bool labFirst) {
        const QString lab = QStringLiteral("<{p}ColorCIELab ColorSpecification=\"d65\"><{p}L>50</{p}L><{p}A>1</{p}A>"
                                           "<{p}B>2</{p}B></{p}ColorCIELab>");
        const QString spectrum =
            QStringLiteral("<{p}ReflectanceSpectrum ColorSpecification=\"cs\">%1</{p}ReflectanceSpectrum>").arg(values);
        return QStringLiteral("<{p}Object Name=\"Both\"><{p}ColorValues>%1</{p}ColorValues></{p}Object>")
            .arg(labFirst ? lab + spectrum : spectrum + lab);
    };
    const CxfDocument alone = documentOf(cxf3(spectrumObject("Alone", "cs", "0.2 0.4 0.6 0.8"), conditions));
    ASSERT_EQ(alone.patches.size(), 1);
    for (const bool labFirst : {true, false}) {
        SCOPED_TRACE(labFirst ? "CIELAB first" : "spectrum first");
        const CxfDocument document = documentOf(cxf3(both("0.2 0.4 0.6 0.8", labFirst), conditions));
        ASSERT_EQ(document.patches.size(), 1);
        EXPECT_EQ(document.patches[0].source, CxfPatch::Source::Spectrum);
        EXPECT_EQ(document.patches[0].lab.c1, alone.patches[0].lab.c1);
        EXPECT_EQ(document.patches[0].lab.c3, alone.patches[0].lab.c3);
        const CxfRefusal refusal = refusalOf(cxf3(both("0.2 0.4 x 0.8", labFirst), conditions));
        EXPECT_TRUE(refusal.alertMessage.contains("holds “x”, which is not a number")) << refusal.alertMessage.toStdString();
    }
}

// CIELAB for D65 only, and no spectra: the alert of documents measured for
// other conditions, as for the older form.
TEST(Cxf3, OnlyOtherConditionsGetTheConditionsAlert)
{
    const CxfRefusal refusal = refusalOf(fixtureText("cxf3-default-namespace-unicode-names-synthetic.cxf"));
    EXPECT_EQ(refusal.reason, CxfRefusal::Reason::NotD50TwoDegree);
    EXPECT_EQ(refusal.alertMessage, "The Lab colors were not specified with D50 illuminant and 2° observer.");

    const QString asD50 = fixtureText("cxf3-default-namespace-unicode-names-synthetic.cxf")
                              .replace("<Illuminant>D65</Illuminant>", "<Illuminant>D50</Illuminant>");
    const CxfDocument document = documentOf(asD50);
    ASSERT_EQ(document.patches.size(), 12);
    EXPECT_EQ(document.patches.first().name, QString::fromUtf8("Color™ • 漢字 & Ñoño"));
    EXPECT_EQ(findPatch(document, QString::fromUtf8("🎨 Rainbow Colors 🌈")), 1);
}

TEST(Cxf3, SpectraOverSeveralLinesAndCommentsAndASingleValue)
{
    const CxfDocument document =
        documentOf(fixtureText("cxf3-default-namespace-spectral-edge-cases-comments-synthetic.cxf"));
    // spec1 and spec2 are two conditions; the one object under spec2 is left out.
    ASSERT_EQ(document.patches.size(), 2);
    EXPECT_EQ(document.condition, "spec1");
    EXPECT_EQ(document.patches[1].name, "Minimal Wavelength Range");
    // One value of 0.5, held over every wavelength.
    EXPECT_NEAR(document.patches[1].lab.c1, 116 * std::cbrt(0.5) - 16, 1e-9);
    // Fluorescent values above 1 give an L* above 100, as measured.
    EXPECT_GT(document.patches[0].lab.c1, 100);
}

// Writers wrap long spectra over lines: a line break separates values as a
// space does. A document that breaks off, or whose entities would expand a
// billionfold, is no document, as in the older form.
TEST(Cxf3, WrappedSpectraAndBrokenDocuments)
{
    const QString wrapped = cxf3(spectrumObject("Wrapped", "cs", "\n  0.5 0.5\n  0.5\r\n0.5\n"), condition("cs"));
    const CxfDocument document = documentOf(wrapped);
    ASSERT_EQ(document.patches.size(), 1);
    EXPECT_NEAR(document.patches.first().lab.c1, 116 * std::cbrt(0.5) - 16, 1e-9);

    QString entities = QStringLiteral("<!ENTITY a \"aaaaaaaaaa\">");
    for (char e = 'b'; e <= 'h'; ++e)
        entities += QStringLiteral("<!ENTITY %1 \"%2\">").arg(QChar(e)).arg(QStringLiteral("&%1;").arg(QChar(e - 1)).repeated(10));
    const QString bomb = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE cc:CxF [%1]>").arg(entities) +
                         cxf3(QString(), QString()).section("?>", 1).replace("Press check", "&h;&h;&h;&h;&h;&h;");
    for (const QString& text : {wrapped.left(wrapped.size() - 40), bomb}) {
        const CxfRefusal broken = refusalOf(text);
        EXPECT_EQ(broken.reason, CxfRefusal::Reason::InvalidXML);
        EXPECT_TRUE(broken.logLine.startsWith("Invalid XML data: ")) << broken.logLine.toStdString();
        EXPECT_TRUE(broken.beep);
    }
}

QString cxf1(const QString& samples, const QString& conditions = QString())
{
    return QStringLiteral("<?xml version=\"1.0\"?><CXF Version=\"1.0\"><Name></Name><SampleSet><Name>Grey card"
                          "</Name>%1</SampleSet>%2</CXF>")
        .arg(samples, conditions);
}

QString cxf1Sample(const QString& name, const QString& values, const QString& conditions = QStringLiteral("1"))
{
    QString points;
    int wavelength = 400;
    for (const QString& value : values.split(' '))
        points += QStringLiteral("<Value Name=\"%1\">%2</Value>").arg(wavelength += 100).arg(value);
    return QStringLiteral("<Sample><Name>%1</Name><SampleAttribute><Spectrum Conditions=\"%3\">%2</Spectrum>"
                          "</SampleAttribute></Sample>")
        .arg(name, points, conditions);
}

TEST(Cxf1, SamplesGiveColoursFromTheirSpectra)
{
    const CxfDocument document = documentOf(cxf1(cxf1Sample("A1", "0.5 0.5 0.5") + cxf1Sample("A2", "0.2 0.2 0.2")));
    EXPECT_EQ(document.form, CxfDocument::Form::CxF1);
    ASSERT_EQ(document.patches.size(), 2);
    EXPECT_EQ(document.patches[0].name, "A1");
    EXPECT_NEAR(document.patches[0].lab.c1, 116 * std::cbrt(0.5) - 16, 1e-9);
    EXPECT_EQ(colorOfDocument(document).label, "Grey card" + kDash + "project with 2 patches averaged");
    EXPECT_EQ(colorOfDocument(document, 1).label, "Grey card" + kDash + "A2 (patch 2 of 2)");
}

TEST(Cxf1, LightsSpectraAreNoReflectances)
{
    const QString light = QStringLiteral("<Conditions><ID>2</ID><Attribute Name=\"Physical.SpectrumType\">"
                                         "AmbientLight</Attribute></Conditions>");
    const CxfRefusal refusal = refusalOf(cxf1(cxf1Sample("Illuminant A", "10 50 100", "2"), light));
    EXPECT_TRUE(refusal.alertMessage.contains("is of a light (AmbientLight), not a reflectance"));
}

TEST(PatchChoice, OnePatchByIndexOrNameOrTheAverage)
{
    const CxfDocument document = documentOf(fixtureText("batch-a.cxf"));
    ASSERT_EQ(document.patches.size(), 3);
    EXPECT_EQ(findPatch(document, "A2"), 1);
    EXPECT_EQ(findPatch(document, " 3 "), 2);
    for (const char* missing : {"0", "4", "A4", ""})
        EXPECT_EQ(findPatch(document, missing), std::nullopt) << missing;

    const CxfColor chosen = colorOfDocument(document, 2);
    EXPECT_EQ(chosen.lab.c1, 54);
    EXPECT_EQ(chosen.label, "Batch A" + kDash + "A3 (patch 3 of 3)");
    EXPECT_EQ(colorOfDocument(document, 7).lab.c1, 52); // out of range: the average
}

} // namespace

namespace {

MeasuredSpectrum spectrumOf(uint32_t start, uint32_t increment, const QString& values)
{
    MeasuredSpectrum spectrum{start, increment, {}};
    for (const QString& value : values.split(' ', Qt::SkipEmptyParts))
        spectrum.values.push_back(value.toFloat());
    return spectrum;
}

} // namespace

TEST(MeasuredSpectra, EachPatchKeepsItsOwnWhereverItsColourCameFrom)
{
    // Spectra alone, one object without a colour between them, one of another condition after.
    const CxfDocument measured = documentOf(cxf3(spectrumObject("P1", "cs", "0.1 0.2 0.3") + deviceObject("Target") +
                                                     spectrumObject("P2", "cs", "0.3 0.4 0.5") +
                                                     spectrumObject("P3", "other", "0.9 0.9 0.9"),
                                                 condition("cs") + condition("other")));
    ASSERT_EQ(measured.patches.size(), 2);
    EXPECT_EQ(spectrumOfDocument(measured, 0), spectrumOf(400, 100, "0.1 0.2 0.3"));
    EXPECT_EQ(spectrumOfDocument(measured, 1), spectrumOf(400, 100, "0.3 0.4 0.5"));
    const auto mean = spectrumOfDocument(measured);
    ASSERT_TRUE(mean);
    EXPECT_EQ(mean->startNm, 400u);
    ASSERT_EQ(mean->values.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(mean->values[i], 0.2 + 0.1 * double(i), 1e-6);

    // The document's own CIELAB gives the colour; the spectrum beside it is still kept.
    const QString colorPort = fixtureText("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf");
    const CxfDocument both = documentOf(colorPort);
    const auto firstText = QRegularExpression(QStringLiteral("<cc:ReflectanceSpectrum [^>]*>([^<]*)<")).match(colorPort);
    EXPECT_EQ(both.patches[0].source, CxfPatch::Source::Lab);
    EXPECT_EQ(spectrumOfDocument(both, 0), spectrumOf(380, 10, firstText.captured(1)));

    // CxF 1.0 samples; the older form holds no spectra.
    const CxfDocument sampled = documentOf(cxf1(cxf1Sample("A1", "0.5 0.25 0.125")));
    EXPECT_EQ(spectrumOfDocument(sampled, 0), spectrumOf(500, 100, "0.5 0.25 0.125"));
    const CxfDocument older = documentOf(fixtureText("reference.cxf"));
    EXPECT_FALSE(spectrumOfDocument(older, 0));
    EXPECT_FALSE(spectrumOfDocument(older));
}

TEST(MeasuredSpectra, TheChosenConditionsSpectrumAndCopiesShareThem)
{
    const QString twoModes = spectrumObject("P1", "M0", "0.1 0.2 0.3").replace(
        "</{p}ColorValues>", "<{p}ReflectanceSpectrum StartWL=\"500\" ColorSpecification=\"M2\">0.4 0.5"
                             "</{p}ReflectanceSpectrum></{p}ColorValues>");
    const QString text = cxf3(twoModes, condition("M0") + condition("M2"));
    CxfReading reading = readCXFDocument(text.toUtf8(), {{}, QStringLiteral("M2")});
    ASSERT_TRUE(std::holds_alternative<CxfDocument>(reading));
    const CxfDocument chosen = std::get<CxfDocument>(reading);
    EXPECT_EQ(spectrumOfDocument(chosen, 0), spectrumOf(500, 100, "0.4 0.5"));
    EXPECT_EQ(spectrumOfDocument(documentOf(text), 0), spectrumOf(400, 100, "0.1 0.2 0.3"));
    const CxfDocument copy = chosen;
    reading = CxfRefusal{};
    EXPECT_EQ(spectrumOfDocument(copy, 0), spectrumOf(500, 100, "0.4 0.5"));
}

TEST(MeasuredSpectra, TheMeanReadsOtherGridsOnTheFirstOnes)
{
    SpectrumMean mean;
    EXPECT_FALSE(mean.mean());
    mean.add(spectrumOf(400, 10, "0.2 0.4 0.6"));
    mean.add(spectrumOf(400, 5, "0 0.1 0.2 0.3 0.4")); // 400 … 420 nm: 0, 0.2, 0.4 at the first's wavelengths
    mean.add(spectrumOf(410, 10, "0.8"));              // held at its one value
    mean.add({});                                       // no values: left out
    const auto result = mean.mean();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->startNm, 400u);
    EXPECT_EQ(result->increment, 10u);
    ASSERT_EQ(result->values.size(), 3u);
    EXPECT_NEAR(result->values[0], (0.2 + 0.0 + 0.8) / 3, 1e-6);
    EXPECT_NEAR(result->values[1], (0.4 + 0.2 + 0.8) / 3, 1e-6);
    EXPECT_NEAR(result->values[2], (0.6 + 0.4 + 0.8) / 3, 1e-6);
}
