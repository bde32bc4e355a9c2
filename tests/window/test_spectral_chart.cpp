// The spectral chart: the controller's answers to the chart's queries, the
// plots drawn from them, and the chart's axes.
#include "window/AppDelegate.h"
#include "window/ondemand/SpectralChart.h"
#include "tests/window/WindowTestSupport.h"
#include "color/Spectra.h"

#include <QCheckBox>
#include <QLayout>
#include <QPixmap>
#include <QTemporaryDir>

#include "platform/UserDefaults.h"

#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

const QStringList kPlotIdentifiers = {"BB", "D50", "D65", "D75", "CIE D65"};

constexpr uint32_t kFieldX = 0;
constexpr uint32_t kFieldY = 1;

class ChartQueries : public testing::Test {
protected:
    void SetUp() override { controller.demoSpectrums(); }
    AppDelegate controller;
};

TEST_F(ChartQueries, EveryPlotHas107RecordsFrom300To830nm)
{
    for (const QString& plot : kPlotIdentifiers) {
        SCOPED_TRACE(plot.toStdString());
        EXPECT_EQ(controller.recordCountForPlot(plot), 107u);
        EXPECT_EQ(controller.valueForPlot(plot, kFieldX, 0), QVariant(int32_t{300}));
        EXPECT_EQ(controller.valueForPlot(plot, kFieldX, 106), QVariant(int32_t{830}));
        EXPECT_EQ(controller.valueForPlot(plot, kFieldX, 52), QVariant(int32_t{560}));
    }
    EXPECT_EQ(controller.lambda_min(), 300u);
    EXPECT_EQ(controller.lambda_max(), 830u);
}

TEST_F(ChartQueries, EveryCurveIsOneAt560nm)
{
    for (const QString& plot : kPlotIdentifiers) {
        SCOPED_TRACE(plot.toStdString());
        const QVariant value = controller.valueForPlot(plot, kFieldY, 52);
        EXPECT_EQ(value.typeId(), QMetaType::Float);
        EXPECT_FLOAT_EQ(value.toFloat(), 1.0f);
    }
}

TEST_F(ChartQueries, TheTabulatedD65IsScaledToTheComputedCurves)
{
    ASSERT_EQ(gNumStandardIlluminantSpectrum_D65, 107);
    for (uint32_t i = 0; i < 107; ++i) {
        const spectral_nm_e& tabulated = gStandardIlluminantSpectrum_D65[i];
        EXPECT_EQ(controller.valueForPlot("CIE D65", kFieldY, i).toFloat(), static_cast<float>(tabulated.value / 100.0));
        EXPECT_EQ(controller.valueForPlot("CIE D65", kFieldX, i).toInt(), static_cast<int>(tabulated.wavelength));
    }
}

TEST_F(ChartQueries, AnUnknownPlotAnswersZeroForEveryRecord)
{
    EXPECT_EQ(controller.recordCountForPlot("D93"), 107u);
    for (uint32_t i = 0; i < 107; ++i) {
        const QVariant value = controller.valueForPlot("D93", kFieldY, i);
        EXPECT_EQ(value.typeId(), QMetaType::Float);
        EXPECT_EQ(value.toFloat(), 0.0f);
    }
    EXPECT_EQ(controller.valueForPlot("D93", kFieldX, 10), QVariant(int32_t{350})); // x whatever the plot
}

TEST_F(ChartQueries, FieldsBeyondXAndYAnswerNone)
{
    EXPECT_FALSE(controller.valueForPlot("BB", 2, 0).isValid());
    EXPECT_FALSE(controller.valueForPlot("CIE D65", 3, 52).isValid());
    EXPECT_FALSE(controller.valueForPlot("D93", 2, 52).isValid());
}

TEST(ChartQueriesWithoutData, NoRecordsAndNoWavelengthBeforeTheSpectraExist)
{
    AppDelegate controller;
    EXPECT_EQ(controller.recordCountForPlot("BB"), 0u);
    EXPECT_FALSE(controller.valueForPlot("BB", kFieldX, 0).isValid());
    EXPECT_EQ(controller.lambda_min(), 0u);
    EXPECT_EQ(controller.lambda_max(), 0u);
}

