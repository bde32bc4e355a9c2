#include "window/ondemand/SpectralChart.h"

#include "window/AppDelegate.h"
#include "color/Reflectance.h"
#include "documents/IlluminantObserverText.h"

#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QFont>
#include <QFontMetrics>
#include <QPalette>
#include <QPen>
#include <QLocale>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace {

const QMargins kFrameMargins(55, 10, 60, 50); // left, top, right, bottom

// The data-source fields of a record.
constexpr uint32_t kFieldX = 0;
constexpr uint32_t kFieldY = 1;

struct ChartPlot {
    const char* identifier;
    QColor color;
};

// In the order they are added to the chart.
const ChartPlot kChartPlots[] = {
    {"BB", QColor(Qt::black)},
    {"D50", QColor::fromRgbF(1, 0, 0, 1)},
    {"D65", QColor::fromRgbF(1, 0, 1, 1)},
    {"D75", QColor::fromRgbF(0, 0, 1, 1)},
    {"CIE D65", QColor(Qt::green)},
};

QPen roundPen(double width, const QColor& color)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QPen majorLine() { return roundPen(1.0, Qt::gray); }
QPen minorLine() { return roundPen(0.5, Qt::lightGray); }
// Not a zero-width pen: Qt draws those one pixel wide.
QPen invisibleLine() { return QPen(Qt::NoPen); }

QFont textFont()
{
    QFont font(QStringLiteral("Geneva")); // fontconfig substitutes a match where it is missing
    font.setPointSizeF(10.0);
    return font;
}

// Major ticks at a fixed interval, each divided by a fixed number of minor ticks.
class IntervalTicker : public QCPAxisTickerFixed {
public:
    IntervalTicker(double interval, int minorTicks) : _minorTicks(minorTicks)
    {
        setTickStep(interval);
        setScaleStrategy(ssNone);
    }

protected:
    int getSubTickCount(double /*tickStep*/) override { return _minorTicks; }

private:
    const int _minorTicks;
};

class WavelengthTicker : public IntervalTicker {
public:
    using IntervalTicker::IntervalTicker;

protected:
    QString getTickLabel(double tick, const QLocale& /*locale*/, QChar /*formatChar*/, int /*precision*/) override
    {
        return wavelengthLabel(tick);
    }
};

// QCustomPlot sets a title beyond the ticks and their labels; the chart gives
// the title's distance from the axis line, so the padding makes up the rest.
// A vertical axis's labels are as wide as its widest; a horizontal one's are one line high.
int titlePadding(const QCPAxis& axis, double titleOffset, const QString& widestLabel)
{
    const QFontMetrics metrics(axis.tickLabelFont());
    const int labels = axis.orientation() == Qt::Horizontal ? metrics.height() : metrics.horizontalAdvance(widestLabel);
    const int beyondAxis = axis.tickLengthOut() + axis.tickLabelPadding() + labels;
    return std::max(0, static_cast<int>(std::lround(titleOffset)) - beyondAxis);
}

void styleAxis(QCPAxis& axis, const QString& title, double titleOffset, const QSharedPointer<QCPAxisTicker>& ticker,
               const QString& widestLabel = QStringLiteral("2"))
{
    axis.setVisible(true);
    axis.setTicks(true);
    axis.setTickLabels(true);
    axis.setLabel(title);
    axis.setLabelFont(textFont());
    axis.setLabelColor(Qt::black);
    axis.setTickLabelFont(textFont());
    axis.setTickLabelColor(Qt::black);
    axis.setTicker(ticker);
    // Ticks without a direction straddle the axis: half inside, half outside.
    axis.setTickLength(8, 8);
    axis.setTickPen(majorLine());
    axis.setSubTickLength(4, 4);
    axis.setSubTickPen(invisibleLine());
    axis.grid()->setPen(majorLine());
    axis.grid()->setZeroLinePen(invisibleLine()); // the line at 0 is an ordinary grid line
    axis.grid()->setSubGridVisible(true);
    axis.grid()->setSubGridPen(minorLine());
    axis.setLabelPadding(titlePadding(axis, titleOffset, widestLabel));
}

// The measured curves are reflectance factors, drawn in per cent.
constexpr double kPercent = 100.0;

// The measured reflectance beside the illuminants, thicker, so that it reads as the documents' own.
struct MeasuredPlot {
    const QString& identifier;
    QColor color;
    LabColorReceiver* (AppDelegate::*swatch)() const;
};

const MeasuredPlot kMeasuredPlots[] = {
    {AppDelegate::kReferencePlot, QColor(230, 120, 0), &AppDelegate::dragView1},
    {AppDelegate::kSamplePlot, QColor(0, 140, 140), &AppDelegate::dragView2},
};

