// The chart window: the controller's illuminant spectra, their power relative
// to 560 nm over wavelength, and the reflectance in per cent of what the
// swatches show on an axis of its own; below them, when asked for, the
// sample's difference from the reference. Drawn by QCustomPlot from the
// controller's data-source answers.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class AppDelegate;
class QCheckBox;
class QCPAxisRect;
class QCPGraph;
class QCustomPlot;

// A tick label of the wavelength axis: a whole number without grouping, a
// negative one without its sign.
QString wavelengthLabel(double wavelength);
// The measured curves, drawn in per cent against the right axis.
bool isReflectancePlot(const QString& identifier);

class SpectralChart : public QWidget {
    Q_OBJECT
public:
    // Becomes the controller's chart window, its plot the chart view; creates the
    // controller's spectra and sets the chart up from them. The controller
    // answers the chart's queries for as long as the chart lives.
    explicit SpectralChart(AppDelegate& controller, QWidget* parent = nullptr);
    ~SpectralChart() override;

    QCustomPlot* plot() const { return _plot; }

    // Builds the axes, their styles, the five plots of the illuminants and those
    // of the measured reflectance, and fills the plots.
    void setupChart();
    // Fills the measured plots with what the swatches show now; the legend tells
    // of a document without spectra.
    void showMeasuredSpectra();
    QCPGraph* graphNamed(const QString& identifier) const;
    // The legend's lines, top to bottom.
    QStringList legendTexts() const;
    // Fills a plot with the records the controller answers for its identifier
    // (the graph's name), a reflectance in per cent; a record without an x or
    // y value is left out.
    void fillPlot(QCPGraph& graph) const;

    // The difference, sample minus reference in per cent, in a plot area below
    // on a wavelength axis that follows the chart's; toggled by the check box,
    // which is enabled while both curves are there.
    void showDifference(bool shown);
    QCheckBox* differenceToggle() const { return _differenceToggle; }
    // None while hidden.
    QCPGraph* difference() const { return _difference; }
    QCPAxisRect* differenceFrame() const { return _differenceFrame; }
    static inline const QString kDifferencePlot = QStringLiteral("Sample \u2212 Reference");

    // Each chosen illuminant's relative spectral power, 100 at its largest, on
    // the right axis beside the reflectance; toggled by the check box.
    void showIlluminants(bool shown);
    QCheckBox* illuminantsToggle() const { return _illuminantsToggle; }
    // The graph of an illuminant shown so, "Illuminant A" say; its name.
    static QString illuminantPlotName(const QString& illuminant);

private:
    void fillDifference();

    QPointer<AppDelegate> _controller;
    QCustomPlot* _plot;
    QCheckBox* _differenceToggle;
    QCheckBox* _illuminantsToggle;
    // Kept apart from the rest, so that they can be taken away again.
    QList<QCPGraph*> _illuminants;
    void fillIlluminants();
    QCPAxisRect* _differenceFrame = nullptr;
    QCPGraph* _difference = nullptr;
};