// LeakSanitizer reports the first arrays if the second call does not free them.
TEST_F(ChartQueries, CreatingTheSpectraAgainReplacesThemWithEqualOnes)
{
    std::vector<QVariant> before;
    for (const QString& plot : kPlotIdentifiers)
        before.push_back(controller.valueForPlot(plot, kFieldY, 20));
    controller.demoSpectrums();
    EXPECT_EQ(controller.recordCountForPlot("BB"), 107u);
    for (qsizetype p = 0; p < kPlotIdentifiers.size(); ++p)
        EXPECT_EQ(controller.valueForPlot(kPlotIdentifiers[p], kFieldY, 20), before[p]);
}

class SpectralChartWindow : public testing::Test {
protected:
    AppDelegate controller;
    SpectralChart chart{controller};
    QCustomPlot& plot = *chart.plot();
};

// The measured reflectance in per cent, the illuminants as they are.
void expectPlotShowsTheQueries(const AppDelegate& controller, const QCPGraph& graph)
{
    const QString identifier = graph.name();
    const double scale = isReflectancePlot(identifier) ? 100.0 : 1.0;
    const uint32_t count = controller.recordCountForPlot(identifier);
    ASSERT_EQ(graph.data()->size(), static_cast<int>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const QCPGraphData& record = *(graph.data()->constBegin() + i);
        EXPECT_EQ(record.key, controller.valueForPlot(identifier, kFieldX, i).toDouble());
        EXPECT_EQ(record.value, controller.valueForPlot(identifier, kFieldY, i).toDouble() * scale);
    }
}

TEST_F(SpectralChartWindow, BecomesTheControllersChartWindowAndView)
{
    EXPECT_EQ(controller.chartWindow(), &chart);
    EXPECT_EQ(controller.chartView(), &plot);
    EXPECT_EQ(chart.windowTitle(), "Illuminant Spectra");
}

TEST(SpectralChartLifetime, ClearsTheOutletsWhenClosedForGood)
{
    AppDelegate controller;
    {
        SpectralChart chart(controller);
    }
    EXPECT_EQ(controller.chartWindow(), nullptr);
    EXPECT_EQ(controller.chartView(), nullptr);
}

TEST_F(SpectralChartWindow, DrawsTheFivePlotsInOrderAndColour)
{
    const std::vector<QColor> colors = {Qt::black, QColor::fromRgbF(1, 0, 0, 1), QColor::fromRgbF(1, 0, 1, 1),
                                        QColor::fromRgbF(0, 0, 1, 1), Qt::green};
    ASSERT_EQ(plot.graphCount(), 7); // the two measured curves after them
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plot.graph(i)->name(), kPlotIdentifiers[i]);
        EXPECT_EQ(plot.graph(i)->pen().color(), colors[i]);
        EXPECT_EQ(plot.graph(i)->pen().widthF(), 1.0);
    }
}

TEST_F(SpectralChartWindow, EveryPlotHoldsWhatTheControllerAnswers)
{
    for (int i = 0; i < plot.graphCount(); ++i) {
        SCOPED_TRACE(i);
        expectPlotShowsTheQueries(controller, *plot.graph(i));
    }
    EXPECT_EQ(plot.graph(0)->data()->constBegin()->key, 300.0);
    EXPECT_EQ((plot.graph(4)->data()->constBegin() + 52)->value, 1.0);
}

TEST_F(SpectralChartWindow, APlotOfAnUnknownIdentifierLiesAtZero)
{
    QCPGraph* unknown = plot.addGraph();
    unknown->setName("D93");
    chart.fillPlot(*unknown);
    ASSERT_EQ(unknown->data()->size(), 107);
    for (auto record = unknown->data()->constBegin(); record != unknown->data()->constEnd(); ++record)
        EXPECT_EQ(record->value, 0.0);
    expectPlotShowsTheQueries(controller, *unknown);
}

