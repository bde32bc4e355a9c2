#include "report/ReportPdf.h"

#include "Common/gui/ColorExtensions.h"
#include "comparison/ComparisonTexts.h"
#include "documents/IlluminantObserverText.h"
#include "platform/OutputFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <span>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ReportPdf", text); }

// Points: the writer's resolution makes one device unit one point.
constexpr int kPointsPerInch = 72;
constexpr double kMargin = 40;
constexpr double kFooterHeight = 16;
constexpr double kRowHeight = 10;
constexpr double kTableHeaderHeight = 14;
constexpr double kSwatchHeight = 110;

const QColor kInk = Qt::black;
const QColor kFaint = QColor::fromRgbF(0.4f, 0.4f, 0.4f);
const QColor kRule = QColor::fromRgbF(0.75f, 0.75f, 0.75f);
const QColor kPass = QColor::fromRgbF(0, 0.55f, 0);
const QColor kFail = QColor::fromRgbF(0.8f, 0, 0);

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

QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }
QString deltaText(double value) { return QString::asprintf("%.4f", value); }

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

struct Column {
    QString title;
    double width;
    Qt::Alignment alignment;
};

// The patch table: the two chips, number, name, both colours, the difference
// with its parts, the result.
std::array<Column, 15> tableColumns(const ComparisonReport& report)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {{{tr("Ref."), 24, left},
             {tr("Smp."), 24, left},
             {QStringLiteral("#"), 20, right},
             {tr("Name"), 68, left},
             {tr("Ref. L*"), 33, right},
             {QStringLiteral("a*"), 31, right},
             {QStringLiteral("b*"), 31, right},
             {tr("Smp. L*"), 36, right},
             {QStringLiteral("a*"), 31, right},
             {QStringLiteral("b*"), 31, right},
             {displayNameOfDifferenceFormula(report.formula), 52, right},
             {tr("ΔL"), 31, right},
             {tr("ΔC"), 31, right},
             {tr("ΔH"), 31, right},
             {tr("Result"), 30, right}}};
}

class ReportPainter {
public:
    ReportPainter(QPdfWriter& writer, QPainter& painter, const ComparisonReport& report, const ReportProgress& progress)
        : writer_(writer), painter_(painter), report_(report), progress_(progress), columns_(tableColumns(report)),
          page_(0, 0, writer.width(), writer.height())
    {
    }

    // False when the progress stopped it.
    bool paint()
    {
        double y = paintFirstPage();
        if (report_.rows.isEmpty()) {
            paintFooter(1, 1);
            return true;
        }
        const auto fitting = [](double height) {
            return std::max<qsizetype>(0, static_cast<qsizetype>((height - kTableHeaderHeight) / kRowHeight));
        };
        const double bottom = page_.height() - kFooterHeight;
        const QList<qsizetype> pages = rowsOfPages(report_.rows.size(), fitting(bottom - y), fitting(bottom));
        qsizetype row = 0;
        for (qsizetype page = 0; page < pages.size(); ++page) {
            if (page > 0) {
                writer_.newPage();
                y = 0;
            }
            if (pages[page] > 0)
                y = paintTableHeader(y);
            for (qsizetype i = 0; i < pages[page]; ++i, ++row)
                y = paintRow(y, row);
            paintFooter(page + 1, pages.size());
            if (progress_ && !progress_(row, report_.rows.size()))
                return false;
        }
        return true;
    }

private:
    double paintText(const QRectF& box, const QString& text, const QFont& font, Qt::Alignment alignment = Qt::AlignLeft,
                     const QColor& color = kInk, Qt::TextElideMode elide = Qt::ElideRight)
    {
        painter_.setFont(font);
        painter_.setPen(color);
        const QFontMetricsF metrics(font, &writer_);
        painter_.drawText(box, static_cast<int>(alignment | Qt::AlignVCenter),
                          metrics.elidedText(text, elide, box.width()));
        return box.bottom();
    }

    // A line of text across the page; returns the y below it.
    double paintLine(double y, const QString& text, const QFont& font, const QColor& color = kInk,
                     Qt::TextElideMode elide = Qt::ElideRight)
    {
        const double height = QFontMetricsF(font, &writer_).height() * 1.3;
        return paintText(QRectF(0, y, page_.width(), height), text, font, Qt::AlignLeft, color, elide);
    }

    // A text that may run over lines, broken between words; returns the y below it.
    double paintWrapped(double y, const QString& text, const QFont& font)
    {
        painter_.setFont(font);
        painter_.setPen(kInk);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QRectF box(0, y, page_.width(), page_.height());
        const QRectF used = QFontMetricsF(font, &writer_).boundingRect(box, flags, text);
        painter_.drawText(QRectF(0, y, page_.width(), used.height()), flags, text);
        return y + used.height() + 2;
    }

