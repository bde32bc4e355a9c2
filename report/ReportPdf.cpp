#include "report/ReportPdf.h"

#include "Common/gui/ColorExtensions.h"
#include "comparison/ComparisonTexts.h"
#include "comparison/Tolerance.h"
#include "documents/IlluminantObserverText.h"
#include "platform/NativePaths.h"
#include "platform/OutputFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <bitset>
#include <numeric>
#include <vector>

namespace {

struct ReportText {
    Q_DECLARE_TR_FUNCTIONS(ReportPdf)
};

// Points: the writer's resolution makes one device unit one point.
constexpr int kPointsPerInch = 72;
constexpr double kMargin = 40;
constexpr double kFooterHeight = 16;
constexpr double kSwatchHeight = 110;
// The table's type, made smaller only when its widest figures would not fit the page.
constexpr double kTablePoints = 7;
constexpr double kTableHeaderPoints = 6.5;
// Between two columns: pdftotext and a reader's eye see a space in it.
constexpr double kColumnGap = 4;
// What a name keeps at least before the figures' type is made smaller.
constexpr double kLeastNameWidth = 48;
// What a name is given before the figures are spaced out further, and by how much at most.
constexpr double kRoomyNameWidth = 80;
constexpr double kMostExtraGap = 8;

const QColor kInk = Qt::black;
const QColor kFaint = QColor::fromRgbF(0.4f, 0.4f, 0.4f);
const QColor kRule = QColor::fromRgbF(0.75f, 0.75f, 0.75f);
const QColor kPass = QColor::fromRgbF(0, 0.55f, 0);
const QColor kFail = QColor::fromRgbF(0.8f, 0, 0);
const QColor kFailTint = QColor::fromRgbF(1, 0.88f, 0.88f);
const QColor kUnpairedTint = QColor::fromRgbF(1, 0.95f, 0.8f);

QFont fontOf(double points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Unshaped, without ligatures: a text taken from the PDF reads "fi" where
    // the document had it, not one ligature glyph.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The figures of the command line's tables, with the locale's decimal sign.
QString inLocale(QString figure, const QLocale& locale) { return figure.replace(u'.', locale.decimalPoint()); }
QString labText(double value, const QLocale& locale) { return inLocale(QString::number(value, 'f', 3), locale); }
QString deltaText(double value, const QLocale& locale) { return inLocale(QString::asprintf("%.4f", value), locale); }
QString toleranceText(float tolerance, const QLocale& locale) { return inLocale(QString::number(tolerance), locale); }

// The colour as Little CMS gives it in sRGB, which is what the PDF/A output
// intent declares; grey where no colour can be made, which never happens for
// the Lab spaces the project builds.
QColor sRGBColorOf(const ColorTuple& lab, IlluminantObserver white)
{
    const auto rgb = KPExtras::sRGBOfCalibratedLab(lab, white);
    if (!rgb)
        return Qt::gray;
    return QColor::fromRgbF(static_cast<float>((*rgb)[0]), static_cast<float>((*rgb)[1]),
                            static_cast<float>((*rgb)[2]));
}

// The patch table's columns: the two chips, number, name, both colours, the
// difference with its parts; then the metamerism index under each secondary
// illuminant, the reference's and the sample's white indices; the result last.
enum Column : std::size_t {
    kReferenceChip,
    kSampleChip,
    kNumber,
    kName,
    kReferenceL,
    kReferenceA,
    kReferenceB,
    kSampleL,
    kSampleA,
    kSampleB,
    kDeltaE,
    kDeltaL,
    kDeltaC,
    kDeltaH,
    kFixedColumns
};
using Cells = QStringList;

std::size_t resultColumn(const ComparisonReport& report)
{
    return kFixedColumns + std::size_t(report.secondaries.size()) + 2 * std::size_t(report.whiteIndices.size());
}
std::size_t columnCount(const ComparisonReport& report) { return resultColumn(report) + 1; }
std::size_t referenceWhiteColumn(const ComparisonReport& report, qsizetype index)
{
    return kFixedColumns + std::size_t(report.secondaries.size()) + 2 * std::size_t(index);
}

// A title of two words over two lines ("ΔE" above "CMC(2:1)"): the column is
// then as wide as its figures, which leaves the name more room.
QString overTwoLines(QString title)
{
    if (const qsizetype space = title.indexOf(QLatin1Char(' ')); space > 0)
        title[space] = QLatin1Char('\n');
    return title;
}

Cells columnTitles(const ComparisonReport& report)
{
    Cells titles{ReportText::tr("Ref."),
            ReportText::tr("Smp."),
            QStringLiteral("#"),
            ReportText::tr("Name"),
            overTwoLines(ReportText::tr("Ref. L*")),
            QStringLiteral("a*"),
            QStringLiteral("b*"),
            overTwoLines(ReportText::tr("Smp. L*")),
            QStringLiteral("a*"),
            QStringLiteral("b*"),
            overTwoLines(displayNameOfDifferenceFormula(report.formula)),
            ReportText::tr("ΔL"),
            ReportText::tr("ΔC"),
            ReportText::tr("ΔH")};
    for (const SecondarySummary& secondary : report.secondaries)
        titles << ReportText::tr("MI\n%1").arg(displayNameOfIlluminantObserver(secondary.light));
    for (const WhiteIndex index : report.whiteIndices)
        titles << ReportText::tr("Ref.\n%1").arg(headingOfWhiteIndex(index))
               << ReportText::tr("Smp.\n%1").arg(headingOfWhiteIndex(index));
    return titles << ReportText::tr("Result");
}

double widestLine(const QFontMetricsF& metrics, const QString& text)
{
    double widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

bool isFigureColumn(std::size_t column, std::size_t result) { return column >= kReferenceL && column < result; }

// One line of a table: its texts, its chips and its tint.
struct TableLine {
    Cells cells;
    std::optional<ColorTuple> referenceChip;
    std::optional<ColorTuple> sampleChip;
    QColor tint; // invalid: none
    bool failed = false;
};

QString figureOrNone(const std::optional<double>& value, const QLocale& locale)
{
    return value ? deltaText(*value, locale) : ReportText::tr("n/a");
}

TableLine lineOfRow(const ComparisonReport& report, qsizetype index)
{
    const BatchRow& row = report.rows[index];
    const QLocale& locale = report.locale;
    TableLine line;
    Cells& cells = line.cells;
    cells.resize(qsizetype(columnCount(report)));
    cells[kNumber] = QString::number(index + 1);
    cells[kName] = withControlsAsSpaces(row.name);
    // An unmatched patch was compared with nothing: it has no reference and no difference.
    if (row.matched) {
        cells[kReferenceL] = labText(row.reference.c1, locale);
        cells[kReferenceA] = labText(row.reference.c2, locale);
        cells[kReferenceB] = labText(row.reference.c3, locale);
        cells[kDeltaE] = deltaText(row.result.delta_E, locale);
        cells[kDeltaL] = deltaText(row.result.delta_L, locale);
        cells[kDeltaC] = deltaText(row.result.delta_C, locale);
        cells[kDeltaH] = deltaText(row.result.delta_H, locale);
        line.referenceChip = row.reference;
        if (index < report.rowIndices.size())
            for (qsizetype j = 0; j < report.rowIndices[index].size(); ++j)
                cells[qsizetype(kFixedColumns) + j] = figureOrNone(report.rowIndices[index][j], locale);
    }
    for (qsizetype k = 0; k < report.whiteIndices.size(); ++k) {
        const auto column = qsizetype(referenceWhiteColumn(report, k));
        if (row.matched && index < report.referenceWhite.size())
            cells[column] = figureOrNone(report.referenceWhite[index][k], locale);
        if (index < report.sampleWhite.size())
            cells[column + 1] = figureOrNone(report.sampleWhite[index][k], locale);
    }
    cells[kSampleL] = labText(row.sample.c1, locale);
    cells[kSampleA] = labText(row.sample.c2, locale);
    cells[kSampleB] = labText(row.sample.c3, locale);
    const bool passes = index < report.rowPassesAll.size() ? report.rowPassesAll[index] : row.within;
    cells.back() = row.matched ? resultName(passes) : rowResultName(row);
    line.sampleChip = row.sample;
    line.failed = row.matched && !passes;
    line.tint = !row.matched ? kUnpairedTint : line.failed ? kFailTint : QColor();
    return line;
}

TableLine lineOfMissing(const ComparisonReport& report, const MissingPatch& missing)
{
    const QLocale& locale = report.locale;
    TableLine line;
    line.cells.resize(qsizetype(columnCount(report)));
    line.cells[kName] = withControlsAsSpaces(missing.name);
    line.cells[kReferenceL] = labText(missing.lab.c1, locale);
    line.cells[kReferenceA] = labText(missing.lab.c2, locale);
    line.cells[kReferenceB] = labText(missing.lab.c3, locale);
    line.cells.back() = ReportText::tr("missing");
    line.referenceChip = missing.lab;
    line.tint = kUnpairedTint;
    return line;
}

// The largest and the smallest of a column's figures: a number's text is
// widest at one of them, so a million rows are measured as two texts.
struct FigureRange {
    double largest = 0;
    double smallest = 0;
    void take(double value)
    {
        if (value == value) {
            largest = std::max(largest, value);
            smallest = std::min(smallest, value);
        }
    }
};

std::vector<FigureRange> figureRanges(const ComparisonReport& report)
{
    std::vector<FigureRange> ranges(columnCount(report));
    const auto takeLab = [&ranges](std::size_t first, const ColorTuple& lab) {
        ranges[first].take(lab.c1);
        ranges[first + 1].take(lab.c2);
        ranges[first + 2].take(lab.c3);
    };
    const auto takeAll = [&ranges](std::size_t column, const std::optional<double>& value) {
        if (value)
            ranges[column].take(*value);
    };
    for (qsizetype i = 0; i < report.rows.size(); ++i) {
        const BatchRow& row = report.rows[i];
        takeLab(kSampleL, row.sample);
        for (qsizetype k = 0; k < report.whiteIndices.size() && i < report.sampleWhite.size(); ++k) {
            takeAll(referenceWhiteColumn(report, k) + 1, report.sampleWhite[i][k]);
            if (row.matched)
                takeAll(referenceWhiteColumn(report, k), report.referenceWhite[i][k]);
        }
        if (!row.matched)
            continue;
        if (i < report.rowIndices.size())
            for (qsizetype j = 0; j < report.rowIndices[i].size(); ++j)
                takeAll(kFixedColumns + std::size_t(j), report.rowIndices[i][j]);
        takeLab(kReferenceL, row.reference);
        ranges[kDeltaE].take(row.result.delta_E);
        ranges[kDeltaL].take(row.result.delta_L);
        ranges[kDeltaC].take(row.result.delta_C);
        ranges[kDeltaH].take(row.result.delta_H);
    }
    for (const MissingPatch& missing : report.missing)
        takeLab(kReferenceL, missing.lab);
    return ranges;
}

// The table's type and each column's width: every title and every figure in
// full with a gap beside it, the name taking what is left. Where the figures
// leave a name too little, the type is made smaller until they do not.
struct TableLayout {
    QFont font;
    QFont bold;
    QFont header;
    std::vector<double> widths{};
};

TableLayout tableLayout(const ComparisonReport& report, double pageWidth, const QPaintDevice* device)
{
    const Cells titles = columnTitles(report);
    const std::vector<FigureRange> ranges = figureRanges(report);
    const std::size_t result = resultColumn(report);
    const QStringList results{resultName(true), resultName(false), ReportText::tr("unmatched"),
                              ReportText::tr("missing")};
    const auto measured = [&](double scale) {
        TableLayout layout{fontOf(kTablePoints * scale), fontOf(kTablePoints * scale, true),
                           fontOf(kTableHeaderPoints * scale, true)};
        const QFontMetricsF text(layout.font, device), bold(layout.bold, device), header(layout.header, device);
        const double chip = 2 * text.height();
        layout.widths.resize(std::size_t(titles.size()));
        for (std::size_t column = 0; column < layout.widths.size(); ++column) {
            double widest = widestLine(header, titles[qsizetype(column)]);
            if (isFigureColumn(column, result)) {
                const auto format = column >= kDeltaE ? deltaText : labText;
                widest = std::max({widest, text.horizontalAdvance(format(ranges[column].largest, report.locale)),
                                   text.horizontalAdvance(format(ranges[column].smallest, report.locale))});
            } else if (column == kNumber) {
                widest = std::max(widest, text.horizontalAdvance(QString::number(std::max<qsizetype>(1, report.rows.size()))));
            } else if (column == result) {
                for (const QString& word : results)
                    widest = std::max(widest, bold.horizontalAdvance(word));
            } else if (column != kName) {
                widest = std::max(widest, chip);
            }
            layout.widths[column] = column == kName ? 0 : widest + kColumnGap;
        }
        return layout;
    };
    TableLayout layout = measured(1);
    const auto used = [&layout] { return std::accumulate(layout.widths.begin(), layout.widths.end(), 0.0); };
    // Widths grow with the type nearly in proportion; a second step takes up what rounding left.
    for (double scale = 1; used() + kLeastNameWidth > pageWidth;) {
        scale *= 0.98 * (pageWidth - kLeastNameWidth) / used();
        layout = measured(scale);
    }
    // Room a name does not need spaces the figures out, up to a limit.
    const double spare = pageWidth - used() - kRoomyNameWidth;
    if (spare > 0) {
        const double extra = std::min(kMostExtraGap, spare / double(result - kReferenceL + 1));
        layout.widths[kNumber] += extra;
        for (std::size_t column = kReferenceL; column < result; ++column)
            layout.widths[column] += extra;
    }
    layout.widths[kName] = pageWidth - used();
    return layout;
}

// A row's glyphs in one font, placed: drawn as one run, without a text layout
// per cell.
struct PlacedGlyphs {
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// The glyphs of the printable ASCII characters in the table's font, with their
// advances. The font is unshaped and Qt kerns none of them, so a cell of them
// is their glyphs side by side; other characters take the text layout's way.
class CellGlyphs {
public:
    CellGlyphs(const QFont& font, const QPaintDevice* device)
        : font_(QRawFont::fromFont(font))
    {
        font_.setPixelSize(font.pointSizeF() * device->logicalDpiY() / kPointsPerInch);
        const QFontMetricsF metrics(font, device);
        for (char16_t c = kFirst; c < kFirst + kCount; ++c) {
            const QList<quint32> glyph = font_.glyphIndexesForString(QString(QChar(c)));
            if (glyph.size() != 1 || glyph[0] == 0)
                continue;
            glyphs_[c - kFirst] = glyph[0];
            advances_[c - kFirst] = metrics.horizontalAdvance(QChar(c));
            known_.set(c - kFirst);
        }
    }

    // The text's width; none when a character is not among the glyphs.
    std::optional<double> width(QStringView text) const
    {
        double width = 0;
        for (const QChar c : text) {
            const unsigned at = c.unicode() - kFirst;
            if (at >= kCount || !known_[at])
                return std::nullopt;
            width += advances_[at];
        }
        return width;
    }

    // The text's glyphs from x on the baseline; the text is known to width().
    void place(PlacedGlyphs& placed, QStringView text, double x, double baseline) const
    {
        for (const QChar c : text) {
            const unsigned at = c.unicode() - kFirst;
            placed.glyphs.append(glyphs_[at]);
            placed.positions.append(QPointF(x, baseline));
            x += advances_[at];
        }
    }

    void draw(QPainter& painter, PlacedGlyphs& placed) const
    {
        if (placed.glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(font_);
        run.setGlyphIndexes(placed.glyphs);
        run.setPositions(placed.positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        placed.glyphs.resize(0);
        placed.positions.resize(0);
    }

private:
    static constexpr char16_t kFirst = 0x20;
    static constexpr unsigned kCount = 0x7f - kFirst;
    QRawFont font_;
    std::array<quint32, kCount> glyphs_{};
    std::array<double, kCount> advances_{};
    std::bitset<kCount> known_;
};

// The rows that fail or are unpaired, worst first: failures by ΔE from the
// largest (a NaN first), then sample patches that paired with nothing.
QList<qsizetype> failingRows(const ComparisonReport& report)
{
    const QList<BatchRow>& rows = report.rows;
    QList<qsizetype> failing;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].matched && !(i < report.rowPassesAll.size() ? report.rowPassesAll[i] : rows[i].within))
            failing << i;
    std::stable_sort(failing.begin(), failing.end(), [&rows](qsizetype a, qsizetype b) {
        return rankedBefore(rows[b].result.delta_E, rows[a].result.delta_E);
    });
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!rows[i].matched)
            failing << i;
    return failing;
}

// Draws the report from the top of its first page down, breaking pages where
// the next thing does not fit. Without a painter it only counts the pages, so
// that each footer can say how many there are.
class ReportPainter {
public:
    ReportPainter(QPdfWriter& writer, QPainter* painter, const ComparisonReport& report,
                  const ReportProgress& progress, qsizetype pages)
        : writer_(writer), painter_(painter), report_(report), progress_(progress), pages_(pages),
          page_(0, 0, writer.width(), writer.height()), table_(tableLayout(report, page_.width(), &writer)),
          titles_(columnTitles(report)), result_(resultColumn(report))
    {
    }

    // The pages it took, or none when the progress stopped it.
    std::optional<qsizetype> paint()
    {
        paintHeader();
        paintComparison();
        if (!report_.rows.isEmpty()) {
            paintSummary();
            const QList<qsizetype> failing = failingRows(report_);
            const qsizetype failures = failing.size() + report_.missing.size();
            total_ = failures + report_.rows.size();
            if (failures > 0) {
                paintHeading(ReportText::tr("Failures"));
                const auto line = [&](qsizetype i) {
                    return i < failing.size() ? lineOfRow(report_, failing[i])
                                              : lineOfMissing(report_, report_.missing[i - failing.size()]);
                };
                if (!paintTable(failures, line))
                    return std::nullopt;
                y_ += 8;
            }
            paintHeading(ReportText::tr("All patches"));
            if (!paintTable(report_.rows.size(),
                            [&](qsizetype i) { return lineOfRow(report_, i); }))
                return std::nullopt;
        }
        paintApproval();
        paintFooter();
        return page_number_;
    }

private:
    double bottom() const { return page_.height() - kFooterHeight; }

    // Starts a new page when the height does not fit below what is there.
    void makeRoom(double height)
    {
        if (y_ > 0 && y_ + height > bottom())
            newPage();
    }

    void newPage()
    {
        paintFooter();
        if (painter_)
            writer_.newPage();
        ++page_number_;
        y_ = 0;
    }

    void paintCell(const QRectF& box, const QString& text, const QFont& font, Qt::Alignment alignment,
                   const QColor& color = kInk)
    {
        painter_->setFont(font);
        painter_->setPen(color);
        painter_->drawText(box, static_cast<int>(alignment | Qt::AlignVCenter), text);
    }

    // A text across the page (from the indent), broken between words (or
    // anywhere in a word longer than a line), over pages when it must. Nothing
    // of it is ever cut.
    void paintFlowing(const QString& text, const QFont& font, const QColor& color = kInk, double indent = 0)
    {
        QTextLayout layout(text, font, &writer_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(page_.width() - indent);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            makeRoom(line.height());
            if (painter_) {
                painter_->setPen(color);
                line.draw(painter_, QPointF(indent, y_ - line.y()));
            }
            y_ += line.height();
        }
        y_ += 1;
    }

    // "Label: value" for what is given; nothing for an empty value.
    void paintField(const QString& label, const QString& value, const QFont& font, const QColor& color = kInk,
                    double indent = 0)
    {
        if (!value.isEmpty())
            paintFlowing(label.arg(withControlsAsSpaces(value)), font, color, indent);
    }

    void paintRule()
    {
        if (painter_) {
            painter_->setPen(QPen(kRule, 0.5));
            painter_->drawLine(QPointF(0, y_), QPointF(page_.width(), y_));
        }
    }

    void paintHeading(const QString& text)
    {
        // A heading never ends a page: it keeps a table's header and a row below it.
        makeRoom(40);
        paintFlowing(text, fontOf(12, true));
    }

    // The title, when it was made and what the user said of the job.
    void paintHeader()
    {
        const ReportDetails& details = report_.details;
        const QString title = withControlsAsSpaces(details.title);
        paintFlowing(title.isEmpty() ? ReportText::tr("Color Comparison Report") : title, fontOf(18, true));
        if (!title.isEmpty())
            paintFlowing(ReportText::tr("Color Comparison Report"), fontOf(10, true));
        paintFlowing(ReportText::tr("Made %1 by Labmatch %2")
                         .arg(report_.made.toString(QStringLiteral("yyyy-MM-dd HH:mm t")),
                              QCoreApplication::applicationVersion()),
                     fontOf(8), kFaint);
        paintField(ReportText::tr("Job: %1"), details.job, fontOf(10));
        paintField(ReportText::tr("Customer: %1"), details.customer, fontOf(10));
        paintField(ReportText::tr("Operator: %1"), details.operatorName, fontOf(10));
        paintField(ReportText::tr("Note: %1"), details.note, fontOf(10));
        y_ += 4;
        paintRule();
        y_ += 6;
        paintDocument(ReportText::tr("Reference"), report_.reference);
        y_ += 4;
        paintDocument(ReportText::tr("Sample"), report_.sample);
    }

    // Its caption (which ends with the measurement condition chosen, where
    // there was a choice), where it is and what it says of its measuring.
    void paintDocument(const QString& role, const ReportDocument& document)
    {
        paintFlowing(role + QLatin1String(": ") + withControlsAsSpaces(document.label), fontOf(10, true));
        const QString where = document.path.isEmpty()               ? ReportText::tr("CxF data")
                              : document.path == QLatin1String("-") ? ReportText::tr("standard input")
                                                                    : displayedPath(absolutePath(document.path));
        paintFlowing(where, fontOf(8), kFaint);
        paintField(ReportText::tr("Instrument: %1"), document.origin.instrument, fontOf(8), kFaint);
        paintField(ReportText::tr("Measurement condition: %1"), document.origin.condition, fontOf(8), kFaint);
        paintField(ReportText::tr("Measured: %1"), document.origin.measured, fontOf(8), kFaint);
        paintField(ReportText::tr("Created by: %1"), document.origin.creator, fontOf(8), kFaint);
    }

    double paintSwatch(const QRectF& box, const QString& role, const ReportDocument& document)
    {
        const QFontMetricsF metrics(fontOf(9), &writer_);
        const QRectF swatch(box.left(), box.top() + 16, box.width(), kSwatchHeight);
        const QRectF values(box.left(), swatch.bottom() + 3, box.width(), metrics.height() + 2);
        if (painter_) {
            paintCell(QRectF(box.left(), box.top(), box.width(), 14), role, fontOf(9, true), Qt::AlignLeft);
            painter_->fillRect(swatch, sRGBColorOf(document.lab, report_.white));
            painter_->setPen(QPen(kRule, 0.5));
            painter_->drawRect(swatch);
            painter_->setFont(fontOf(9));
            painter_->setPen(kInk);
            painter_->drawText(values, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                               labValuesLine(document.lab, report_.white, report_.locale));
        }
        return values.bottom();
    }

    void paintValue(const QString& name, double value)
    {
        if (painter_) {
            paintCell(QRectF(0, y_, 120, 14), name, fontOf(10), Qt::AlignLeft);
            paintCell(QRectF(120, y_, 80, 14), deltaText(value, report_.locale), fontOf(10), Qt::AlignRight);
        }
        y_ += 14;
    }

    // Pass or fail in its colour and in its word, and what it was judged against.
    void paintVerdict(bool within, const QString& explanation)
    {
        makeRoom(34);
        const QRectF badge(0, y_, 70, 24);
        if (painter_) {
            painter_->fillRect(badge, within ? kPass : kFail);
            paintCell(badge, within ? ReportText::tr("PASS") : ReportText::tr("FAIL"), fontOf(13, true),
                      Qt::AlignHCenter, Qt::white);
            paintCell(QRectF(82, y_, page_.width() - 82, 24), explanation, fontOf(10), Qt::AlignLeft);
        }
        y_ = badge.bottom() + 10;
    }

    // The formula and the light, both colours, the difference and the verdict.
    void paintComparison()
    {
        const IlluminantObserver white = report_.white;
        y_ += 4;
        paintFlowing(ReportText::tr("Formula %1, tolerance %2, illuminant %3, observer %4")
                         .arg(displayNameOfDifferenceFormula(report_.formula),
                              toleranceText(report_.tolerance, report_.locale), textOfIlluminant(white.illuminant),
                              displayNameOfObserver(white.observer)),
                     fontOf(10));
        makeRoom(kSwatchHeight + 50 + 5 * 14);
        const double half = (page_.width() - 20) / 2;
        y_ = std::max(paintSwatch(QRectF(0, y_ + 8, half, 0), ReportText::tr("Reference"), report_.reference),
                      paintSwatch(QRectF(half + 20, y_ + 8, half, 0), ReportText::tr("Sample"), report_.sample))
             + 10;
        paintValue(displayNameOfDifferenceFormula(report_.formula), report_.result.delta_E);
        paintValue(ReportText::tr("ΔL"), report_.result.delta_L);
        paintValue(ReportText::tr("ΔC"), report_.result.delta_C);
        paintValue(ReportText::tr("ΔH"), report_.result.delta_H);
        paintValue(ReportText::tr("Δh (degrees)"), report_.result.delta_H_deg);
        y_ += 10;
        const QString tolerance = toleranceText(report_.tolerance, report_.locale);
        const bool primaryWithin = withinTolerance(static_cast<float>(report_.result.delta_E), report_.tolerance);
        if (report_.rows.isEmpty()) {
            paintVerdict(report_.within, toleranceSentence(primaryWithin, tolerance));
            paintSecondaries();
        } else {
            paintVerdict(report_.passes, ReportText::tr("%1 of %2 within the tolerance of %3")
                                             .arg(QString::number(report_.summary.passed),
                                                  patchCount(report_.summary.count), tolerance));
        }
    }

    void paintSummary()
    {
        const BatchSummary& summary = report_.summary;
        paintFlowing(report_.pairing, fontOf(10, true));
        paintFlowing(ReportText::tr("ΔE mean %1, 95th percentile %2, largest %3")
                         .arg(deltaText(summary.meanDeltaE, report_.locale),
                              deltaText(summary.percentile95DeltaE, report_.locale),
                              deltaText(summary.largestDeltaE, report_.locale)),
                     fontOf(10));
        if (!report_.warning.isEmpty())
            paintFlowing(withControlsAsSpaces(report_.warning), fontOf(10));
        paintSecondaries();
        y_ += 8;
    }

    QString indexName() const
    {
        return ReportText::tr("metamerism index (%1)").arg(displayNameOfDifferenceFormula(report_.indexFormula));
    }

    // One line for each secondary illuminant: its counts (or, for one
    // comparison, its result), its ΔE and the metamerism index from the primary.
    void paintSecondaries()
    {
        const QString primary = displayNameOfIlluminantObserver(report_.white);
        for (const SecondarySummary& summary : report_.secondaries) {
            const QString light = displayNameOfIlluminantObserver(summary.light);
            QStringList parts;
            if (summary.passed + summary.failed == 0) {
                parts << notAvailableText();
            } else if (report_.rows.isEmpty()) {
                parts << resultName(summary.failed == 0)
                      << ReportText::tr("ΔE %1").arg(deltaText(summary.largestDeltaE, report_.locale));
                if (summary.largestIndex)
                    parts << indexName() + QLatin1Char(' ') + deltaText(*summary.largestIndex, report_.locale);
            } else {
                QString counts = ReportText::tr("%1 pass, %2 fail").arg(summary.passed).arg(summary.failed);
                if (summary.notAvailable > 0)
                    counts += ReportText::tr(", %1 not available (no spectra)").arg(summary.notAvailable);
                parts << counts
                      << ReportText::tr("ΔE mean %1, largest %2").arg(deltaText(summary.meanDeltaE, report_.locale), deltaText(summary.largestDeltaE, report_.locale));
                if (summary.meanIndex)
                    parts << ReportText::tr("%1 mean %2, largest %3")
                                 .arg(indexName(), deltaText(*summary.meanIndex, report_.locale), deltaText(*summary.largestIndex, report_.locale));
            }
            paintFlowing(ReportText::tr("Under %1 (from %2): %3").arg(light, primary, parts.join(QStringLiteral(" · "))),
                         fontOf(10));
        }
        if (!report_.secondaries.isEmpty() && report_.indexTolerance)
            paintFlowing(ReportText::tr("Metamerism index tolerance: %1").arg(toleranceText(*report_.indexTolerance, report_.locale)), fontOf(10));
    }

    double rowHeight() const { return QFontMetricsF(table_.font, &writer_).height() + 3; }
    double headerHeight() const { return 2 * QFontMetricsF(table_.header, &writer_).height() + 6; }

    void paintTableHeader()
    {
        const double height = headerHeight();
        if (painter_) {
            double x = 0;
            for (std::size_t column = 0; column < table_.widths.size(); ++column) {
                const double width = table_.widths[column];
                const bool right = isFigureColumn(column, result_) || column == kNumber;
                painter_->setFont(table_.header);
                painter_->setPen(kInk);
                painter_->drawText(QRectF(x, y_, width - kColumnGap, height - 3),
                                   (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom, titles_[qsizetype(column)]);
                x += width;
            }
            y_ += height - 1;
            paintRule();
            y_ += 1;
        } else {
            y_ += height;
        }
    }

    // The lines under the table's header, which starts each page it runs
    // over; false when the progress stopped it.
    bool paintTable(qsizetype count, const std::function<TableLine(qsizetype)>& lineAt)
    {
        const double height = rowHeight();
        if (painter_)
            baseline_ = baselineInRow(table_.font, height);
        makeRoom(headerHeight() + height);
        paintTableHeader();
        for (qsizetype i = 0; i < count; ++i) {
            if (y_ + height > bottom()) {
                if (!told())
                    return false;
                newPage();
                paintTableHeader();
            }
            if (painter_)
                paintLine(lineAt(i), height);
            y_ += height;
            ++done_;
        }
        return told();
    }

    bool told() { return !painter_ || !progress_ || progress_(done_, total_); }

    // Where a table row's text sits: its baseline below the row's top, as a
    // text drawn centred in the row has it.
    double baselineInRow(const QFont& font, double height) const
    {
        painter_->setFont(font);
        return painter_->boundingRect(QRectF(0, 0, page_.width(), height), Qt::AlignLeft | Qt::AlignVCenter,
                                      QStringLiteral("0"))
                   .top() +
               QFontMetricsF(font, &writer_).ascent();
    }

    // A cell's text among the row's glyphs, at the box's left or right; false
    // when it has a character the glyphs lack, or a name is too long for its box.
    static bool placeCell(PlacedGlyphs& placed, const CellGlyphs& glyphs, const QString& text, const QRectF& box,
                          Qt::Alignment alignment, double baseline)
    {
        const std::optional<double> width = glyphs.width(text);
        if (!width || (alignment == Qt::AlignLeft && *width > box.width()))
            return false;
        glyphs.place(placed, text, alignment == Qt::AlignLeft ? box.left() : box.right() - *width, baseline);
        return true;
    }

    void paintLine(const TableLine& line, double height)
    {
        if (line.tint.isValid())
            painter_->fillRect(QRectF(0, y_, page_.width(), height), line.tint);
        const double baseline = y_ + baseline_;
        double x = 0;
        for (std::size_t column = 0; column < table_.widths.size(); ++column) {
            const double width = table_.widths[column];
            const QRectF box(x, y_, width - kColumnGap, height);
            x += width;
            const QString& text = line.cells[qsizetype(column)];
            if (column == kReferenceChip || column == kSampleChip) {
                const std::optional<ColorTuple>& chip = column == kReferenceChip ? line.referenceChip : line.sampleChip;
                if (chip)
                    painter_->fillRect(box.adjusted(0, 1, 0, -1), sRGBColorOf(*chip, report_.white));
            } else if (column == kName) {
                if (!placeCell(ink_, regularGlyphs_, text, box, Qt::AlignLeft, baseline))
                    paintCell(box, QFontMetricsF(table_.font, &writer_).elidedText(text, Qt::ElideRight, box.width()),
                              table_.font, Qt::AlignLeft);
            } else if (column == result_ && line.failed) {
                if (!placeCell(failed_, boldGlyphs_, text, box, Qt::AlignLeft, baseline))
                    paintCell(box, text, table_.bold, Qt::AlignLeft, kFail);
            } else if (!text.isEmpty()) {
                const Qt::Alignment alignment = column == result_ ? Qt::AlignLeft : Qt::AlignRight;
                if (!placeCell(ink_, regularGlyphs_, text, box, alignment, baseline))
                    paintCell(box, text, table_.font, alignment);
            }
        }
        painter_->setPen(kInk);
        regularGlyphs_.draw(*painter_, ink_);
        painter_->setPen(kFail);
        boldGlyphs_.draw(*painter_, failed_);
    }

    // Where the QC manager approves the report, kept together on one page.
    void paintApproval()
    {
        y_ += 16;
        makeRoom(130);
        paintFlowing(ReportText::tr("Approval"), fontOf(12, true));
        y_ += 6;
        for (const QString& label :
             {ReportText::tr("Approved by"), ReportText::tr("Date"), ReportText::tr("Signature")}) {
            if (painter_) {
                paintCell(QRectF(0, y_, 90, 24), label, fontOf(10), Qt::AlignLeft);
                painter_->setPen(QPen(kInk, 0.5));
                painter_->drawLine(QPointF(90, y_ + 20), QPointF(std::min(page_.width(), 360.0), y_ + 20));
            }
            y_ += 30;
        }
    }

    void paintFooter()
    {
        if (!painter_)
            return;
        const QRectF footer(0, page_.height() - kFooterHeight + 4, page_.width(), kFooterHeight - 4);
        const QFont font = fontOf(7);
        const QString pageText = ReportText::tr("Page %1 of %2").arg(page_number_).arg(pages_);
        const double pageWidth = QFontMetricsF(font, &writer_).horizontalAdvance(pageText);
        const auto nameOf = [](const ReportDocument& document, const QString& role) {
            return document.path.isEmpty() ? role : displayedPath(QFileInfo(document.path).fileName());
        };
        const QString documents =
            withControlsAsSpaces(nameOf(report_.reference, ReportText::tr("Reference")) + QStringLiteral(" – ")
                                 + nameOf(report_.sample, ReportText::tr("Sample")));
        const QRectF left(footer.left(), footer.top(), footer.width() - pageWidth - 20, footer.height());
        paintCell(left, QFontMetricsF(font, &writer_).elidedText(documents, Qt::ElideMiddle, left.width()), font,
                  Qt::AlignLeft, kFaint);
        paintCell(footer, pageText, font, Qt::AlignRight, kFaint);
    }

    QPdfWriter& writer_;
    QPainter* const painter_;
    const ComparisonReport& report_;
    const ReportProgress& progress_;
    const qsizetype pages_;
    const QRectF page_;
    const TableLayout table_;
    const Cells titles_;
    const std::size_t result_;
    const CellGlyphs regularGlyphs_{table_.font, &writer_};
    const CellGlyphs boldGlyphs_{table_.bold, &writer_};
    PlacedGlyphs ink_, failed_; // the row being drawn
    double baseline_ = 0;
    double y_ = 0;
    qsizetype page_number_ = 1;
    qsizetype done_ = 0;
    qsizetype total_ = 0;
};

} // namespace

std::optional<ReportFailure> writeReportPdf(const ComparisonReport& report, QIODevice& device,
                                            const ReportProgress& progress)
{
    QPdfWriter writer(&device);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(kPointsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point));
    writer.setTitle(
        ReportText::tr("Color Comparison Report: %1 – %2").arg(report.reference.label, report.sample.label));
    writer.setCreator(QStringLiteral("Labmatch ") + QCoreApplication::applicationVersion());
    const qsizetype pages = *ReportPainter(writer, nullptr, report, progress, 0).paint();
    QPainter painter;
    if (!painter.begin(&writer))
        return ReportFailure{ReportText::tr("the PDF cannot be drawn")};
    const bool finished = ReportPainter(writer, &painter, report, progress, pages).paint().has_value();
    painter.end();
    if (!finished)
        return ReportFailure{{}, true};
    return std::nullopt;
}

std::optional<ReportFailure> writeReportFile(const ComparisonReport& report, const QString& path,
                                             const ReportProgress& progress)
{
    const bool toStandardOutput = path == QLatin1String("-");
    QStringList inputs; // standard input ("-") has no path to keep
    for (const ReportDocument* document : {&report.reference, &report.sample})
        if (!document->path.isEmpty() && document->path != QLatin1String("-"))
            inputs << document->path;
    auto opened = toStandardOutput ? std::variant<std::unique_ptr<OutputFile>, QString>(OutputFile::standardOutput())
                                   : OutputFile::open(path, inputs);
    const QString target = toStandardOutput ? ReportText::tr("standard output") : displayedPath(path);
    const auto cannotWrite = [&target](const QString& reason) {
        return ReportFailure{ReportText::tr("cannot write the report to %1: %2").arg(target, reason)};
    };
    if (const auto* refusal = std::get_if<QString>(&opened))
        return cannotWrite(*refusal);
    OutputFile& file = *std::get<std::unique_ptr<OutputFile>>(opened);
    if (auto failure = writeReportPdf(report, file.device(), progress)) {
        if (!failure->cancelled)
            return cannotWrite(failure->message);
        return failure;
    }
    if (const auto failure = file.commit())
        return cannotWrite(*failure);
    return std::nullopt;
}