TEST_F(SpectralChartWindow, AxesSpanTheGridAndCarryTheirTitles)
{
    EXPECT_EQ(plot.xAxis->range().lower, 300.0);
    EXPECT_EQ(plot.xAxis->range().upper, 830.0);
    EXPECT_EQ(plot.yAxis->range().lower, 0.0);
    EXPECT_EQ(plot.yAxis->range().upper, 2.0);
    EXPECT_EQ(plot.xAxis->label(), "Wavelength (nm)");
    EXPECT_EQ(plot.yAxis->label(), QString::fromUtf8("Relative power S(\xCE\xBB)"));
    EXPECT_EQ(plot.xAxis->labelFont().family(), "Geneva");
    EXPECT_EQ(plot.xAxis->labelFont().pointSizeF(), 10.0);
}

// The illuminants' power and the documents' reflectance are different
// quantities: each has an axis of its own, named with its unit.
TEST_F(SpectralChartWindow, ReflectanceInPerCentHasAnAxisOfItsOwn)
{
    EXPECT_TRUE(plot.yAxis2->visible());
    EXPECT_TRUE(plot.yAxis2->tickLabels());
    EXPECT_EQ(plot.yAxis2->label(), "Reflectance (%)");
    EXPECT_EQ(plot.yAxis2->range().lower, 0.0);
    EXPECT_EQ(plot.yAxis2->range().upper, 100.0);
    for (int i = 0; i < plot.graphCount(); ++i) {
        const QCPGraph& graph = *plot.graph(i);
        SCOPED_TRACE(graph.name().toStdString());
        EXPECT_EQ(graph.keyAxis(), plot.xAxis);
        EXPECT_EQ(graph.valueAxis(), isReflectancePlot(graph.name()) ? plot.yAxis2 : plot.yAxis);
    }
    EXPECT_FALSE(chart.differenceToggle()->isEnabled()); // nothing to subtract yet
    EXPECT_EQ(chart.difference(), nullptr);
}

TEST_F(SpectralChartWindow, TicksEveryHundredNanometresAndEveryUnit)
{
    const auto x = plot.xAxis->ticker().dynamicCast<QCPAxisTickerFixed>();
    const auto y = plot.yAxis->ticker().dynamicCast<QCPAxisTickerFixed>();
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->tickStep(), 100.0);
    EXPECT_EQ(y->tickStep(), 1.0);
    EXPECT_EQ(plot.xAxis->tickLengthIn() + plot.xAxis->tickLengthOut(), 16);
    EXPECT_EQ(plot.yAxis->subTickLengthIn() + plot.yAxis->subTickLengthOut(), 8);
}

TEST(ChartWavelengthLabels, WholeNumbersWithoutGroupingOrSign)
{
    EXPECT_EQ(wavelengthLabel(300), "300");
    EXPECT_EQ(wavelengthLabel(0), "0");
    EXPECT_EQ(wavelengthLabel(-100), "100");
    EXPECT_EQ(wavelengthLabel(1234), "1234");
    EXPECT_EQ(wavelengthLabel(299.6), "300");
}

// The chart's fills are clear: the white ground must show through them, in the
// margin as in the plot area, and not whatever the screen held before.
TEST_F(SpectralChartWindow, ShowsTheWhiteGroundThroughItsClearFills)
{
    chart.resize(640, 480);
    chart.layout()->activate();
    plot.replot();
    const QImage picture = chart.grab().toImage();
    const QPoint plotArea(plot.xAxis->coordToPixel(305), plot.yAxis->coordToPixel(1.95));
    for (const QPoint& point : {QPoint(2, 2), QPoint(600, 470), plotArea}) {
        SCOPED_TRACE(point.x());
        EXPECT_EQ(picture.pixelColor(point), QColor(Qt::white));
    }
    // A grab paints the ground beneath regardless; the screen does so only for
    // a widget that does not claim to be opaque.
    EXPECT_FALSE(plot.testAttribute(Qt::WA_OpaquePaintEvent));
}

} // namespace

// The measured reflectance of what the swatches show, beside the illuminants.
class MeasuredCurves : public testing::Test {
protected:
    void SetUp() override
    {
        controller.setDragView1(&reference);
        controller.setDragView2(&sample);
    }
    RecordingSwatch reference, sample;
    AppDelegate controller;
    SpectralChart chart{controller};
    QCustomPlot& plot = *chart.plot();
};

