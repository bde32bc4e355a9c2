// `labmatch report` as a user runs it, without a display: the PDF it writes
// read back with poppler (its pages, its text, its pixels) against what
// `compare` prints and what Little CMS makes of the colours.
#include "tests/support/ReportTestSupport.h"
#include "tests/support/ByteNames.h"
#include "tests/support/CommandRun.h"
#include "tests/support/FileNodes.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Metamers.h"
#include "tests/common/ColorTestSupport.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs of white space as one space, so that a table's columns read as words.
QString simplified(const QString& text) { return text.simplified(); }

// The numbers of compare's text output, each as printed: the L*a*b* values
// lines and every figure of the difference rows.
QStringList printedValues(const QString& compareOutput)
{
    QStringList values;
    // Three or four decimals are required, so a tolerance such as 2.5 is passed over. A line that
    // starts with Δ gives its first such number; an L*a*b* line is taken whole, which also checks
    // the order of its three values.
    static const QRegularExpression number(QStringLiteral(R"(-?\d+\.\d{3,4}\b)"));
    for (const QString& line : compareOutput.split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("L*a*b*:")))
            values << line.trimmed();
        else if (line.startsWith(QStringLiteral("Δ")))
            values << number.match(line).captured(0);
    }
    return values;
}

// Latin-1 turns each byte into one character, so a PDF's binary parts do not disturb a search. A
// file that cannot be opened reads as empty, which fails the callers' checks on what it holds.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

TEST(ReportCommand, HoldsTheValuesAsCompareWithTheSameOptionsPrintsThem)
{
    const QString reference = fixturePath("reference.cxf"), sample = fixturePath("sample.cxf");
    // No options, a value after a space, a metric alone, and both options with an equals sign: the
    // two commands have to understand each form alike.
    const QList<QStringList> optionSets = {
        {},
        {"--tolerance", "4"},
        {"--metric", "de00"},
        {"--metric=de76", "--tolerance=10"},
    };
    QTemporaryDir folder;
    for (const QStringList& options : optionSets) {
        const std::string what = options.join(' ').toStdString();
        // The same name for each set of options, so every report after the first replaces the one
        // before it.
        const QString pdf = folder.filePath("report.pdf");
        const ProgramRun compared = runLabmatch(QStringList{"compare"} << options << reference << sample);
        const ProgramRun reported = runLabmatch(QStringList{"report"} << options << "-o" << pdf << reference << sample);
        EXPECT_EQ(reported.status, compared.status) << what << reported.err.toStdString();
        EXPECT_EQ(pdfPageCount(pdf), 1) << what;
        const QString text = simplified(pdfText(pdf));
        const QStringList values = printedValues(compared.out);
        // A floor on the count, since the loop below would pass on an empty list without checking
        // anything.
        EXPECT_GE(values.size(), 6) << what;
        for (const QString& value : values)
            EXPECT_TRUE(text.contains(value)) << what << ": " << value.toStdString();
        // The verdict is the last line that compare prints. Without the trimming, the newline at
        // the end would make the last section empty.
        const QString verdict = compared.out.trimmed().section(QLatin1Char('\n'), -1);
        EXPECT_TRUE(text.contains(verdict)) << what << ": " << verdict.toStdString();
        // Compared as two truths, so it fails both when a passing report lacks the word and when a
        // failing one contains it.
        EXPECT_TRUE(text.contains(QStringLiteral("PASS")) == (compared.status == 0)) << what;
        for (const QString& path : {reference, sample})
            EXPECT_TRUE(text.contains(path)) << path.toStdString();
    }
}

// The file's raw bytes are searched, so the output intent and the conformance entry have to stand
// in it uncompressed. If no report is written, the bytes are empty and the checks fail.
TEST(ReportCommand, IsPdfA1bWithTheSRGBOutputIntent)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath("report.pdf");
    runLabmatch({"report", "--output", pdf, fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    const QString bytes = readAll(pdf);
    EXPECT_TRUE(bytes.startsWith(QLatin1String("%PDF-1.4")));
    EXPECT_TRUE(bytes.contains(QLatin1String("/S/GTS_PDFA1")));
    EXPECT_TRUE(bytes.contains(QLatin1String("pdfaid:part=\"1\" pdfaid:conformance=\"B\"")));
}

// How many pixels of the page are within 2/255 of Little CMS's sRGB of the colour.
qsizetype pixelsOfColor(const QImage& page, cmsCIELab lab)
{
    // The expected channels run from 0 to 1 and are scaled to 255 for the comparison. An expected
    // 0.5 becomes 127.5, which the pixel values 126 to 129 meet.
    const std::array<double, 3> rgb = colortest::littleCMSRGBFromD50Lab(lab, colortest::sRGBProfile());
    const auto near = [](int channel, double expected) { return std::abs(channel - expected * 255.0) <= 2.0; };
    qsizetype count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            // All three channels of a pixel have to be near, so a colour that shares just one or
            // two of them is not counted.
            count += near(qRed(pixel), rgb[0]) && near(qGreen(pixel), rgb[1]) && near(qBlue(pixel), rgb[2]) ? 1 : 0;
        }
    return count;
}