// A line of the legend that stands for no plot: why a measured curve is missing.
class LegendNote : public QCPAbstractLegendItem {
public:
    LegendNote(QCPLegend* legend, const QString& text) : QCPAbstractLegendItem(legend), _text(text) {}
    const QString& text() const { return _text; }

protected:
    void draw(QCPPainter* painter) override
    {
        painter->setFont(font());
        painter->setPen(textColor());
        painter->drawText(mRect, Qt::AlignLeft | Qt::AlignVCenter, _text);
    }
    QSize minimumOuterSizeHint() const override
    {
        return QFontMetrics(font()).size(0, _text).grownBy(mMargins);
    }

private:
    QString _text;
};

// A bare axis closes the border around a plot area.
void drawAxisSetBorder(QCPAxis& axis)
{
    axis.setVisible(true);
    axis.setTicks(false);
    axis.setTickLabels(false);
    axis.setBasePen(majorLine());
}

} // namespace

QString wavelengthLabel(double wavelength) { return QString::number(std::llround(std::fabs(wavelength))); }

bool isReflectancePlot(const QString& identifier)
{
    return identifier == AppDelegate::kReferencePlot || identifier == AppDelegate::kSamplePlot;
}

SpectralChart::SpectralChart(AppDelegate& controller, QWidget* parent)
    : QWidget(parent), _controller(&controller), _plot(new QCustomPlot(this)),
      _differenceToggle(new QCheckBox(tr("Show the difference, sample \u2212 reference"), this)),
      _illuminantsToggle(new QCheckBox(tr("Illuminants"), this))
{
    setWindowTitle(tr("Illuminant Spectra"));
    // The plain white ground the chart's clear fills let through, and dark text
    // on it under a dark palette too.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    ground.setColor(QPalette::WindowText, Qt::black);
    ground.setColor(QPalette::Base, Qt::white);
    ground.setColor(QPalette::Text, Qt::black);
    setPalette(ground);
    setAutoFillBackground(true);
    // QCustomPlot claims to paint every pixel, which its clear fills do not; on
    // screen they would show what was there before.
    _plot->setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The axes' figures in the window's locale, without group separators (a "1.000" on a German axis).
    QLocale figures;
    figures.setNumberOptions(QLocale::OmitGroupSeparator);
    _plot->setLocale(figures);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_plot, 1);
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(10, 4, 10, 8);
    controls->addWidget(_differenceToggle);
    controls->addWidget(_illuminantsToggle);
    controls->addStretch(1);
    layout->addLayout(controls);
    connect(_differenceToggle, &QCheckBox::toggled, this, &SpectralChart::showDifference);
    _illuminantsToggle->setToolTip(tr("The relative spectral power of the chosen illuminants, 100 at each one's largest"));
    connect(_illuminantsToggle, &QCheckBox::toggled, this, &SpectralChart::showIlluminants);
    connect(&controller, &AppDelegate::lightsChanged, this, [this] {
        if (!_illuminants.isEmpty())
            fillIlluminants();
    });
    resize(640, 480);
    // Below this the wavelength and value tick labels run into each other.
    setMinimumSize(480, 320);
    controller.setChartWindow(this);
    controller.setChartView(_plot);
    // The ranges read the grid fields, so the data comes first.
    controller.demoSpectrums();
    setupChart();
    connect(&controller, &AppDelegate::shownChanged, this, &SpectralChart::showMeasuredSpectra);
}

SpectralChart::~SpectralChart()
{
    if (_controller && _controller->chartWindow() == this) {
        _controller->setChartWindow(nullptr);
        _controller->setChartView(nullptr);
    }
}

