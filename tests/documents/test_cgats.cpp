// CGATS.17 text read into the document model, and written by list and compare --each.
#include "tests/documents/ReadingSummary.h"
#include "tests/support/CommandRun.h"
#include "tests/support/Fixtures.h"
#include "documents/CgatsReading.h"
#include "documents/CgatsWriting.h"
#include "comparison/ColorComparison.h"
#include "cli/CommandLine.h"
#include "documents/CxfDocumentStream.h"
#include "documents/CxfImport.h"
#include "documents/DocumentOpener.h"
#include "comparison/PreferenceDefaults.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <memory>

namespace {

const QString kColorPort = QStringLiteral("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf");
const QString kChart = QStringLiteral("cgats-24-patches-lab.txt");
const QString kColorPortTwin = QStringLiteral("cgats-colorport-first-24-lab-spectral.txt");
const QString kArgyll = QStringLiteral("cgats-argyll-spectral-percent.ti3");
const QString kTwoTables = QStringLiteral("cgats-two-tables-m0-m2.txt");
const CxfReadingChoice kD65TenDegrees{{Illuminant::D65, Observer::CIE1964_10deg}, {}};

CxfDocument documentAt(const QString& path, const CxfReadingChoice& choice = {})
{
    CxfReading reading = readCXFDocumentAtPath(path, {}, choice);
    EXPECT_TRUE(std::holds_alternative<CxfDocument>(reading)) << readingSummary(reading);
    return std::holds_alternative<CxfDocument>(reading) ? std::get<CxfDocument>(std::move(reading)) : CxfDocument{};
}

CxfDocument fixture(const QString& name, const CxfReadingChoice& choice = {})
{
    return documentAt(fixturePath(name), choice);
}

CxfReading readCgats(const QByteArray& text, const CxfReadingChoice& choice = {})
{
    return readCXFDocument(text, choice);
}

// What a reading refuses with: the log line, else the alert's message.
std::string refusalOf(const CxfReading& reading)
{
    const auto* refusal = std::get_if<CxfRefusal>(&reading);
    if (!refusal)
        return "read: " + readingSummary(reading);
    return (refusal->logLine.isEmpty() ? refusal->alertMessage : refusal->logLine).toStdString();
}

void expectSameColors(const CxfDocument& a, const CxfDocument& b, qsizetype count, double within)
{
    ASSERT_GE(a.patches.size(), count);
    ASSERT_GE(b.patches.size(), count);
    for (qsizetype i = 0; i < count; ++i) {
        EXPECT_EQ(a.patches[i].name, b.patches[i].name);
        EXPECT_NEAR(a.patches[i].lab.c1, b.patches[i].lab.c1, within) << i;
        EXPECT_NEAR(a.patches[i].lab.c2, b.patches[i].lab.c2, within) << i;
        EXPECT_NEAR(a.patches[i].lab.c3, b.patches[i].lab.c3, within) << i;
        EXPECT_EQ(a.patches[i].source, b.patches[i].source) << i;
    }
}

// --- Reading ---------------------------------------------------------------------

struct ListCase {
    const char* name;
    QString file;
    CxfReadingChoice choice{};
    QString documentName;
    qsizetype patches;
    qsizetype skipped = 0;
    CxfPatch::Source source; // of every patch
    qsizetype lastIndex;
    QString lastName;
    ColorTuple lastLab; // to the printed precision
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class CgatsFixtures : public testing::TestWithParam<ListCase> {};

TEST_P(CgatsFixtures, ListTheirPatches)
{
    const ListCase& c = GetParam();
    const CxfDocument document = fixture(c.file, c.choice);
    EXPECT_EQ(document.form, CxfDocument::Form::CGATS);
    EXPECT_EQ(document.name, c.documentName);
    ASSERT_EQ(document.patches.size(), c.patches);
    EXPECT_EQ(document.skipped, c.skipped);
    const CxfPatch& patch = document.patches[c.lastIndex];
    EXPECT_EQ(patch.name, c.lastName);
    EXPECT_NEAR(patch.lab.c1, c.lastLab.c1, 5e-4);
    EXPECT_NEAR(patch.lab.c2, c.lastLab.c2, 5e-4);
    EXPECT_NEAR(patch.lab.c3, c.lastLab.c3, 5e-4);
    EXPECT_EQ(patch.source, c.source);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CgatsFixtures,
    testing::Values(
        ListCase{.name = "Chart", .file = kChart,
                 .documentName = "Chart 24", .patches = 24, .source = CxfPatch::Source::Lab,
                 .lastIndex = 23, .lastName = "black", .lastLab = {20.46, -0.08, -0.97, 1}},
        ListCase{.name = "Xyz", .file = "cgats-xyz-batch-a.txt",
                 .documentName = "Batch A", .patches = 3, .source = CxfPatch::Source::Lab,
                 .lastIndex = 2, .lastName = "A3", .lastLab = {54, 14, -6, 1}},
        ListCase{.name = "LabBesideSpectra", .file = kColorPortTwin,
                 .documentName = "ColorPort Custom Target: correctionset1", .patches = 24, .source = CxfPatch::Source::Lab,
                 .lastIndex = 23, .lastName = "24", .lastLab = {70.103, 3.156, -5.405, 1}},
        ListCase{.name = "LabForAnotherWhiteGivesWayToSpectra", .file = kColorPortTwin, .choice = kD65TenDegrees,
                 .documentName = "ColorPort Custom Target: correctionset1", .patches = 24, .source = CxfPatch::Source::Spectrum,
                 .lastIndex = 0, .lastName = "1", .lastLab = {17.663, 0.018, 0.724, 1}},
        // The calibration table holds no colour fields: it is no condition, and its sets are no patches.
        ListCase{.name = "ArgyllPercent", .file = kArgyll,
                 .documentName = "Argyll Calibration Target chart information 3", .patches = 4, .source = CxfPatch::Source::Spectrum,
                 .lastIndex = 1, .lastName = "2", .lastLab = {47.836, 63.277, 36.280, 1}},
        ListCase{.name = "FirstTableByDefault", .file = kTwoTables,
                 .documentName = "Proof M0", .patches = 2, .skipped = 2, .source = CxfPatch::Source::Lab,
                 .lastIndex = 1, .lastName = "Paper", .lastLab = {95, 1.5, -4, 1}},
        ListCase{.name = "TableByMode", .file = kTwoTables, .choice = {{}, "m2"},
                 .documentName = "Proof M0", .patches = 2, .skipped = 2, .source = CxfPatch::Source::Lab,
                 .lastIndex = 1, .lastName = "Paper", .lastLab = {95.5, 0.5, -1, 1}},
        ListCase{.name = "TableByDescriptor", .file = kTwoTables, .choice = {{}, "Proof M2"},
                 .documentName = "Proof M0", .patches = 2, .skipped = 2, .source = CxfPatch::Source::Lab,
                 .lastIndex = 0, .lastName = "Cyan", .lastLab = {55.5, -36.5, -49, 1}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(CgatsReading, TablesAreMeasurementConditions)
{
    const CxfDocument first = fixture(kTwoTables);
    EXPECT_EQ(first.conditions, (QList<CxfCondition>{{"Proof M0", "M0"}, {"Proof M2", "M2"}}));
    EXPECT_EQ(first.condition, "Proof M0");
    EXPECT_EQ(fixture(kTwoTables, {{}, "M2"}).condition, "Proof M2");
    EXPECT_EQ(colorOfDocument(first).label,
              "Proof M0 \u2013\u2013 project with 2 patches averaged \u2013\u2013 Proof M0 only");
    // Tables without a descriptor of their own, or with one an earlier table has, are named by their place.
    const QByteArray table = "BEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                             "BEGIN_DATA\n1 50 0 0\nEND_DATA\n";
    const struct {
        QByteArray text;
        QList<CxfCondition> conditions;
    } cases[] = {
        {"CGATS.17\n" + table + "CGATS.17\n" + table, {{"Table 1", {}}, {"Table 2", {}}}},
        {"CGATS.17\nDESCRIPTOR \"Same\"\n" + table + "CGATS.17\nDESCRIPTOR \"Same\"\n" + table,
         {{"Same", {}}, {"Table 2", {}}}},
    };
    for (const auto& c : cases) {
        const CxfReading reading = readCgats(c.text, {{}, "Table 2"});
        ASSERT_TRUE(std::holds_alternative<CxfDocument>(reading)) << refusalOf(reading);
        EXPECT_EQ(std::get<CxfDocument>(reading).conditions, c.conditions);
        EXPECT_EQ(std::get<CxfDocument>(reading).condition, "Table 2");
    }
}

TEST(CgatsReading, SameColorsAsTheCxfTwins)
{
    // The document's CIELAB, as written in both.
    expectSameColors(fixture(kColorPortTwin), fixture(kColorPort), 24, 1e-5);
    // XYZ against the same white as spectra.
    expectSameColors(fixture("cgats-xyz-batch-a.txt"), fixture("batch-a.cxf"), 3, 1e-4);
    // Spectra summed alike: the same floats, whether written 0–1 or in percent.
    expectSameColors(fixture(kColorPortTwin, kD65TenDegrees), fixture(kColorPort, kD65TenDegrees), 24, 1e-9);
    expectSameColors(fixture(kArgyll, kD65TenDegrees), fixture(kColorPort, kD65TenDegrees), 4, 1e-5);
}

TEST(CgatsReading, KeepsTheSpectraOnTheirScale)
{
    const CxfDocument cxf = fixture(kColorPort);
    const CxfDocument twin = fixture(kColorPortTwin);
    const CxfDocument percent = fixture(kArgyll);
    for (qsizetype i = 0; i < 4; ++i) {
        const auto expected = spectrumOfDocument(cxf, i);
        ASSERT_TRUE(expected);
        EXPECT_EQ(spectrumOfDocument(twin, i), expected) << i;
        const auto scaled = spectrumOfDocument(percent, i);
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->startNm, 380u);
        EXPECT_EQ(scaled->increment, 10u);
        ASSERT_EQ(scaled->values.size(), expected->values.size());
        for (std::size_t k = 0; k < scaled->values.size(); ++k)
            EXPECT_NEAR(scaled->values[k], expected->values[k], 1e-7) << i << ' ' << k;
    }
    EXPECT_TRUE(spectrumOfDocument(twin));
    EXPECT_FALSE(spectrumOfDocument(fixture(kChart)));
}

// A spectral table of two sets, 400 … 700 nm in 100 nm steps, under the named fields.
QByteArray spectralText(const char* prefix, const char* first, const char* second)
{
    QStringList fields{"SAMPLE_ID"};
    for (const int wavelength : {400, 500, 600, 700})
        fields << QLatin1String(prefix) + QString::number(wavelength);
    return QStringLiteral("CGATS.17\nBEGIN_DATA_FORMAT\n%1\nEND_DATA_FORMAT\nBEGIN_DATA\n1 %2\n2 %3\nEND_DATA\n")
        .arg(fields.join(' '), QLatin1String(first), QLatin1String(second))
        .toUtf8();
}

struct ScaleCase {
    const char* name;
    QByteArray text;
    std::vector<float> first;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class SpectralScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(SpectralScale, IsTheNamesOrTheFilesOnce)
{
    const CxfReading reading = readCgats(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<CxfDocument>(reading)) << refusalOf(reading);
    const auto spectrum = spectrumOfDocument(std::get<CxfDocument>(reading), 0);
    ASSERT_TRUE(spectrum);
    EXPECT_EQ(spectrum->startNm, 400u);
    EXPECT_EQ(spectrum->increment, 100u);
    EXPECT_EQ(spectrum->values, GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SpectralScale,
    testing::Values(
        ScaleCase{"Percent", spectralText("SPECTRAL_PCT_", "10 20 30 40", "50 60 70 80"), {0.1f, 0.2f, 0.3f, 0.4f}},
        ScaleCase{
            "Decimal", spectralText("SPECTRAL_DEC_", "0.5 0.6 0.7 1.2", "0.1 0.2 0.3 0.4"), {0.5f, 0.6f, 0.7f, 1.2f}},
        ScaleCase{"UndeclaredWithinOne",
                  spectralText("SPECTRAL_NM_", "0.1 0.2 0.3 1", "0.5 0.6 0.7 0.8"),
                  {0.1f, 0.2f, 0.3f, 1.0f}},
        // One value above 1 anywhere makes the whole file percent, the first set too.
        ScaleCase{"UndeclaredPercentByAnotherSet",
                  spectralText("SPEC_", "0.1 0.2 0.3 0.4", "5 6 7 8"),
                  {0.001f, 0.002f, 0.003f, 0.004f}},
        ScaleCase{"ArgyllNames", spectralText("SPEC", "10 20 30 40", "50 60 70 80"), {0.1f, 0.2f, 0.3f, 0.4f}}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

const QByteArray kPlain = "CGATS.17\n"
                          "DESCRIPTOR \"Plain\"\n"
                          "NUMBER_OF_FIELDS 5\n"
                          "BEGIN_DATA_FORMAT\n"
                          "SAMPLE_ID SAMPLE_NAME LAB_L LAB_A LAB_B\n"
                          "END_DATA_FORMAT\n"
                          "NUMBER_OF_SETS 2\n"
                          "BEGIN_DATA\n"
                          "1 \"Red one\" 50.5 60.25 30\n"
                          "2 \"Blue\" 30 20 -60.125\n"
                          "END_DATA\n";

struct SyntaxCase {
    const char* name;
    QByteArray text;
};

void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << c.name; }

class CgatsSyntax : public testing::TestWithParam<SyntaxCase> {};

TEST_P(CgatsSyntax, ReadsAsThePlainText)
{
    EXPECT_EQ(readingSummary(readCgats(GetParam().text)), readingSummary(readCgats(kPlain)));
    EXPECT_EQ(readingSummary(readCgats(kPlain)), "Plain0|Red one 50.5 60.25 30|Blue 30 20 -60.125");
}

INSTANTIATE_TEST_SUITE_P(
    Variants, CgatsSyntax,
    testing::Values(
        SyntaxCase{"CrLf", QByteArray(kPlain).replace("\n", "\r\n")},
        SyntaxCase{"CarriageReturns", QByteArray(kPlain).replace("\n", "\r")},
        SyntaxCase{"MixedLineEnds",
                   QByteArray(kPlain).replace("Plain\"\n", "Plain\"\r").replace("END_DATA_FORMAT\n", "END_DATA_FORMAT\r\n")},
        SyntaxCase{"SignsExponentsAndZeros",
                   QByteArray(kPlain).replace("50.5 60.25 30", "+50.5 6025e-2 30").replace("30 20 -60", "3E1 20.000 -60")},
        SyntaxCase{"TabsAndComments", QByteArray(kPlain)
                                          .replace("\n1 ", "\n1\t\t")
                                          .replace("SAMPLE_ID SAMPLE_NAME", "\tSAMPLE_ID \t SAMPLE_NAME ")
                                          .replace("END_DATA_FORMAT\n", "END_DATA_FORMAT # the fields\n# a line\n")},
        SyntaxCase{"SingleQuotesAndLowerCase",
                   QByteArray(kPlain).replace("\"Blue\"", "'Blue'").replace("LAB_L LAB_A", "lab_l Lab_A")},
        SyntaxCase{"DeclaredKeywordsAndByteOrderMark",
                   "\xEF\xBB\xBF" + QByteArray(kPlain).replace("NUMBER_OF_FIELDS", "KEYWORD \"INK\"\nINK \"cyan\"\n"
                                                                                   "NUMBER_OF_FIELDS")},
        SyntaxCase{
            "SetsAndFieldsOverLines",
            QByteArray(kPlain).replace("SAMPLE_NAME LAB_L", "SAMPLE_NAME\nLAB_L").replace("60.25 30", "60.25\n30")},
        SyntaxCase{"OtherFieldsAndIdentifier", QByteArray(kPlain)
                                                   .replace("CGATS.17", "IT8.7/3")
                                                   .replace("NUMBER_OF_FIELDS 5", "NUMBER_OF_FIELDS 6")
                                                   .replace("LAB_B\n", "LAB_B CMYK_C\n")
                                                   .replace(" 30\n", " 30 \"100\"\n")
                                                   .replace("60.125\n", "60.125 0\n")}),
    [](const testing::TestParamInfo<SyntaxCase>& info) { return std::string(info.param.name); });

TEST(CgatsReading, NamesAreSampleNameElseSampleId)
{
    EXPECT_EQ(readingSummary(readCgats("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                                       "BEGIN_DATA\nA1 50 0 0\nEND_DATA\n")),
              "Untitled palette0|A1 50 0 0");
}

TEST(CgatsReading, UnusableSetsAreSkipped)
{
    const CxfReading reading = readCgats(QByteArray(kPlain).replace("30 20", "3000 20"));
    EXPECT_EQ(readingSummary(reading), "Plain1|Red one 50.5 60.25 30");
}

struct FaultCase {
    const char* name;
    QByteArray text;
    const char* message;
    CxfReadingChoice choice = {};
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class CgatsFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(CgatsFaults, AreTold)
{
    const FaultCase& c = GetParam();
    EXPECT_EQ(refusalOf(readCgats(c.text, c.choice)), c.message);
}

QByteArray withLine(qsizetype line, const QByteArray& text)
{
    QList<QByteArray> lines = kPlain.split('\n');
    lines[line - 1] = text;
    return lines.join('\n');
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CgatsFaults,
    testing::Values(
        FaultCase{"NoColorFields",
                  "CTI1\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C\nEND_DATA_FORMAT\nBEGIN_DATA\n1 100\nEND_DATA\n",
                  "The CGATS text holds no color fields: LAB_L, LAB_A and LAB_B; XYZ_X, XYZ_Y and XYZ_Z; or spectral "
                  "fields (SPECTRAL_NM_…, SPECTRAL_PCT_…, SPECTRAL_DEC_…, SPEC_…)."},
        FaultCase{"BadNumber", withLine(10, "2 \"Blue\" 30 2O -60"),
                  "Invalid CGATS data: line 10: “2O” is not a number"},
        FaultCase{"QuotedNumber", withLine(10, "2 \"Blue\" 30 \"20\" -60"),
                  "Invalid CGATS data: line 10: “20” is not a number"},
        FaultCase{"NumberOfSets", withLine(7, "NUMBER_OF_SETS 3"),
                  "Invalid CGATS data: line 7: NUMBER_OF_SETS says 3, the data hold 2 sets"},
        FaultCase{"NumberOfFields", withLine(3, "NUMBER_OF_FIELDS 4"),
                  "Invalid CGATS data: line 3: NUMBER_OF_FIELDS says 4, the data format names 5 fields"},
        FaultCase{"UnclosedQuote", withLine(9, "1 \"Red one 50.5 60.25 30"),
                  "Invalid CGATS data: line 9: a quoted string is not closed"},
        FaultCase{"NoEndData", kPlain.left(kPlain.indexOf("END_DATA\n", kPlain.indexOf("BEGIN_DATA\n"))),
                  "Invalid CGATS data: line 10: END_DATA is missing after the data begun on line 8"},
        FaultCase{"NoEndDataFormat", withLine(6, ""),
                  "Invalid CGATS data: line 8: END_DATA_FORMAT is missing after the data format begun on line 4"},
        FaultCase{"EndWithoutBegin", "CGATS.17\nend_data\n", "Invalid CGATS data: line 2: END_DATA without BEGIN_DATA"},
        FaultCase{"DataBeforeFormat", "CGATS.17\nBEGIN_DATA\n1 2 3\nEND_DATA\n",
                  "Invalid CGATS data: line 2: BEGIN_DATA comes before the table's BEGIN_DATA_FORMAT"},
        FaultCase{"NoData", "CGATS.17\nDESCRIPTOR \"Nothing\"\n",
                  "Invalid CGATS data: line 2: the table begun on line 1 has no BEGIN_DATA_FORMAT … END_DATA"},
        FaultCase{"ShortSet", withLine(10, "2 \"Blue\" 30 20"),
                  "Invalid CGATS data: line 11: the last data set holds 4 of the 5 fields"},
        FaultCase{"Bands",
                  spectralText("SPECTRAL_PCT_", "1 2 3 4", "1 2 3 4")
                      .replace("BEGIN_DATA\n", "SPECTRAL_BANDS 36\nBEGIN_DATA\n"),
                  "Invalid CGATS data: line 5: SPECTRAL_BANDS says 36, the data format names 4 spectral fields"},
        FaultCase{"WavelengthTwice", spectralText("SPEC_", "1 2 3 4", "1 2 3 4").replace("SPEC_700", "SPEC_400"),
                  "Invalid CGATS data: line 4: the data format names the wavelength 400 nm twice"},
        FaultCase{"LongLine", "CGATS.17\n" + QByteArray(2 << 20, 'x'),
                  "Invalid CGATS data: line 2: the line is longer than 1 MiB"},
        FaultCase{"LongLineInOnePiece", "CGATS.17\n" + QByteArray(2 << 20, ' ') + "\n",
                  "Invalid CGATS data: line 2: the line is longer than 1 MiB"},
        FaultCase{"LabForD65Only", QByteArray(kPlain).replace("NUMBER_OF_SETS", "ILLUMINANT \"D65\"\nNUMBER_OF_SETS"),
                  "The Lab colors were not specified with D50 illuminant and 2° observer."},
        FaultCase{"LabNotForTheChoice", kPlain,
                  "The Lab colors were not specified with D65 illuminant and 10° observer.", kD65TenDegrees},
        FaultCase{
            "UnknownTable", kPlain, "The document holds no measurement condition “M3”; it holds Plain.", {{}, "M3"}}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(CgatsReading, LabForTheChosenWhiteServes)
{
    const QByteArray d65 =
        QByteArray(kPlain).replace("NUMBER_OF_SETS", "ILLUMINANT \"D65\"\nOBSERVER \"10 degree\"\nNUMBER_OF_SETS");
    EXPECT_EQ(readingSummary(readCgats(d65, kD65TenDegrees)), readingSummary(readCgats(kPlain)));
}

struct IdentifierCase {
    const char* head;
    bool whole;
    std::optional<bool> cgats;
};

TEST(CgatsReading, TheFirstWordTellsCgats)
{
    const IdentifierCase cases[] = {
        {"CGATS.17\n", false, true},
        {"CGATS.5 ", false, true},
        {"IT8.7/2\r\n", false, true},
        {"CTI3   \n", false, true},
        {"CTI1", true, true},
        {"\xEF\xBB\xBF"
         "CGATS.17\n",
         false, true},
        {"CGA", false, std::nullopt},
        {"CGATS.17", false, std::nullopt},
        {"\xEF\xBB", false, std::nullopt},
        {"CGATS", true, false},
        {"CTI4\n", false, false},
        {"CGATS.\n", false, false},
        {"<?xml version", false, false},
        {" CGATS.17\n", false, false},
        {"", true, false},
    };
    for (const IdentifierCase& c : cases)
        EXPECT_EQ(startsWithCgatsIdentifier(c.head, c.whole), c.cgats) << c.head;
}

// Where the pieces of a stream break, between CR and LF too, changes nothing.
TEST(CgatsReading, ReadsAlikeInAnyPieces)
{
    const QByteArray texts[] = {fixtureBytes(kArgyll), fixtureBytes(kTwoTables),
                                QByteArray(kPlain).replace("\n", "\r\n"), withLine(10, "2 \"Blue\" 30 2O -60"),
                                "CGATS.17\n" + QByteArray(3 << 19, ' ') + "\n"};
    for (const QByteArray& text : texts) {
        const std::string whole = readingSummary(readCgats(text));
        for (const std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(7), std::size_t(4096)}) {
            CxfDocumentStream stream;
            for (qsizetype at = 0; at < text.size(); at += qsizetype(piece))
                if (!stream.append(text.constData() + at, std::min<std::size_t>(piece, std::size_t(text.size() - at))))
                    break;
            EXPECT_EQ(readingSummary(stream.finish()), whole) << piece;
        }
    }
}

TEST(CgatsReading, TheOpenerTakesCgatsFiles)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("chart.cxf"); // the name says nothing
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtureBytes(kChart));
    file.close();
    EXPECT_FALSE(refusalBySniffing(path));
    EXPECT_EQ(readingSummary(readCXFDocumentAtPath(path)), readingSummary(readCgats(fixtureBytes(kChart))));
}

// --- Writing -------------------------------------------------------------------

class CgatsCommandLine : public testing::Test {
protected:
    CgatsCommandLine() : defaults(folder.filePath("labmatch.ini"))
    {
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)},
                                   {PrefKey_delta_E_CIE2000_tolerance, QVariant(2.0f)},
                                   {PrefKey_delta_E_CIE1994_tolerance, QVariant(2.0f)},
                                   {PrefKey_delta_E_CIE1976_tolerance, QVariant(5.0f)}});
    }

    Outcome run(const QStringList& arguments) { return runCommand(arguments, defaults); }

    QString written(const QString& name, const QString& text) { return writtenFile(folder, name, text.toUtf8()); }

    // The patch lines of list's table, up to the source column: number, name and L*a*b*.
    static QStringList listedValues(const QString& listing)
    {
        const QStringList lines = listing.split('\n');
        const qsizetype sourceColumn = lines.first().indexOf(QLatin1String("Source"));
        static const QRegularExpression patchLine(QStringLiteral("^ *\\d+  "));
        QStringList values;
        for (const QString& line : lines)
            if (patchLine.match(line).hasMatch())
                values << line.left(sourceColumn);
        return values;
    }

    QTemporaryDir folder;
    UserDefaults defaults;
};

// Each value as the document holds it: a 32-bit one (a CxF document's own) as
// that float, any other (CGATS, or computed from spectra) as the double.
void expectHeldValue(double read, double held)
{
    if (double(float(held)) == held)
        EXPECT_EQ(float(read), float(held)) << held;
    else
        EXPECT_EQ(read, held);
}

TEST_F(CgatsCommandLine, ListedTextReadsBackAsTheSameValues)
{
    for (const QString& name : {kChart, kArgyll, QStringLiteral("batch-a.cxf"), kColorPort,
                                QStringLiteral("cxf3-default-namespace-unicode-names-synthetic.cxf")}) {
        for (const QStringList& choice : {QStringList(), QStringList{"--illuminant", "D65", "--observer", "10"}}) {
            SCOPED_TRACE(name.toStdString() + " " + choice.join(' ').toStdString());
            const Outcome listed = run(QStringList{"list"} + choice + QStringList{fixturePath(name)});
            if (listed.status != 0)
                continue; // the older form holds no colours but D50/2° ones
            const Outcome cgats = run(QStringList{"list", "--cgats"} + choice + QStringList{fixturePath(name)});
            ASSERT_EQ(cgats.status, 0) << cgats.err.toStdString();
            const QString again = written("again.txt", cgats.out);
            ASSERT_EQ(run(QStringList{"list"} + choice + QStringList{again}).status, 0);
            EXPECT_EQ(listedValues(run(QStringList{"list"} + choice + QStringList{again}).out).size(),
                      listedValues(listed.out).size());
            const CxfReadingChoice reading =
                choice.isEmpty() ? CxfReadingChoice{} : kD65TenDegrees;
            const CxfDocument original = fixture(name, reading), read = documentAt(again, reading);
            ASSERT_EQ(read.patches.size(), original.patches.size());
            for (qsizetype i = 0; i < read.patches.size(); ++i) {
                EXPECT_EQ(read.patches[i].name, original.patches[i].name);
                expectHeldValue(read.patches[i].lab.c1, original.patches[i].lab.c1);
                expectHeldValue(read.patches[i].lab.c2, original.patches[i].lab.c2);
                expectHeldValue(read.patches[i].lab.c3, original.patches[i].lab.c3);
            }
        }
    }
}

// Little CMS keeps ten significant digits of what it reads.
constexpr double kLittleCMSPrecision = 1e-7;

// A document's own values are 32-bit floats, written with the float's digits:
// within half its step of the float, as well.
double littleCMSPrecisionOf(double held) { return kLittleCMSPrecision + std::fabs(held) * 0x1p-24; }

// A CGATS text as Little CMS reads it.
using IT8 = std::unique_ptr<void, void (*)(cmsHANDLE)>;

IT8 loadedByLittleCMS(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return IT8(cmsIT8LoadFromMem(nullptr, bytes.constData(), cmsUInt32Number(bytes.size())), cmsIT8Free);
}

QStringList fieldsOf(cmsHANDLE it8)
{
    char** names = nullptr;
    const int count = cmsIT8EnumDataFormat(it8, &names);
    QStringList fields;
    for (int i = 0; i < count; ++i)
        fields << QString::fromLatin1(names[i]);
    return fields;
}

TEST_F(CgatsCommandLine, LittleCMSReadsTheList)
{
    const Outcome cgats = run({"list", "--cgats", fixturePath(kColorPort)});
    ASSERT_EQ(cgats.status, 0);
    const IT8 it8 = loadedByLittleCMS(cgats.out);
    ASSERT_TRUE(it8);
    EXPECT_EQ(fieldsOf(it8.get()), (QStringList{"SAMPLE_ID", "SAMPLE_NAME", "LAB_L", "LAB_A", "LAB_B"}));
    EXPECT_STREQ(cmsIT8GetProperty(it8.get(), "ORIGINATOR"), "Labmatch");
    EXPECT_STREQ(cmsIT8GetProperty(it8.get(), "DESCRIPTOR"), "ColorPort Custom Target: correctionset1");
    const CxfDocument document = fixture(kColorPort);
    ASSERT_EQ(cmsIT8GetPropertyDbl(it8.get(), "NUMBER_OF_SETS"), double(document.patches.size()));
    for (int i = 0; i < document.patches.size(); ++i) {
        EXPECT_EQ(QString::fromUtf8(cmsIT8GetDataRowCol(it8.get(), i, 1)), document.patches[i].name);
        const ColorTuple& lab = document.patches[i].lab;
        EXPECT_NEAR(cmsIT8GetDataRowColDbl(it8.get(), i, 2), lab.c1, littleCMSPrecisionOf(lab.c1));
        EXPECT_NEAR(cmsIT8GetDataRowColDbl(it8.get(), i, 3), lab.c2, littleCMSPrecisionOf(lab.c2));
        EXPECT_NEAR(cmsIT8GetDataRowColDbl(it8.get(), i, 4), lab.c3, littleCMSPrecisionOf(lab.c3));
    }
}

// Near-neutral values: an exponent without a point ("9e-04") is what Little
// CMS reads wrong, as 0 or as nonsense; plain decimals read right, in the
// listing and in the differences of each patch.
TEST_F(CgatsCommandLine, SmallValuesReadBackByLittleCMSAndByList)
{
    const double small[][3] = {{50, 0.0009, 0.0005}, {50, 0.0002, -0.0009}, {0.0005, -1e-7, 3e-6}};
    QString sets;
    for (int i = 0; i < 3; ++i)
        sets += QStringLiteral("%1 %2 %3 %4\n")
                    .arg(i + 1)
                    .arg(small[i][0], 0, 'g', 17)
                    .arg(small[i][1], 0, 'g', 17)
                    .arg(small[i][2], 0, 'g', 17);
    const QString neutral = written(
        "neutral.txt", "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\n"
                       "END_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n" + sets + "END_DATA\n");
    const QString grey = written("grey.txt", "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\n"
                                             "END_DATA_FORMAT\nBEGIN_DATA\n1 50 0 0\nEND_DATA\n");

    const Outcome listed = run({"list", "--cgats", neutral});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    const IT8 it8 = loadedByLittleCMS(listed.out);
    ASSERT_TRUE(it8);
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(cmsIT8GetDataRowColDbl(it8.get(), i, 2 + c), small[i][c], 1e-15) << i << " " << c;
    const CxfDocument again = documentAt(written("again.txt", listed.out));
    ASSERT_EQ(again.patches.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(again.patches[i].lab.c1, small[i][0]);
        EXPECT_EQ(again.patches[i].lab.c2, small[i][1]);
        EXPECT_EQ(again.patches[i].lab.c3, small[i][2]);
    }

    const Outcome each = run({"compare", "--each", "--cgats", "--metric", "de76", "--reference-patch", "1", grey, neutral});
    ASSERT_EQ(each.status, 1) << each.err.toStdString(); // the black one is far from grey
    const IT8 differences = loadedByLittleCMS(each.out);
    ASSERT_TRUE(differences);
    const double firstDelta = std::hypot(0.0009, 0.0005);
    EXPECT_NEAR(cmsIT8GetDataRowColDbl(differences.get(), 0, 8), firstDelta, 1e-12); // ten digits kept
    EXPECT_NEAR(cmsIT8GetDataRowColDbl(differences.get(), 0, 5), 50, 1e-15);
    EXPECT_NEAR(cmsIT8GetDataRowColDbl(differences.get(), 0, 6), 0.0009, 1e-15);
    EXPECT_NEAR(cmsIT8GetDataRowColDbl(differences.get(), 1, 7), -0.0009, 1e-15);
    static const QRegularExpression exponent(QStringLiteral("\\d[eE][-+]?\\d"));
    EXPECT_FALSE(exponent.match(listed.out + each.out).hasMatch()) << (listed.out + each.out).toStdString();
}

// A CxF3 document's 17.64167 is 17.64167 in every table: JSON, CSV and CGATS.
TEST_F(CgatsCommandLine, ADocumentsOwnValuesAreWrittenAsItWritesThem)
{
    const Outcome json = run({"list", "--json", fixturePath(kColorPort)});
    ASSERT_EQ(json.status, 0);
    EXPECT_TRUE(json.out.contains("\"L\": 17.64167,") && json.out.contains("\"a\": 1.076669,") &&
                json.out.contains("\"b\": 0.3338588,"))
        << json.out.left(300).toStdString();
    const Outcome cgats = run({"list", "--cgats", fixturePath(kColorPort)});
    ASSERT_EQ(cgats.status, 0);
    EXPECT_TRUE(cgats.out.contains("\n1\t\"1\"\t17.64167\t1.076669\t0.3338588\n")) << cgats.out.toStdString();

    // Against black, the lightness difference is the sample's own L*.
    const QString black = written("black.txt", "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\n"
                                               "END_DATA_FORMAT\nBEGIN_DATA\n1 0 0 0\nEND_DATA\n");
    const Outcome csv =
        run({"compare", "--each", "--csv", "--metric", "de76", "--reference-patch", "1", black, fixturePath(kColorPort)});
    const QStringList rows = csv.out.split("\r\n");
    ASSERT_GT(rows.size(), 2) << csv.err.toStdString();
    EXPECT_EQ(rows[1].section(',', 3, 3), "17.64167") << rows[1].toStdString();
    EXPECT_EQ(rows[1].section(',', 0, 1), "1,1");
}

struct MetricCase {
    const char* metric;
    const char* field;
    DifferenceFormula formula;
};

TEST_F(CgatsCommandLine, EachNamesTheDifferenceByItsFormula)
{
    const MetricCase cases[] = {
        {"cmc", "LAB_DE_CMC", CMCFormula{}},          {"cmc:1:1", "LAB_DE_CMC", CMCFormula{1, 1}},
        {"de00", "LAB_DE_2000", CIEDE2000Formula{}},  {"de94", "LAB_DE_94", CIE1994Formula{}},
        {"de94t", "LAB_DE_94", CIE1994Formula{true}}, {"de76", "LAB_DE", CIE1976Formula{}},
    };
    // Colours from the spectra against the document's own, paired by name.
    const CxfDocument reference = fixture(kColorPort);
    const CxfDocument sample = fixture(kArgyll);
    for (const MetricCase& c : cases) {
        const Outcome each =
            run({"compare", "--each", "--cgats", "--metric", c.metric, fixturePath(kColorPort), fixturePath(kArgyll)});
        ASSERT_EQ(each.status, 0) << each.err.toStdString();
        const IT8 it8 = loadedByLittleCMS(each.out);
        ASSERT_TRUE(it8) << c.metric;
        EXPECT_EQ(fieldsOf(it8.get()),
                  (QStringList{"SAMPLE_ID", "SAMPLE_NAME", "REFERENCE_LAB_L", "REFERENCE_LAB_A", "REFERENCE_LAB_B",
                               "LAB_L", "LAB_A", "LAB_B", c.field, "DELTA_L", "DELTA_C", "DELTA_H", "RESULT"}));
        EXPECT_EQ(cmsIT8GetPropertyDbl(it8.get(), "NUMBER_OF_SETS"), 4.0);
        for (int i = 0; i < 4; ++i) {
            const ColorComparison expected =
                compareLabColors(reference.patches[i].lab, sample.patches[i].lab, c.formula);
            EXPECT_GT(expected.delta_E, 1e-4);
            EXPECT_NEAR(cmsIT8GetDataRowColDbl(it8.get(), i, 2), reference.patches[i].lab.c1,
                        littleCMSPrecisionOf(reference.patches[i].lab.c1));
            EXPECT_NEAR(cmsIT8GetDataRowColDbl(it8.get(), i, 7), sample.patches[i].lab.c3, kLittleCMSPrecision);
            EXPECT_NEAR(cmsIT8GetDataRowColDbl(it8.get(), i, 8), expected.delta_E, kLittleCMSPrecision) << c.metric;
            EXPECT_NEAR(cmsIT8GetDataRowColDbl(it8.get(), i, 9), expected.delta_L, kLittleCMSPrecision);
            EXPECT_NEAR(cmsIT8GetDataRowColDbl(it8.get(), i, 10), expected.delta_C, kLittleCMSPrecision);
            EXPECT_NEAR(cmsIT8GetDataRowColDbl(it8.get(), i, 11), expected.delta_H, kLittleCMSPrecision);
            EXPECT_STREQ(cmsIT8GetDataRowCol(it8.get(), i, 12), "pass");
        }
    }
}

TEST_F(CgatsCommandLine, EachReadsBackAsTheSamplesPatches)
{
    const Outcome each = run(
        {"compare", "--each", "--cgats", "--reference-patch", "2", fixturePath("batch-a.cxf"), fixturePath(kChart)});
    EXPECT_EQ(each.status, 1);
    const IT8 it8 = loadedByLittleCMS(each.out);
    ASSERT_TRUE(it8);
    // Against one reference colour, every row names it.
    EXPECT_EQ(cmsIT8GetDataRowColDbl(it8.get(), 0, 2), 52.0);
    EXPECT_EQ(cmsIT8GetDataRowColDbl(it8.get(), 23, 4), -8.0);
    EXPECT_STREQ(cmsIT8GetDataRowCol(it8.get(), 0, 12), "fail");
    const Outcome again = run({"list", written("each.txt", each.out)});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(listedValues(again.out), listedValues(run({"list", fixturePath(kChart)}).out));
}

TEST_F(CgatsCommandLine, OneOutputFormAtATime)
{
    const QString a = fixturePath("batch-a.cxf");
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"list", "--json", "--cgats", a}, "labmatch: list: --json or --cgats, not both\n"},
        {{"compare", "--cgats", a, a}, "labmatch: compare: --cgats prints the table of --each\n"},
        {{"compare", "--each", "--json", "--cgats", a, a}, "labmatch: compare: --json or --cgats, not both\n"},
        {{"compare", "--each", "--csv", "--cgats", a, a}, "labmatch: compare: --csv or --cgats, not both\n"},
        {{"compare", "--each", "--csv", "--json", a, a}, "labmatch: compare: --json or --csv, not both\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err.toStdString(),
                  c.message + ("Try 'labmatch " + c.arguments[0] + " --help'.\n").toStdString());
        EXPECT_TRUE(outcome.out.isEmpty());
    }
}

TEST_F(CgatsCommandLine, ListsACgatsFile)
{
    const Outcome listed = run({"list", fixturePath(kTwoTables)});
    EXPECT_EQ(listed.status, 0);
    EXPECT_TRUE(listed.out.endsWith("Measurement conditions: Proof M0 (M0), Proof M2 (M2)\n"
                                    "CGATS document “Proof M0”: 2 patches, measurement condition Proof M0, "
                                    "2 objects skipped\n"))
        << listed.out.toStdString();
    const Outcome broken = run({"list", written("broken.txt", "CGATS.17\nBEGIN_DATA\n")});
    EXPECT_EQ(broken.status, 2);
    EXPECT_TRUE(broken.err.endsWith(
        "broken.txt: Invalid CGATS data: line 2: BEGIN_DATA comes before the table's BEGIN_DATA_FORMAT\n"))
        << broken.err.toStdString();
}

} // namespace

// Unmatched patches, which a data set cannot hold without a difference, are
// named in a keyword of their own; Little CMS and list still read the table.
TEST_F(CgatsCommandLine, UnmatchedPatchesAreNamedInAKeyword)
{
    const QString reference = written("reference.txt", QString::fromUtf8(kPlain));
    const QString sample = written("sample.txt", QString::fromUtf8(QByteArray(kPlain)
                                                                       .replace("NUMBER_OF_SETS 2", "NUMBER_OF_SETS 3")
                                                                       .replace("END_DATA\n", "3 \"Green, again\" 60 -50 40\nEND_DATA\n")));
    const Outcome each = run({"compare", "--each", "--cgats", reference, sample});
    ASSERT_EQ(each.status, 0) << each.err.toStdString();
    const IT8 it8 = loadedByLittleCMS(each.out);
    ASSERT_TRUE(it8);
    EXPECT_STREQ(cmsIT8GetProperty(it8.get(), "UNMATCHED"), "Green, again");
    EXPECT_EQ(cmsIT8GetPropertyDbl(it8.get(), "NUMBER_OF_SETS"), 2);
    const Outcome listed = run({"list", written("each.txt", each.out)});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
}