TEST_F(MeasuredCurves, ThePatchShownOrTheMeanOfTheDocumentsSpectra)
{
    const QString colorPort = fixtureText("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf");
    controller.parseXML(colorPort.toUtf8(), &reference);
    controller.parseXML(colorPort.toUtf8(), &sample);
    controller.choosePatch(&sample, 1);
    const CxfDocument document = std::get<CxfDocument>(readCXFDocument(colorPort.toUtf8()));
    const std::vector<std::pair<QString, std::optional<MeasuredSpectrum>>> expected = {
        {AppDelegate::kReferencePlot, spectrumOfDocument(document)},
        {AppDelegate::kSamplePlot, spectrumOfDocument(document, 1)},
    };
    for (const auto& [identifier, spectrum] : expected) {
        SCOPED_TRACE(identifier.toStdString());
        ASSERT_TRUE(spectrum);
        const QCPGraph* graph = chart.graphNamed(identifier);
        ASSERT_TRUE(graph);
        expectPlotShowsTheQueries(controller, *graph);
        ASSERT_EQ(graph->data()->size(), int(spectrum->values.size()));
        EXPECT_EQ(graph->data()->constBegin()->key, 380.0);
        EXPECT_EQ((graph->data()->constEnd() - 1)->key, 680.0);
        for (std::size_t i = 0; i < spectrum->values.size(); ++i)
            EXPECT_EQ((graph->data()->constBegin() + int(i))->value, double(spectrum->values[i]) * 100.0);
    }
    EXPECT_EQ(chart.legendTexts(), (QStringList{"BB", "D50", "D65", "D75", "CIE D65", "Reference", "Sample"}));
    // The illuminants' records are untouched by the measured ones.
    EXPECT_EQ(controller.recordCountForPlot("D65"), 107u);
}

TEST_F(MeasuredCurves, ADocumentWithoutSpectraIsToldInTheLegend)
{
    EXPECT_EQ(chart.legendTexts(), (QStringList{"BB", "D50", "D65", "D75", "CIE D65"}));
    controller.parseXML(fixtureBytes("reference.cxf"), &reference);
    EXPECT_EQ(controller.recordCountForPlot(AppDelegate::kReferencePlot), 0u);
    EXPECT_TRUE(chart.graphNamed(AppDelegate::kReferencePlot)->data()->isEmpty());
    EXPECT_EQ(chart.legendTexts(),
              (QStringList{"BB", "D50", "D65", "D75", "CIE D65", "Reference: no spectrum in the document"}));
    controller.parseXML(fixtureBytes("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf"), &reference);
    EXPECT_EQ(chart.legendTexts(), (QStringList{"BB", "D50", "D65", "D75", "CIE D65", "Reference"}));
}