void SpectralChart::setupChart()
{
    if (!_controller)
        return;
    _plot->clearGraphs();
    _illuminants.clear(); // gone with the rest
    _plot->setBackground(Qt::transparent);
    _plot->plotLayout()->setMargins(QMargins(0, 0, 0, 0));

    QCPAxisRect* frame = _plot->axisRect();
    frame->setBackground(Qt::NoBrush);
    frame->setAutoMargins(QCP::msNone);
    frame->setMargins(kFrameMargins);

    // A range is a location and a length, both 32-bit floats, read now.
    const auto lambdaMin = static_cast<float>(_controller->lambda_min());
    const auto lambdaLength = static_cast<float>(_controller->lambda_max() - _controller->lambda_min());
    _plot->xAxis->setRange(lambdaMin, lambdaMin + lambdaLength);
    _plot->yAxis->setRange(0.0, 2.0); // location 0, length 2
    _plot->yAxis2->setRange(0.0, 100.0);

    drawAxisSetBorder(*_plot->xAxis2);

    // The axes lie on the frame's edges, which is where they cross: the x axis at
    // S = 0, the y axis at the first wavelength. The illuminants' power, relative
    // to theirs at 560 nm, on the left; the documents' reflectance on the right.
    styleAxis(*_plot->xAxis, tr("Wavelength (nm)"), 25.0, QSharedPointer<WavelengthTicker>::create(100.0, 9));
    styleAxis(*_plot->yAxis, tr("Relative power S(\u03BB)"), 30.0, QSharedPointer<IntervalTicker>::create(1.0, 4));
    styleAxis(*_plot->yAxis2, tr("Reflectance (%)"), 30.0, QSharedPointer<IntervalTicker>::create(20.0, 3),
              QStringLiteral("100"));
    // Only the left axis's lines: two grids of their own steps would cross.
    _plot->yAxis2->grid()->setVisible(false);
    _plot->yAxis2->grid()->setSubGridVisible(false);

    for (const ChartPlot& chartPlot : kChartPlots) {
        QCPGraph* graph = _plot->addGraph();
        graph->setName(QString::fromLatin1(chartPlot.identifier));
        graph->setPen(QPen(chartPlot.color, 1.0));
        fillPlot(*graph);
    }
    for (const MeasuredPlot& measured : kMeasuredPlots) {
        QCPGraph* graph = _plot->addGraph(_plot->xAxis, _plot->yAxis2);
        graph->setName(measured.identifier);
        graph->setPen(QPen(measured.color, 2.0));
    }
    _plot->legend->setVisible(true);
    _plot->legend->setFont(textFont());
    _plot->legend->setBrush(QColor(255, 255, 255, 220));
    _plot->legend->setBorderPen(majorLine());
    _plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    if (_illuminantsToggle->isChecked())
        showIlluminants(true);
    showMeasuredSpectra();
}

void SpectralChart::showMeasuredSpectra()
{
    if (!_controller)
        return;
    for (int i = _plot->legend->itemCount() - 1; i >= 0; --i)
        if (dynamic_cast<LegendNote*>(_plot->legend->item(i)))
            _plot->legend->removeItem(i);
    // Taken out and put back in their order, whichever changed.
    for (const MeasuredPlot& measured : kMeasuredPlots)
        if (QCPGraph* graph = graphNamed(measured.identifier))
            graph->removeFromLegend();
    for (const MeasuredPlot& measured : kMeasuredPlots) {
        QCPGraph* graph = graphNamed(measured.identifier);
        if (!graph)
            continue;
        fillPlot(*graph);
        if (!graph->data()->isEmpty())
            graph->addToLegend();
        else if (_controller->showsDocument((*_controller.*measured.swatch)()))
            _plot->legend->addItem(new LegendNote(_plot->legend, tr("%1: no spectrum in the document").arg(measured.identifier)));
    }
    fillDifference();
    _plot->replot();
}

void SpectralChart::showDifference(bool shown)
{
    if (shown == (_differenceFrame != nullptr))
        return;
    if (!shown) {
        _plot->removeGraph(_difference);
        _difference = nullptr;
        _plot->plotLayout()->remove(_differenceFrame); // its axes with it
        _differenceFrame = nullptr;
        _plot->plotLayout()->simplify();
        _plot->replot();
        return;
    }
    _differenceFrame = new QCPAxisRect(_plot);
    _plot->plotLayout()->addElement(1, 0, _differenceFrame);
    _plot->plotLayout()->setRowStretchFactor(0, 2);
    _plot->plotLayout()->setRowStretchFactor(1, 1);
    _differenceFrame->setBackground(Qt::NoBrush);
    _differenceFrame->setAutoMargins(QCP::msNone);
    _differenceFrame->setMargins(kFrameMargins);
    QCPAxis& wavelength = *_differenceFrame->axis(QCPAxis::atBottom);
    QCPAxis& difference = *_differenceFrame->axis(QCPAxis::atLeft);
    wavelength.setRange(_plot->xAxis->range());
    connect(_plot->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), &wavelength,
            qOverload<const QCPRange&>(&QCPAxis::setRange));
    styleAxis(wavelength, tr("Wavelength (nm)"), 25.0, QSharedPointer<WavelengthTicker>::create(100.0, 9));
    styleAxis(difference, tr("Sample \u2212 reference (%)"), 30.0, QSharedPointer<QCPAxisTicker>::create(),
              QStringLiteral("-10"));
    difference.grid()->setZeroLinePen(majorLine());
    for (const QCPAxis::AxisType side : {QCPAxis::atTop, QCPAxis::atRight})
        drawAxisSetBorder(*_differenceFrame->addAxis(side));
    _difference = _plot->addGraph(&wavelength, &difference);
    _difference->setName(kDifferencePlot);
    _difference->setPen(QPen(QColor(120, 60, 160), 2.0));
    _difference->removeFromLegend();
    fillDifference();
    _plot->replot();
}