    void paintRule(double y)
    {
        painter_.setPen(QPen(kRule, 0.5));
        painter_.drawLine(QPointF(0, y), QPointF(page_.width(), y));
    }

    double paintDocument(double y, const QString& role, const ReportDocument& document)
    {
        // The caption ends with the measurement condition where there was a choice.
        y = paintWrapped(y, role + QLatin1String(": ") + withControlsAsSpaces(document.label), fontOf(10, true));
        const QString where = document.path.isEmpty() ? tr("CxF data") : QFileInfo(document.path).absoluteFilePath();
        return paintLine(y, where, fontOf(8), kFaint, Qt::ElideMiddle);
    }

    double paintSwatch(const QRectF& box, const QString& role, const ReportDocument& document)
    {
        double y = paintText(QRectF(box.left(), box.top(), box.width(), 14), role, fontOf(9, true));
        const QRectF swatch(box.left(), y + 2, box.width(), kSwatchHeight);
        painter_.fillRect(swatch, sRGBColorOf(document.lab, report_.white));
        painter_.setPen(QPen(kRule, 0.5));
        painter_.drawRect(swatch);
        return paintText(QRectF(box.left(), swatch.bottom() + 3, box.width(), 14),
                         labValuesLine(document.lab, report_.white), fontOf(9));
    }

    double paintValue(double y, const QString& name, double value)
    {
        paintText(QRectF(0, y, 110, 14), name, fontOf(10));
        return paintText(QRectF(110, y, 70, 14), deltaText(value), fontOf(10), Qt::AlignRight);
    }

    // Pass or fail in its colour, and what it was judged against.
    double paintVerdict(double y, bool within, const QString& explanation)
    {
        const QRectF badge(0, y, 70, 24);
        painter_.fillRect(badge, within ? kPass : kFail);
        paintText(badge, within ? tr("PASS") : tr("FAIL"), fontOf(13, true), Qt::AlignHCenter, Qt::white);
        paintText(QRectF(82, y, page_.width() - 82, 24), explanation, fontOf(10));
        return badge.bottom() + 10;
    }

    double paintFirstPage()
    {
        double y = paintLine(0, tr("Color Comparison Report"), fontOf(18, true));
        y = paintLine(y,
                      tr("Made %1 by Labmatch %2")
                          .arg(report_.made.toString(QStringLiteral("yyyy-MM-dd HH:mm t")),
                               QCoreApplication::applicationVersion()),
                      fontOf(8), kFaint);
        paintRule(y + 4);
        y = paintDocument(y + 10, tr("Reference"), report_.reference);
        y = paintDocument(y + 4, tr("Sample"), report_.sample);
        const IlluminantObserver white = report_.white;
        y = paintLine(y + 6,
                      tr("Formula %1, tolerance %2, illuminant %3, observer %4")
                          .arg(displayNameOfDifferenceFormula(report_.formula), QString::number(report_.tolerance),
                               textOfIlluminant(white.illuminant), displayNameOfObserver(white.observer)),
                      fontOf(10));
        const double half = (page_.width() - 20) / 2;
        y = std::max(paintSwatch(QRectF(0, y + 10, half, 0), tr("Reference"), report_.reference),
                     paintSwatch(QRectF(half + 20, y + 10, half, 0), tr("Sample"), report_.sample));
        y += 10;
        y = paintValue(y, displayNameOfDifferenceFormula(report_.formula), report_.result.delta_E);
        y = paintValue(y, tr("ΔL"), report_.result.delta_L);
        y = paintValue(y, tr("ΔC"), report_.result.delta_C);
        y = paintValue(y, tr("ΔH"), report_.result.delta_H);
        y = paintValue(y, tr("Δh (degrees)"), report_.result.delta_H_deg);
        const QString tolerance = QString::number(report_.tolerance);
        if (report_.rows.isEmpty())
            return paintVerdict(y + 10, report_.within, toleranceSentence(report_.within, tolerance));
        const BatchSummary& summary = report_.summary;
        y = paintVerdict(y + 10, report_.passes,
                         tr("%1 of %2 within the tolerance of %3")
                             .arg(QString::number(summary.passed), patchCount(summary.count), tolerance));
        y = paintLine(y, report_.pairing, fontOf(10, true));
        y = paintLine(y,
                      tr("ΔE mean %1, 95th percentile %2, largest %3")
                          .arg(deltaText(summary.meanDeltaE), deltaText(summary.percentile95DeltaE),
                               deltaText(summary.largestDeltaE)),
                      fontOf(10));
        if (!report_.warning.isEmpty())
            y = paintWrapped(y, withControlsAsSpaces(report_.warning), fontOf(10));
        if (!report_.unmatchedNames.isEmpty())
            y = paintWrapped(y, tr("Unmatched: %1").arg(report_.unmatchedNames.join(QStringLiteral(", "))), fontOf(10));
        if (!report_.missingNames.isEmpty())
            y = paintWrapped(y, tr("Missing: %1").arg(report_.missingNames.join(QStringLiteral(", "))), fontOf(10));
        return y + 8;
    }