QImage renderedFirstPage(const QString& pdf, const QString& prefix)
{
    // At 72 dots per inch one pixel is one point, so sizes on the page can be stated as pixel
    // counts. With -singlefile, pdftoppm adds no page number, and the picture is found at the
    // prefix plus .png. If nothing was drawn, the image is null, which the callers check.
    runCommand(QStringLiteral("pdftoppm"), {"-r", "72", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, prefix});
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

TEST(ReportCommand, PaintsEachColorInLittleCMSsSRGBOfItsLab)
{
    QTemporaryDir folder;
    const QString single = folder.filePath("single.pdf"), batch = folder.filePath("batch.pdf");
    runLabmatch({"report", "-o", single, fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    // The same document on both sides gives the two chips of a row one colour, so they are counted
    // together below.
    runLabmatch({"report", "-o", batch, fixturePath("batch-a.cxf"), fixturePath("batch-a.cxf")});

    const QImage swatches = renderedFirstPage(single, folder.filePath("single"));
    // The bound below is 15000 pixels. At 110 rows, a swatch passes it once more than 136 of its
    // columns show the colour, so neither a thin frame nor a small chip would do.
    ASSERT_FALSE(swatches.isNull());
    // A swatch is a third of the page's width and 110 points high.
    for (const cmsCIELab lab : {cmsCIELab{50, 20, 30}, cmsCIELab{52, 22, 28}})
        EXPECT_GT(pixelsOfColor(swatches, lab), 150 * 100) << lab.L;

    // The table's chips of the three patches, one of each document per row.
    const QImage chips = renderedFirstPage(batch, folder.filePath("batch"));
    ASSERT_FALSE(chips.isNull());
    // The bound is 144 pixels, 12 by 6 for each of the two chips of a row.
    for (const cmsCIELab lab : {cmsCIELab{50, 10, -10}, cmsCIELab{54, 14, -6}})
        EXPECT_GT(pixelsOfColor(chips, lab), 2 * 12 * 6) << lab.L;
}

// compare --each's table rows: number, name, then the four differences and the result.
QList<QStringList> batchRows(const QString& output)
{
    QList<QStringList> rows;
    // Seven groups, with a name free of spaces and the result at the line's very end. Headings,
    // summary lines and patches without a partner do not fit and are left out.
    static const QRegularExpression row(
        QStringLiteral(R"(^\s*(\d+)\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s+(pass|fail)$)"));
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (const auto match = row.match(line); match.hasMatch())
            rows << match.capturedTexts().mid(1);
    // The whole match is dropped, so callers find the number at 0, the name at 1, ΔE at 2, the
    // three other differences at 3 to 5 and the result at 6.
    return rows;
}

TEST(ReportCommand, RunsAManyPatchTableOverPagesUnderItsHeaderWithASummary)
{
    QTemporaryDir folder;
    QList<ChartPatch> reference, sample;
    for (int i = 0; i < 320; ++i) {
        // The name becomes Patch-1 and so on: batchRows takes a name as one word and would miss a
        // row whose name has a space.
        const QString name = QStringLiteral("Patch %1").arg(i + 1).replace(QLatin1Char(' '), QLatin1Char('-'));
        // Lightness runs from 20 to 79, and a and b from -40 to 39, at different paces. For i = 61
        // that is L 21, a = -40 + 427 % 80 = -13 and b = -40 + 671 % 80 = -9.
        const ColorTuple lab{20.0 + i % 60, -40.0 + (i * 7) % 80, -40.0 + (i * 11) % 80, 1};
        reference << ChartPatch{name, lab};
        // The offsets repeat after 5, 7 and 3 patches, so they range from none at all (i = 0, 105,
        // 210, 315) to 2.4, 2.4 and -0.6. The table thus holds close pairs as well as distant
        // ones.
        sample << ChartPatch{name, {lab.c1 + 0.6 * (i % 5), lab.c2 + 0.4 * (i % 7), lab.c3 - 0.3 * (i % 3), 1}};
    }
    const QString referencePath = folder.filePath("reference.cxf"), samplePath = folder.filePath("sample.cxf");
    ASSERT_TRUE(writeChart(referencePath, "Chart", reference));
    ASSERT_TRUE(writeChart(samplePath, "Chart measured", sample));
    const QString pdf = folder.filePath("report.pdf");
    const ProgramRun compared = runLabmatch({"compare", "--each", referencePath, samplePath});
    const ProgramRun reported = runLabmatch({"report", "-o", pdf, referencePath, samplePath});
    // Either outcome will do as long as both commands agree; that some patches fail is checked
    // further down.
    EXPECT_EQ(reported.status, compared.status);

    const int pages = pdfPageCount(pdf);
    EXPECT_GE(pages, 4);
    for (int page = 1; page <= pages; ++page) {
        const QString text = simplified(pdfText(pdf, page, page));
        // Only the last page may come without rows; an earlier one without them still has to show
        // the header. Such a last page is also passed over by the page number check below.
        if (page == pages && !text.contains(QStringLiteral("Patch-")))
            continue; // the approval alone
        // The titles of two words run over two lines.
        EXPECT_TRUE(text.contains(QStringLiteral("# Name")) && text.contains(QStringLiteral("ΔL ΔC ΔH Result")) &&
                    text.contains(QStringLiteral("CMC(2:1)")))
            << "page " << page << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
    }

    // Every row once, in order, with the sample's Lab and the figures as compare prints them.
    const QList<QStringList> rows = batchRows(compared.out);
    // The loop below is driven by compare's rows, so one that batchRows could not read has to stop
    // the test here.
    ASSERT_EQ(rows.size(), 320);
    const QString text = pdfText(pdf);
    // Searching starts at the full table. Row numbers may occur earlier on the pages, and a match
    // there would be the wrong line.
    qsizetype at = text.indexOf(QLatin1String("All patches"));
    ASSERT_GE(at, 0);
    QList<double> deltas;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& row = rows[i];
        const ColorTuple& lab = sample[i].lab;
        const ColorTuple& against = reference[i].lab;
        // Thirteen words in the order of the report's columns: number, name, the reference's Lab,
        // the sample's Lab, the four differences and the result. The Lab values come from what was
        // written to the charts, the rest from compare.
        const QString expected = QStringList{row[0],
                                             row[1],
                                             QString::number(against.c1, 'f', 3),
                                             QString::number(against.c2, 'f', 3),
                                             QString::number(against.c3, 'f', 3),
                                             QString::number(lab.c1, 'f', 3),
                                             QString::number(lab.c2, 'f', 3),
                                             QString::number(lab.c3, 'f', 3),
                                             row[2],
                                             row[3],
                                             row[4],
                                             row[5],
                                             row[6]}
                                     .join(QLatin1Char(' '));
        // The number has to be the first word of its line and end there, so 1 does not match 10.
        // Starting at the previous row's end makes the search fail if rows are out of order.
        const qsizetype line = text.indexOf(QRegularExpression(QStringLiteral("\\n\\s*%1\\s").arg(row[0])), at);
        ASSERT_GE(line, 0) << "row " << row[0].toStdString();
        // Left on the newline that ends this row rather than behind it, since the pattern for the
        // next row begins with a newline.
        at = text.indexOf(QLatin1Char('\n'), line + 1);
        const QString printed = simplified(text.mid(line, text.indexOf(QLatin1Char('\n'), at) - line));
        EXPECT_TRUE(printed.endsWith(expected)) << printed.toStdString() << " | " << expected.toStdString();
        deltas << row[2].toDouble();
    }

    // Rounding keeps the order, so the rank's printed value is the printed rank's.
    std::sort(deltas.begin(), deltas.end());
    // The nearest rank: 0.95 * 320 is 304, so the 304th smallest value is taken, at index 303,
    // with 16 values after it.
    const double percentile = deltas[static_cast<qsizetype>(std::ceil(0.95 * 320)) - 1];
    // Groups 1 to 4 are the patches, those within the tolerance, the mean and the largest ΔE. Mean
    // and largest are kept as text, to be found in the report digit for digit.
    static const QRegularExpression summary(
        QStringLiteral(R"((\d+) patches, (\d+) within the tolerance of \S+; ΔE mean (\S+), largest (\S+))"));
    const auto totals = summary.match(compared.out);
    ASSERT_TRUE(totals.hasMatch());
    const int passed = totals.captured(2).toInt();
    EXPECT_LT(passed, 320); // the table shows fails too
    // The first page alone is read, so the summary has to stand there and not after the table.
    EXPECT_TRUE(simplified(pdfText(pdf, 1, 1))
                    .contains(QStringLiteral("%1 pass, %2 fail · paired by name ΔE mean %3, 95th percentile %4, largest %5")
                                  .arg(passed)
                                  .arg(320 - passed)
                                  .arg(totals.captured(3), QString::asprintf("%.4f", percentile), totals.captured(4))));
}

// A row of the full table as the report prints it: its number, then the rest up to the line's end.
QString printedRow(const QString& text, qsizetype from, const QString& number)
{
    // The number has to open its line and be followed by white space. A row that is not found
    // gives an empty string, which then shows as a difference in the caller's comparison.
    const qsizetype line = text.indexOf(QRegularExpression(QStringLiteral("\\n\\s*%1\\s").arg(number)), from);
    if (line < 0)
        return {};
    return simplified(text.mid(line, text.indexOf(QLatin1Char('\n'), line + 1) - line));
}

QProcessEnvironment inTheCLocale()
{
    QProcessEnvironment environment = withoutDisplay();
    // LC_ALL outranks LANG and the single LC_ variables, so whatever the user's environment says
    // about them has no effect.
    environment.insert("LC_ALL", "C");
    return environment;
}

// Figures of three digits before the point, negative neighbours, a failure
// of a ΔE above 100, a patch only the sample has and one only the reference has.
TEST(ReportCommand, PrintsEveryFigureInFullWithTheFailuresFirstWorstFirst)
{
    QTemporaryDir folder;
    QList<ChartPatch> reference, sample;
    // The second, third and fifth pairs lie far apart, by 8 in L, by 30 in a, and in the second
    // pair by about 95 in L and over 200 in a and b. The other three differ by 0.02 at most in any
    // value. Several values have three digits before the point and a minus sign, the widest
    // figures a column must hold.
    const QList<std::pair<ColorTuple, ColorTuple>> pairs = {
        {{53.860, -32.036, -50.477, 1}, {53.861, -32.036, -50.470, 1}},
        {{97.8474, 102.372, -100.25, 1}, {2.125, -102.375, 101.5, 1}},
        {{50, 20, 20, 1}, {58, 20, 20, 1}},
        {{40, -110.125, 0, 1}, {40, -110.125, 0.01, 1}},
        {{70, 5, 5, 1}, {70, 35, 5, 1}},
        {{60, 0, 0, 1}, {60.02, 0, 0, 1}},
    };
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QString name = QStringLiteral("P%1").arg(i + 1);
        reference << ChartPatch{name, pairs[i].first};
        sample << ChartPatch{name, pairs[i].second};
    }
    reference << ChartPatch{"Reference-only", {30, 10, -10, 1}};
    // The six pairs take the numbers 1 to 6, so this patch, which the reference lacks, becomes row
    // 7. The one that the sample lacks gets no number at all.
    sample << ChartPatch{"Sample-only", {31, -11, 12, 1}};
    const QString referencePath = folder.filePath("reference.cxf"), samplePath = folder.filePath("sample.cxf");
    ASSERT_TRUE(writeChart(referencePath, "Chart", reference));
    ASSERT_TRUE(writeChart(samplePath, "Chart measured", sample));
    const QString pdf = folder.filePath("report.pdf");
    const ProgramRun compared =
        runCommand(LABMATCH_PROGRAM, {"compare", "--each", referencePath, samplePath}, inTheCLocale());
    const ProgramRun reported = runCommand(
        LABMATCH_PROGRAM,
        {"report", "-o", pdf, "--title", "Spring\tcatalogue", "--job", "J-1234", "--customer", "ACME Print",
         "--operator", "K. Meyer", "--note", "Coated stock,\nsecond proof", referencePath, samplePath},
        inTheCLocale());
    // The exact status is not the point: the report has to reach the verdict that compare reaches
    // on the same charts.
    ASSERT_EQ(reported.status, compared.status) << reported.err.toStdString();
    const QString text = pdfText(pdf);
    // U+2026 is the ellipsis, the sign of shortened text; the whole report is searched for it.
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "a figure or text was cut";

    // The job as given, control characters as spaces, and the approval at the end.
    const QString flat = simplified(text);
    for (const char* field : {"Spring catalogue", "Job: J-1234", "Customer: ACME Print", "Operator: K. Meyer",
                              "Note: Coated stock, second proof"})
        EXPECT_TRUE(flat.contains(QString::fromUtf8(field))) << field;
    const qsizetype approval = flat.indexOf(QLatin1String("Approval Approved by Date Signature"));
    EXPECT_GT(approval, flat.indexOf(QLatin1String("All patches")));

    // Every row of the full table as compare prints it, the Lab values at three decimals.
    const QList<QStringList> rows = batchRows(compared.out);
    // batchRows reads just rows that end in pass or fail, so the two patches without a partner do
    // not count here.
    ASSERT_EQ(rows.size(), pairs.size());
    const qsizetype all = text.indexOf(QLatin1String("All patches"));
    // This position also ends the failures section cut out further down, so the test cannot go on
    // without it.
    ASSERT_GT(all, 0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto lab = [](const ColorTuple& c) {
            return QStringList{QString::number(c.c1, 'f', 3), QString::number(c.c2, 'f', 3), QString::number(c.c3, 'f', 3)};
        };
        // mid(2) carries over the four differences and the result. The Lab values are rounded from
        // the input, so 97.8474 is expected as 97.847.
        const QString expected = (QStringList{rows[i][0], rows[i][1]} << lab(pairs[i].first) << lab(pairs[i].second)
                                                                       << rows[i].mid(2))
                                     .join(QLatin1Char(' '));
        // The whole line is compared, so a figure run into its neighbour or an additional word
        // fails as well.
        EXPECT_EQ(printedRow(text, all, rows[i][0]), expected);
    }
    // With no partner, the sample's Lab follows the name directly, with no figures of a reference
    // between them.
    EXPECT_TRUE(printedRow(text, all, "7").startsWith("7 Sample-only 31.000 -11.000 12.000")) << printedRow(text, all, "7").toStdString();
    EXPECT_TRUE(printedRow(text, all, "7").endsWith("unmatched"));

    // The failures before the full table, the largest ΔE first, then the unpaired patches.
    QList<std::pair<double, QString>> failing;
    // The expected order is worked out from compare's rows and not from the report, so the report
    // is not measured against itself.
    for (const QStringList& row : rows)
        if (row[6] == "fail")
            failing << std::pair{row[2].toDouble(), row[0]};
    ASSERT_GE(failing.size(), 3);
    std::sort(failing.begin(), failing.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Makes sure that a ΔE with three digits before the point really occurs; otherwise the columns
    // would not be tried at that width.
    EXPECT_GE(failing.front().first, 100.0);
    const qsizetype failures = text.indexOf(QLatin1String("Failures"));
    ASSERT_GT(failures, 0);
    // The section runs from its heading to that of the full table, so the rows of the full table
    // do not enter the order.
    const QStringList listed = text.mid(failures, all - failures).split(QLatin1Char('\n'));
    QStringList order;
    // Only lines that open with a number are collected. The patch missing from the sample has
    // none, and is looked for separately at the end.
    static const QRegularExpression numbered(QStringLiteral(R"(^\s*(\d+)\s)"));
    for (const QString& line : listed)
        if (const auto match = numbered.match(line); match.hasMatch())
            order << match.captured(1);
    QStringList expectedOrder;
    for (const auto& [delta, number] : failing)
        expectedOrder << number;
    // Row 7 has no ΔE to be ranked by and is expected after the failures.
    expectedOrder << "7";
    EXPECT_EQ(order, expectedOrder);
    EXPECT_TRUE(simplified(text.mid(failures, all - failures)).contains("Reference-only 30.000 10.000 -10.000 missing"));
}

QProcessEnvironment inGerman()
{
    QProcessEnvironment environment = withoutDisplay();
    // LC_ALL would outrank LANG and hide the German setting, so it has to go and not merely be
    // joined by the others.
    environment.remove("LC_ALL");
    environment.insert("LANG", "de_DE.UTF-8");
    environment.insert("LANGUAGE", "de");
    return environment;
}

// In German on request: its words, and compare's figures with decimal commas;
// asked for nothing, the report stays English whatever the user's locale.
TEST(ReportCommand, SpeaksGermanWithDecimalCommasOnlyWhenAskedTo)
{
    QTemporaryDir folder;
    // The second pair is 8 apart in L and the others 0.01 at most, so that both German result
    // words are called for.
    const QList<std::pair<ColorTuple, ColorTuple>> pairs = {
        {{53.860, -32.036, -50.477, 1}, {53.861, -32.036, -50.470, 1}},
        {{50, 20, 20, 1}, {58, 20, 20, 1}},
        {{40, -110.125, 0, 1}, {40, -110.125, 0.01, 1}},
    };
    QList<ChartPatch> reference, sample;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        reference << ChartPatch{QStringLiteral("P%1").arg(i + 1), pairs[i].first};
        sample << ChartPatch{QStringLiteral("P%1").arg(i + 1), pairs[i].second};
    }
    const QString referencePath = folder.filePath("reference.cxf"), samplePath = folder.filePath("sample.cxf");
    ASSERT_TRUE(writeChart(referencePath, "Chart", reference));
    ASSERT_TRUE(writeChart(samplePath, "Chart measured", sample));
    const ProgramRun compared =
        runCommand(LABMATCH_PROGRAM, {"compare", "--each", referencePath, samplePath}, inTheCLocale());
    // Read from compare in the C locale, so its figures have decimal points; the report's commas
    // are turned into points before the two are compared.
    const QList<QStringList> rows = batchRows(compared.out);
    ASSERT_EQ(rows.size(), pairs.size());

    const QString german = folder.filePath("german.pdf");
    const ProgramRun reported = runCommand(
        LABMATCH_PROGRAM, {"report", "--language", "de", "-o", german, referencePath, samplePath}, inGerman());
    ASSERT_EQ(reported.status, compared.status) << reported.err.toStdString();
    const QString text = pdfText(german);
    for (const char* words : {"Farbvergleichsbericht", "Formel ΔE CMC(2:1), Toleranz 2,5", "Außerhalb der Toleranz",
                              "Freigabe", "Seite 1 von 1"})
        EXPECT_TRUE(simplified(text).contains(QString::fromUtf8(words))) << words;
    const qsizetype all = text.indexOf(QLatin1String("Alle Felder"));
    const qsizetype approval = text.indexOf(QLatin1String("Freigabe"));
    ASSERT_GT(all, 0);
    // Just the table is searched, between its heading and the approval. A point between digits may
    // rightly stand elsewhere, as in a path.
    EXPECT_FALSE(text.mid(all, approval - all).contains(QRegularExpression(QStringLiteral(R"(\d\.\d)"))));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto lab = [](const ColorTuple& c) {
            return QStringList{QString::number(c.c1, 'f', 3), QString::number(c.c2, 'f', 3),
                               QString::number(c.c3, 'f', 3)};
        };
        // mid(2, 4) takes the four differences and leaves out compare's result, which is worded
        // differently in German and is added below.
        const QString figures =
            (QStringList{rows[i][0], rows[i][1]} << lab(pairs[i].first) << lab(pairs[i].second) << rows[i].mid(2, 4))
                .join(QLatin1Char(' '));
        const QString result =
            rows[i][6] == QLatin1String("pass") ? QStringLiteral(" i. O.") : QStringLiteral(" n. i. O.");
        // The commas are replaced in the printed row and not in the expected one, so 53,860 is
        // compared as 53.860. That commas were printed in the first place is settled by the search
        // for points above.
        EXPECT_EQ(printedRow(text, all, rows[i][0]).replace(u',', u'.'), figures + result);
    }

    const QString english = folder.filePath("english.pdf");
    // The same German environment but without --language, so the difference between the two
    // reports can come from the option alone.
    ASSERT_EQ(runCommand(LABMATCH_PROGRAM, {"report", "-o", english, referencePath, samplePath}, inGerman()).status,
              compared.status);
    const QString englishText = pdfText(english);
    EXPECT_TRUE(englishText.contains(QLatin1String("Color Comparison Report")));
    EXPECT_TRUE(simplified(englishText).contains(QLatin1String("tolerance 2.5")));

    const ProgramRun refused = runCommand(
        LABMATCH_PROGRAM, {"report", "--language", "fr", "-o", english, referencePath, samplePath}, inGerman());
    // Status 2 is a refusal, apart from 1, with which a comparison that fails ends.
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(QString::fromUtf8("unknown language “fr”; accepted: en, de")))
        << refused.err.toStdString();
}