// Where both curves have a value, which is wherever their wavelengths meet.
void SpectralChart::fillDifference()
{
    const QCPGraph* reference = graphNamed(AppDelegate::kReferencePlot);
    const QCPGraph* sample = graphNamed(AppDelegate::kSamplePlot);
    const bool both = reference && sample && !reference->data()->isEmpty() && !sample->data()->isEmpty();
    _differenceToggle->setEnabled(both || _differenceFrame);
    if (!_difference)
        return;
    QVector<double> wavelengths, differences;
    if (both) {
        for (auto record = sample->data()->constBegin(); record != sample->data()->constEnd(); ++record) {
            const auto match = reference->data()->findBegin(record->key, false);
            if (match != reference->data()->constEnd() && match->key == record->key) {
                wavelengths << record->key;
                differences << record->value - match->value;
            }
        }
    }
    _difference->setData(wavelengths, differences);
    double largest = 1.0; // a flat curve still shows a scale
    for (const double difference : differences)
        largest = std::max(largest, std::ceil(std::fabs(difference)));
    _difference->valueAxis()->setRange(-largest, largest);
}

QString SpectralChart::illuminantPlotName(const QString& illuminant) { return tr("Illuminant %1").arg(illuminant); }

void SpectralChart::showIlluminants(bool shown)
{
    if (shown)
        fillIlluminants();
    else {
        for (QCPGraph* graph : std::as_const(_illuminants))
            _plot->removeGraph(graph);
        _illuminants.clear();
    }
    _plot->yAxis2->setLabel(shown ? tr("Reflectance (%) · relative power (largest = 100)") : tr("Reflectance (%)"));
    _plot->replot();
}

// One curve an illuminant, whatever observers it is chosen with.
void SpectralChart::fillIlluminants()
{
    for (QCPGraph* graph : std::as_const(_illuminants))
        _plot->removeGraph(graph);
    _illuminants.clear();
    if (!_controller)
        return;
    // Apart from the five spectra's colours and the measured curves' orange and teal.
    static const QColor kColors[] = {QColor(120, 60, 160), QColor(110, 110, 110), QColor(150, 110, 0)};
    QList<Illuminant> drawn;
    for (const IlluminantObserver& light : _controller->chosenLights()) {
        if (drawn.contains(light.illuminant))
            continue;
        QVector<double> wavelengths, values;
        for (const spectral_nm_e& sample : relative_power_of_illuminant(light.illuminant)) {
            wavelengths << double(sample.wavelength);
            values << sample.value;
        }
        QCPGraph* graph = _plot->addGraph(_plot->xAxis, _plot->yAxis2);
        graph->setName(illuminantPlotName(textOfIlluminant(light.illuminant)));
        graph->setPen(QPen(kColors[drawn.size() % std::size(kColors)], 1.5, Qt::DashLine));
        graph->setData(wavelengths, values);
        drawn << light.illuminant;
        _illuminants << graph;
    }
    _plot->replot();
}

QCPGraph* SpectralChart::graphNamed(const QString& identifier) const
{
    for (int i = 0; i < _plot->graphCount(); ++i)
        if (_plot->graph(i)->name() == identifier)
            return _plot->graph(i);
    return nullptr;
}

QStringList SpectralChart::legendTexts() const
{
    QStringList texts;
    for (int i = 0; i < _plot->legend->itemCount(); ++i) {
        QCPAbstractLegendItem* item = _plot->legend->item(i);
        if (auto* note = dynamic_cast<LegendNote*>(item))
            texts << note->text();
        else if (auto* plotted = dynamic_cast<QCPPlottableLegendItem*>(item))
            texts << plotted->plottable()->name();
    }
    return texts;
}

void SpectralChart::fillPlot(QCPGraph& graph) const
{
    QVector<double> wavelengths, values;
    const QString identifier = graph.name();
    const double scale = isReflectancePlot(identifier) ? kPercent : 1.0;
    const uint32_t count = _controller ? _controller->recordCountForPlot(identifier) : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const QVariant x = _controller->valueForPlot(identifier, kFieldX, i);
        const QVariant y = _controller->valueForPlot(identifier, kFieldY, i);
        if (x.isValid() && y.isValid()) {
            wavelengths << x.toDouble();
            values << y.toDouble() * scale;
        }
    }
    graph.setData(wavelengths, values);
}