    double paintTableHeader(double y)
    {
        double x = 0;
        const QFont font = fontOf(6.5, true);
        for (const Column& column : columns_) {
            paintText(QRectF(x, y, column.width - 3, kTableHeaderHeight), column.title, font, column.alignment);
            x += column.width;
        }
        paintRule(y + kTableHeaderHeight - 1);
        return y + kTableHeaderHeight;
    }

    double paintRow(double y, qsizetype index)
    {
        const BatchRow& row = report_.rows[index];
        // An unmatched patch was compared with nothing: it has no reference and no difference.
        const auto paired = [&row](const QString& text) { return row.matched ? text : QString(); };
        const QString cells[] = {QString(),
                                 QString(),
                                 QString::number(index + 1),
                                 withControlsAsSpaces(row.name),
                                 paired(fixed(row.reference.c1, 3)),
                                 paired(fixed(row.reference.c2, 3)),
                                 paired(fixed(row.reference.c3, 3)),
                                 fixed(row.sample.c1, 3),
                                 fixed(row.sample.c2, 3),
                                 fixed(row.sample.c3, 3),
                                 paired(deltaText(row.result.delta_E)),
                                 paired(deltaText(row.result.delta_L)),
                                 paired(deltaText(row.result.delta_C)),
                                 paired(deltaText(row.result.delta_H)),
                                 rowResultName(row)};
        const QFont font = fontOf(7);
        double x = 0;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const Column& column = columns_[i];
            if (i < 2) {
                const ColorTuple& lab = i == 0 ? row.reference : row.sample;
                if (i == 0 && !row.matched) {
                    x += column.width;
                    continue;
                }
                painter_.fillRect(QRectF(x, y + 1, column.width - 4, kRowHeight - 2), sRGBColorOf(lab, report_.white));
            } else {
                paintText(QRectF(x, y, column.width - 3, kRowHeight), cells[i], font, column.alignment,
                          i + 1 == columns_.size() && row.matched && !row.within ? kFail : kInk);
            }
            x += column.width;
        }
        return y + kRowHeight;
    }

    void paintFooter(qsizetype page, qsizetype pages)
    {
        const QRectF footer(0, page_.height() - kFooterHeight + 4, page_.width(), kFooterHeight - 4);
        const auto nameOf = [](const ReportDocument& document, const QString& role) {
            return document.path.isEmpty() ? role : QFileInfo(document.path).fileName();
        };
        const QString documents =
            nameOf(report_.reference, tr("Reference")) + QStringLiteral(" – ") + nameOf(report_.sample, tr("Sample"));
        paintText(footer, documents, fontOf(7), Qt::AlignLeft, kFaint);
        paintText(footer, tr("Page %1 of %2").arg(page).arg(pages), fontOf(7), Qt::AlignRight, kFaint);
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    const ComparisonReport& report_;
    const ReportProgress& progress_;
    const std::array<Column, 15> columns_;
    const QRectF page_;
};

} // namespace

QList<qsizetype> rowsOfPages(qsizetype rows, qsizetype onFirstPage, qsizetype onOtherPages)
{
    QList<qsizetype> pages{std::min(rows, onFirstPage)};
    for (qsizetype left = rows - pages.front(); left > 0; left -= pages.back())
        pages << std::min(left, std::max<qsizetype>(1, onOtherPages));
    return pages;
}

std::optional<ReportFailure> writeReportPdf(const ComparisonReport& report, QIODevice& device,
                                            const ReportProgress& progress)
{
    QPdfWriter writer(&device);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setResolution(kPointsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point));
    writer.setTitle(tr("Color Comparison Report: %1 – %2").arg(report.reference.label, report.sample.label));
    writer.setCreator(QStringLiteral("Labmatch ") + QCoreApplication::applicationVersion());
    QPainter painter;
    if (!painter.begin(&writer))
        return ReportFailure{tr("the PDF cannot be drawn")};
    const bool finished = ReportPainter(writer, painter, report, progress).paint();
    painter.end();
    if (!finished)
        return ReportFailure{{}, true};
    return std::nullopt;
}

std::optional<ReportFailure> writeReportFile(const ComparisonReport& report, const QString& path,
                                             const ReportProgress& progress)
{
    QStringList inputs;
    for (const ReportDocument* document : {&report.reference, &report.sample})
        if (!document->path.isEmpty())
            inputs << document->path;
    auto opened = path == QLatin1String("-") ? std::variant<std::unique_ptr<OutputFile>, QString>(OutputFile::standardOutput())
                                              : OutputFile::open(path, inputs);
    const auto cannotWrite = [&path](const QString& reason) {
        return ReportFailure{tr("cannot write the report to %1: %2").arg(path, reason)};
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