// Under each document what it says of its measuring, and nothing where it says nothing.
TEST(ReportCommand, TellsHowEachDocumentWasMeasured)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath("report.pdf");
    const QString reference = fixturePath("cxf3-two-devices-m0-m2.cxf");
    const QString sample = fixturePath("cgats-instrumentation-m1.txt");
    const ProgramRun reported = runLabmatch({"report", "-o", pdf, reference, sample});
    // Whether the colours match does not matter here; 2 alone would mean that there is no report
    // to read.
    ASSERT_NE(reported.status, 2) << reported.err.toStdString();
    const QString text = simplified(pdfText(pdf, 1, 1));
    // The lines of the first document, then those of the second, each group led by its path. The
    // second document's instrument and date are also beginnings of the first one's lines, so they
    // prove something only when looked for behind the second path.
    const QStringList expected = {
        reference,
        "Instrument: X-Rite i1Pro 2, serial 1234",
        "Measurement condition: M0, 45/0 annular, XRGA",
        "Measured: 2026-12-18T10:00:00Z",
        "Created by: Labmatch test fixture",
        sample,
        "Instrument: X-Rite i1Pro 2",
        "Measurement condition: M1, Illumination=D50, backing white",
        "Measured: 2026-12-18T10:00:00",
    };
    qsizetype at = 0;
    for (const QString& line : expected) {
        const qsizetype found = text.indexOf(line, at);
        EXPECT_GE(found, at) << line.toStdString();
        // A line that is not found gives -1, and max keeps the last good position, so the lines
        // after it are still looked for in the right part of the text.
        at = std::max(at, found);
    }

    const QString bare = folder.filePath("bare.pdf");
    ASSERT_NE(runLabmatch({"report", "-o", bare, fixturePath("reference.cxf"), fixturePath("sample.cxf")}).status, 2);
    const QString plain = pdfText(bare, 1, 1);
    // Neither these fixtures nor the command line supply any of this, so a label without a value
    // behind it would show up here.
    for (const char* label : {"Instrument:", "Measurement condition:", "Job:", "Customer:", "Operator:", "Note:"})
        EXPECT_FALSE(plain.contains(QLatin1String(label))) << label;
}