TEST_F(MeasuredCurves, TheDifferenceIsTheSampleLessTheReferenceInPerCentBelowTheChart)
{
    const QByteArray colorPort = fixtureBytes("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf");
    controller.parseXML(colorPort, &reference);
    EXPECT_FALSE(chart.differenceToggle()->isEnabled());
    controller.parseXML(colorPort, &sample);
    controller.choosePatch(&sample, 1);
    ASSERT_TRUE(chart.differenceToggle()->isEnabled());

    chart.differenceToggle()->setChecked(true);
    const QCPGraph* difference = chart.difference();
    ASSERT_NE(difference, nullptr);
    ASSERT_NE(chart.differenceFrame(), nullptr);
    EXPECT_EQ(plot.plotLayout()->elementCount(), 2);
    const QCPGraph& referenceCurve = *chart.graphNamed(AppDelegate::kReferencePlot);
    const QCPGraph& sampleCurve = *chart.graphNamed(AppDelegate::kSamplePlot);
    ASSERT_EQ(difference->data()->size(), sampleCurve.data()->size());
    double largest = 0;
    for (int i = 0; i < difference->data()->size(); ++i) {
        const auto record = difference->data()->constBegin() + i;
        EXPECT_EQ(record->key, (sampleCurve.data()->constBegin() + i)->key);
        EXPECT_DOUBLE_EQ(record->value,
                         (sampleCurve.data()->constBegin() + i)->value - (referenceCurve.data()->constBegin() + i)->value);
        largest = std::max(largest, std::fabs(record->value));
    }
    EXPECT_GT(largest, 1.0) << "patch 2 against the average differs by more than a per cent somewhere";
    // Its own axis, wide enough for every point and centred on no difference.
    const QCPAxis& values = *difference->valueAxis();
    EXPECT_EQ(values.label(), QString::fromUtf8("Sample \u2212 reference (%)"));
    EXPECT_GE(values.range().upper, largest);
    EXPECT_EQ(values.range().lower, -values.range().upper);
    EXPECT_EQ(difference->keyAxis()->label(), "Wavelength (nm)");
    EXPECT_EQ(difference->keyAxis()->range(), plot.xAxis->range());
    plot.xAxis->setRange(400, 700);
    EXPECT_EQ(difference->keyAxis()->range(), QCPRange(400, 700));
    EXPECT_FALSE(chart.legendTexts().contains(SpectralChart::kDifferencePlot));

    // The same patch on both sides: no difference anywhere.
    controller.choosePatch(&reference, 1);
    for (auto record = chart.difference()->data()->constBegin(); record != chart.difference()->data()->constEnd(); ++record)
        EXPECT_EQ(record->value, 0.0);
    chart.grab(); // draws both plot areas

    chart.differenceToggle()->setChecked(false);
    EXPECT_EQ(chart.difference(), nullptr);
    EXPECT_EQ(chart.differenceFrame(), nullptr);
    EXPECT_EQ(plot.plotLayout()->elementCount(), 1);
    EXPECT_EQ(plot.graphCount(), 7);
    chart.grab();
}

// The check box draws each chosen illuminant once, whatever its observers, on
// the right axis at 100 for its largest power, and follows the preference.
TEST(SpectralChartIlluminants, EachChosenIlluminantIsDrawnAtOneHundredForItsLargest)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("labmatch.ini"));
    ASSERT_EQ(defaults.setObject("D65/10,A/10,F11/2,A/2", PrefKey_illuminants), std::nullopt);
    AppDelegate controller(&defaults);
    SpectralChart chart(controller);
    const auto curves = [&chart] {
        QStringList names;
        for (int i = 0; i < chart.plot()->graphCount(); ++i)
            if (chart.plot()->graph(i)->name().startsWith("Illuminant "))
                names << chart.plot()->graph(i)->name();
        return names;
    };
    EXPECT_TRUE(curves().isEmpty());
    chart.illuminantsToggle()->setChecked(true);
    ASSERT_EQ(curves(), QStringList({"Illuminant D65", "Illuminant A", "Illuminant F11"}));
    const auto at = [](const QCPGraph& graph, double nm) { return graph.data()->findBegin(nm, false)->value; };
    // A rises to the last wavelength, 830 nm; its published 100 at 560 nm and 241.675 at 780 keep their ratio.
    const QCPGraph& a = *chart.graphNamed(SpectralChart::illuminantPlotName("A"));
    EXPECT_EQ(a.valueAxis(), chart.plot()->yAxis2);
    EXPECT_DOUBLE_EQ(at(a, 830), 100.0);
    EXPECT_NEAR(at(a, 560) / at(a, 780), 100.0 / 241.675, 1e-5);
    const QCPGraph& f11 = *chart.graphNamed(SpectralChart::illuminantPlotName("F11"));
    double largest = 0;
    for (const FluorescentSample& row : gStandardIlluminantSpectra_F)
        largest = std::max(largest, row.F[10]);
    EXPECT_NEAR(at(f11, 560), 100.0 * gStandardIlluminantSpectra_F[(560 - 380) / 5].F[10] / largest, 1e-9);
    EXPECT_EQ(f11.data()->size(), 81); // 380-780 nm, as tabulated

    ASSERT_EQ(defaults.setObject("C/2,F2/10", PrefKey_illuminants), std::nullopt);
    controller.observeValueForKeyPath(PrefKey_illuminants, nullptr, {}, nullptr);
    EXPECT_EQ(curves(), QStringList({"Illuminant C", "Illuminant F2"}));
    chart.illuminantsToggle()->setChecked(false);
    EXPECT_TRUE(curves().isEmpty());
}