// A metameric pair judged under a secondary illuminant: the report's line for
// it holds what compare prints, and the verdict fails with it.
TEST(ReportCommand, SummarisesEachSecondaryIlluminantAndFailsWithIt)
{
    QTemporaryDir folder;
    const metamers::Pair pair = metamers::metamericPair();
    // The file is closed as the lambda returns, which puts its content on disk before a command
    // reads it. Both patches get the same curve, so the two rows of the comparison have equal
    // figures.
    const auto write = [&folder](const QString& name, const metamers::Curve& curve) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(metamers::cgatsOf({{"P1", curve}, {"P2", curve}}));
        return file.fileName();
    };
    const QString reference = write("reference.txt", pair.reference), sample = write("sample.txt", pair.sample);
    const QString pdf = folder.filePath("report.pdf");
    // The first entry is the primary illuminant and the second the one judged in addition, as the
    // report's words "Under A/10° (from D65/10°)" show.
    const QStringList choices{"--illuminants", "D65/10,A/10", reference, sample};
    const ProgramRun compared = runLabmatch(QStringList{"compare", "--each"} << choices);
    const ProgramRun reported = runLabmatch(QStringList{"report", "-o", pdf} << choices);
    EXPECT_EQ(compared.status, 1);
    EXPECT_EQ(reported.status, 1) << reported.err.toStdString();
    // The groups are ΔE and the index, with the three other differences passed over between them.
    // The row has to end in fail.
    static const QRegularExpression indexCell(QStringLiteral(R"(\n\s*1\s+P1\s+(\S+)\s+\S+\s+\S+\s+\S+\s+(\S+)\s+fail)"));
    // The table for the primary illuminant has a row 1 P1 as well, so the match has to start
    // behind this heading.
    const qsizetype under = compared.out.indexOf("Under A/10°:");
    ASSERT_GT(under, 0);
    const auto cells = indexCell.match(compared.out, under);
    ASSERT_TRUE(cells.hasMatch()) << compared.out.toStdString();
    const QString text = simplified(pdfText(pdf, 1, 1));
    // Since both patches have equal figures, mean and largest are the same number, and each
    // captured value is put in twice.
    EXPECT_TRUE(text.contains(QStringLiteral("Under A/10° (from D65/10°): 0 pass, 2 fail · ΔE mean %1, largest %1 · "
                                             "metamerism index (ΔE76) mean %2, largest %2")
                                  .arg(cells.captured(1), cells.captured(2))))
        << text.toStdString();
    EXPECT_TRUE(text.contains("FAIL"));
}

// The table's columns of the metamerism index and of the white indices: a
// metameric patch and an identical one, each row's figures those compare and
// list print, the metameric row failing under A/10° though it matches under
// D65/10°.
TEST(ReportCommand, TheTableHoldsEachRowsMetamerismIndexAndWhiteIndices)
{
    QTemporaryDir folder;
    const metamers::Pair pair = metamers::metamericPair();
    const auto write = [&folder](const QString& name, const QList<std::pair<QString, metamers::Curve>>& patches) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(metamers::cgatsOf(patches));
        return file.fileName();
    };
    const QString reference = write("reference.txt", {{"P1", pair.reference}, {"P2", pair.reference}});
    // P2 has the reference's curve on both sides, so it passes whatever the light, and just P1 can
    // make the report fail.
    const QString sample = write("sample.txt", {{"P1", pair.sample}, {"P2", pair.reference}});
    const QString pdf = folder.filePath("report.pdf");
    const QStringList lights{"--illuminants", "D65/10,A/10"};
    const ProgramRun reported =
        runLabmatch(QStringList{"report", "-o", pdf, "--indices", "whiteness,yellowness-d1925"} << lights << reference << sample);
    ASSERT_EQ(reported.status, 1) << reported.err.toStdString();
    // compare's row under A/10°: number, name, ΔE, ΔL, ΔC, ΔH, the index, the result.
    const QString compared = runLabmatch(QStringList{"compare", "--each"} << lights << reference << sample).out;
    // Four figures are passed over and the fifth, the index, is captured; fail at the end holds
    // the row to the verdict under this illuminant.
    static const QRegularExpression underA(QStringLiteral(R"(\n\s*1\s+P1\s+\S+\s+\S+\s+\S+\s+\S+\s+(\S+)\s+fail)"));
    const auto indexCell = underA.match(compared, compared.indexOf("Under A/10°:"));
    ASSERT_TRUE(indexCell.hasMatch()) << compared.toStdString();
    // list's white indices of each document's first patch, D65/10° as the primary.
    const auto whiteOf = [](const QString& document) {
        // Asked for D65 and 10 degrees, the report's primary, since white indices under another
        // illuminant or observer could not be set against the report's.
        const QString listed =
            runLabmatch({"list", "--illuminant", "D65", "--observer", "10", "--indices", "whiteness,yellowness-d1925", document}).out;
        static const QRegularExpression row(QStringLiteral(R"(\n\s*1\s+P1\s+\S+\s+\S+\s+\S+\s+(\S+)\s+(\S+))"));
        const auto cells = row.match(listed);
        // An empty list stands for a row that was not found; the size checks below then stop the
        // test before an index is used.
        return cells.hasMatch() ? QStringList{cells.captured(1), cells.captured(2)} : QStringList{};
    };
    const QStringList referenceWhite = whiteOf(reference), sampleWhite = whiteOf(sample);
    ASSERT_EQ(referenceWhite.size(), 2);
    ASSERT_EQ(sampleWhite.size(), 2);

    const QString text = pdfText(pdf, 1, 1);
    for (const char* title : {"MI", "A/10°", "Ref.", "Smp.", "W", "YI D1925"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(title))) << title;
    const QString all = simplified(text);
    // The row of the metameric patch: ΔE under the primary, its parts, then the new columns and the verdict.
    static const QRegularExpression printed(QStringLiteral(R"(\b1 P1 (?:\S+ ){10}(\S+) (\S+) (\S+) (\S+) (\S+) (\S+))"));
    // Searched from the full table on, since a failing patch may be listed on the page before it
    // too.
    const auto row = printed.match(all, all.indexOf("All patches"));
    ASSERT_TRUE(row.hasMatch()) << all.toStdString();
    EXPECT_EQ(row.captured(1), indexCell.captured(1));
    // Reference and sample alternate: groups 2 and 4 are the reference's two indices, 3 and 5 the
    // sample's.
    EXPECT_EQ(QStringList({row.captured(2), row.captured(4)}), QStringList({referenceWhite[0], referenceWhite[1]}));
    EXPECT_EQ(QStringList({row.captured(3), row.captured(5)}), QStringList({sampleWhite[0], sampleWhite[1]}));
    EXPECT_EQ(row.captured(6), "fail");
    // The identical patch passes under both, its index none at all.
    static const QRegularExpression second(QStringLiteral(R"(\b2 P2 (?:\S+ ){10}(\S+) (?:\S+ ){4}(\S+))"));
    const auto identical = second.match(all, all.indexOf("All patches"));
    ASSERT_TRUE(identical.hasMatch()) << all.toStdString();
    EXPECT_EQ(identical.captured(1), "0.0000");
    EXPECT_EQ(identical.captured(2), "pass");
}

// A table of a hundred thousand rows numbers its last ones in full.
TEST(ReportCommand, NumbersSixDigitPatchesInFull)
{
    QTemporaryDir folder;
    QList<ChartPatch> patches;
    // The last patch has i = 99999: L is 10 + 99999 % 80 = 89, a is -100.5 + 99999 % 200 = 98.5
    // and b stays 3.25. These are the figures expected in its row at the end.
    for (int i = 0; i < 100000; ++i)
        patches << ChartPatch{QStringLiteral("p%1").arg(i + 1), {10.0 + i % 80, -100.5 + i % 200, 3.25, 1}};
    const QString chart = folder.filePath("chart.cxf");
    ASSERT_TRUE(writeChart(chart, "Chart", patches));
    const QString pdf = folder.filePath("report.pdf");
    // The chart is compared with itself, so the differences are 0 and the status has to be 0.
    const ProgramRun reported = runCommand(LABMATCH_PROGRAM, {"report", "-o", pdf, chart, chart}, inTheCLocale());
    ASSERT_EQ(reported.status, 0) << reported.err.toStdString();
    const int pages = pdfPageCount(pdf);
    // Two pages are read, since the last may hold no more than the approval. Reading the entire
    // text would take far longer for the one row that matters.
    const QString last = pdfText(pdf, pages - 1, pages);
    EXPECT_FALSE(last.contains(QChar(0x2026)));
    EXPECT_EQ(printedRow(last, 0, "100000"),
              "100000 p100000 89.000 98.500 3.250 89.000 98.500 3.250 0.0000 0.0000 0.0000 0.0000 pass");
}

TEST(ReportCommand, RefusesWithAMessageAndKeepsTheFileThatWasThere)
{
    QTemporaryDir folder;
    const QString reference = fixturePath("reference.cxf"), sample = fixturePath("sample.cxf");
    const QString kept = folder.filePath("kept.pdf");
    const QString missing = folder.filePath("missing.cxf");
    // An existing, readable file whose content is no document, in contrast to the path above,
    // where there is nothing.
    const QString notes = folder.filePath("notes.txt");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a document\n");
    }
    // An empty message marks a case whose wording is taken from compare at run time instead of
    // being written down here.
    struct Case {
        const char* what;
        QStringList arguments;
        QString message;
    };
    // The messages that end in a newline pin down the end of the line too; the shorter ones leave
    // open what follows, such as the system's reason.
    const QList<Case> cases = {
        {"no output", {reference, sample}, "labmatch: report: expected --output FILE (or -o FILE)\n"},
        {"no value", {reference, sample, "-o"}, "labmatch: report: option '--output' needs a value\n"},
        {"empty value", {"--output=", reference, sample}, "labmatch: report: expected --output FILE"},
        {"one document", {"-o", kept, reference}, "labmatch: report: expected two documents, got one\n"},
        {"unknown option", {"-o", kept, "--each", reference, sample}, "labmatch: report: unknown option '--each'\n"},
        {"bad tolerance", {"-o", kept, "--tolerance", "-1", reference, sample}, "is not a finite number of 0 or more"},
        {"unknown patch", {"-o", kept, "--sample-patch", "9", reference, sample}, "no patch “9”"},
        {"missing document", {"-o", kept, reference, missing}, {}},
        {"not a document", {"-o", kept, notes, sample}, {}},
        {"folder beneath a file",
         {"-o", kept + "/report.pdf", reference, sample},
         "labmatch: cannot write the report to " + kept + "/report.pdf: "},
        {"a folder", {"-o", folder.path(), reference, sample}, "labmatch: cannot write the report to " + folder.path()},
    };
    // The older report is written afresh for each case, so harm done by one does not show up as
    // the failure of the next. The inner block closes the file before the program runs.
    for (const Case& c : cases) {
        {
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("the report of last week");
        }
        const ProgramRun run = runLabmatch(QStringList{"report"} << c.arguments);
        EXPECT_EQ(run.status, 2) << c.what;
        if (c.message.isEmpty()) {
            // A document that cannot be used is told as compare tells it.
            QStringList documents = c.arguments.mid(2);
            // Both cases without a message begin with -o and the output file, so mid(2) leaves
            // just the two documents.
            const ProgramRun compared = runLabmatch(QStringList{"compare"} << documents);
            // Any text contains the empty string, so the next check would mean nothing if compare
            // had kept silent.
            EXPECT_FALSE(compared.err.isEmpty());
            EXPECT_TRUE(run.err.contains(compared.err)) << c.what << ": " << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.err.contains(c.message)) << c.what << ": " << run.err.toStdString();
        }
        EXPECT_EQ(readAll(kept), "the report of last week") << c.what;
        // The two are kept.pdf and notes.txt. Hidden files are counted too, so a temporary file
        // with a leading dot would be noticed.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << c.what; // no half file
    }
}

// A document of the report, under any name, and what is not a regular file
// are never written over: the refusal names the output, and every file in the
// folder stays as it was. A FIFO is not waited on.
TEST(ReportCommand, NeverWritesOverADocumentOrWhatIsNotAFile)
{
    QTemporaryDir folder;
    const QString reference = writtenFile(folder, "reference.cxf", fixtureBytes("reference.cxf"));
    const QString sample = writtenFile(folder, "sample.cxf", fixtureBytes("sample.cxf"));
    // The target is relative and so is looked up from the folder in which the link lies.
    ASSERT_TRUE(QFile::link("sample.cxf", folder.filePath("link.cxf")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    struct Case {
        const char* output;
        QString reason;
    };
    // For the link, the reason names the file it leads to, so the output has to be recognised as
    // an input by what it is and not by its name.
    const Case cases[] = {
        {"sample.cxf", "it is the input document " + sample},
        {"reference.cxf", "it is the input document " + reference},
        {"link.cxf", "it is the input document " + sample},
        {"pipe", "it is a named pipe"},
    };
    // Taken once, before the first case, so a change made by any of the runs shows in the
    // comparison after it.
    const auto before = nodesUnder(folder.path());
    for (const Case& c : cases) {
        const QString output = folder.filePath(c.output);
        const ProgramRun run = runLabmatch({"report", "-o", output, reference, sample});
        EXPECT_EQ(run.status, 2) << c.output;
        EXPECT_TRUE(run.err.contains("labmatch: cannot write the report to " + output + ": " + c.reason + "\n"))
            << c.output << ": " << run.err.toStdString();
        EXPECT_EQ(nodesUnder(folder.path()), before) << c.output;
    }
}

TEST(ReportCommand, WritesToStandardOutputForADash)
{
    QTemporaryDir folder;
    const QString reference = writtenFile(folder, "reference.cxf", fixtureBytes("reference.cxf"));
    const QString sample = writtenFile(folder, "sample.cxf", fixtureBytes("sample.cxf"));
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    // Started inside the folder, so that a file made by mistake, such as one named "-", would land
    // where the last check looks.
    process.setWorkingDirectory(folder.path());
    // The tolerance of 5 lets this pair pass, so a status of 0 can be expected.
    process.start(QStringLiteral(LABMATCH_PROGRAM), {"report", "--tolerance", "5", "-o", "-", reference, sample});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // QProcess collects the output while it waits, so the whole PDF can still be fetched after the
    // program has ended.
    const QByteArray pdf = process.readAllStandardOutput();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // System and hidden entries are included, so a leftover of any kind would lengthen the list.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"reference.cxf", "sample.cxf"}));
}

// A document piped in, the PDF piped out and kept by whoever reads it: the
// report names standard input where a document's path stands.
TEST(ReportCommand, ReadsAndWritesThroughPipes)
{
    QTemporaryDir folder;
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    process.start(QStringLiteral(LABMATCH_PROGRAM), {"report", "-o", "-", fixturePath("reference.cxf"), "-"});
    process.write(fixtureBytes("sample.cxf"));
    // The program learns that its input is complete when this end is closed; while it stays open,
    // a reader waiting for the end would go on waiting.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(120000));
    // Without --tolerance this pair fails, and the status still says so when the report itself
    // goes to standard output.
    EXPECT_EQ(process.exitCode(), 1) << process.readAllStandardError().toStdString();
    const QString pdf = writtenFile(folder, "piped.pdf", process.readAllStandardOutput());
    EXPECT_EQ(pdfPageCount(pdf), 1);
    const QString text = simplified(pdfText(pdf));
    EXPECT_TRUE(text.contains("standard input")) << text.toStdString();
    EXPECT_TRUE(text.contains(fixturePath("reference.cxf"))) << text.toStdString();
}

// Standard output cannot be replaced whole: a report cut short there (its
// reader gone) says so, with status 2, rather than ending silently.
TEST(ReportCommand, AReportCutShortOnStandardOutputSaysSo)
{
    int ends[2];
    // Closing the reading end before the program starts leaves no chance to it: the first write
    // already meets a pipe without a reader.
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]); // nobody reads
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    const int writeEnd = ends[1];
    // Runs in the child between fork and exec, where only async-signal-safe calls such as signal
    // and dup2 are allowed. QProcess has set up its own channels by then, so dup2 replaces the
    // output pipe it made.
    process.setChildProcessModifier([writeEnd] {
        // As a shell starts it: SIGPIPE as the default, whatever the test runner set.
        std::signal(SIGPIPE, SIG_DFL);
        ::dup2(writeEnd, STDOUT_FILENO);
    });
    process.start(QStringLiteral(LABMATCH_PROGRAM),
                  {"report", "-o", "-", fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    ASSERT_TRUE(process.waitForFinished(120000));
    ::close(writeEnd);
    // The default action of SIGPIPE would kill the program, which would be reported here as a
    // crash. A normal exit shows that it met the failed write as an error and could still speak.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    // The complete text is compared: the reason given by the system, then the warning about the
    // bytes that may already have gone out.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()).toStdString(),
              "labmatch: cannot write the report to standard output: Broken pipe\n"
              "labmatch: what reached standard output is incomplete; it is not a report\n");
}

// Names are bytes: a document whose name is not UTF-8 is read, the report
// lands at exactly the name asked for, and shows the stray byte escaped.
TEST(ReportCommand, ReadsAndWritesNamesThatAreNotUTF8)
{
    QTemporaryDir folder;
    const FilesRemovedByBytes removed{folder.path()};
    const QByteArray here = nativePath(folder.path());
    writtenFile(folder, "sample.cxf", fixtureBytes("sample.cxf"));
    writtenFile(folder, "reference.cxf", fixtureBytes("reference.cxf"));
    // A lone 0xe9 byte before a point is not valid UTF-8, so the file is renamed by its bytes and
    // not through a QString.
    ASSERT_EQ(::rename(here + "/reference.cxf", here + "/caf\xe9.cxf"), 0);
    // The arguments spell the bytes in octal: \351 is 3 * 64 + 5 * 8 + 1 = 233, or 0xe9, and \377
    // is 255, or 0xff. They are the bytes that the names below have in hexadecimal.
    const ShellRun run =
        runWithByteArguments(folder.path(), {"report", "-o", "out\\377.pdf", "caf\\351.cxf", "sample.cxf"}, withoutDisplay());
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // An exact set, so it fails both when the output's name was altered and when a temporary file
    // stayed behind.
    EXPECT_EQ(namesIn(folder.path()), (QSet<QByteArray>{"caf\xe9.cxf", "sample.cxf", "out\xff.pdf"}));
    ASSERT_EQ(::rename(here + "/out\xff.pdf", here + "/out.pdf"), 0); // for poppler, which takes names as text
    EXPECT_EQ(pdfPageCount(folder.filePath("out.pdf")), 1);
    // The report has to show the stray byte as the four characters \xe9; the doubled backslash
    // here stands for a single one.
    EXPECT_TRUE(pdfText(folder.filePath("out.pdf")).contains(folder.path() + "/caf\\xe9.cxf"));
}

// Started from cron, over ssh or in a container, without XDG_RUNTIME_DIR: a
// report says nothing on standard error. Qt's own folder goes in a scratch
// TMPDIR.
TEST(ReportCommand, SaysNothingWithoutARuntimeFolder)
{
    QTemporaryDir folder;
    QProcessEnvironment environment = withoutDisplay();
    environment.remove("XDG_RUNTIME_DIR");
    environment.insert("TMPDIR", folder.path());
    const ProgramRun run = runCommand(
        QStringLiteral(LABMATCH_PROGRAM),
        {"report", "-o", folder.filePath("report.pdf"), fixturePath("reference.cxf"), fixturePath("sample.cxf")},
        environment);
    EXPECT_EQ(run.status, 1);
    // Compared as text and not merely tested for emptiness, so that a failure prints what was
    // said.
    EXPECT_EQ(run.err.toStdString(), "");
    EXPECT_EQ(pdfPageCount(folder.filePath("report.pdf")), 1);
}

TEST(ReportCommand, ReplacesAReportOnlyWithAWholeOne)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath("report.pdf");
    // The three spellings of the output option, each run against an older report in the same
    // place.
    for (const QStringList& output :
         {QStringList{"-o", pdf}, QStringList{"--output", pdf}, QStringList{"--output=" + pdf}}) {
        {
            // Text that is no PDF, so a report that was not replaced, or only partly, fails one of
            // the checks on its beginning and end.
            QFile file(pdf);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("an older report");
        }
        const ProgramRun run = runLabmatch(QStringList{"report", "--tolerance", "5"}
                                           << output << fixturePath("reference.cxf") << fixturePath("sample.cxf"));
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(readAll(pdf).startsWith(QLatin1String("%PDF-")));
        // A PDF closes with this marker, so with the beginning checked above it tells a whole file
        // from one cut short.
        EXPECT_TRUE(readAll(pdf).trimmed().endsWith(QLatin1String("%%EOF")));
        // Just the report may remain, under its own name; a temporary file left beside it would
        // lengthen the list, hidden or not.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
    }
}

} // namespace

namespace {

// The offscreen platform is only the default: a platform the user names is
// used, and one that cannot start is told in one line rather than an abort.
TEST(ReportCommand, TellsWhenThePlatformTheUserNamedCannotStart)
{
    QTemporaryDir folder;
    QProcessEnvironment environment = withoutDisplay();
    // xcb draws through an X server, and the environment comes without a display, so this platform
    // cannot start.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    const ProgramRun run = runCommand(
        QStringLiteral(LABMATCH_PROGRAM),
        {"report", "-o", folder.filePath("report.pdf"), fixturePath("reference.cxf"), fixturePath("sample.cxf")},
        environment);
    EXPECT_EQ(run.status, 2);
    // The opening bracket introduces a reason whose words are left open, as they may differ from
    // one system to another.
    EXPECT_TRUE(run.err.contains("labmatch: cannot start the platform “xcb” to draw the report on ("))
        << run.err.toStdString();
    // The refusal leaves nothing behind, not even an empty report.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

} // namespace
