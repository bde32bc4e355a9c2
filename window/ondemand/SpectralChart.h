// The chart window: the controller's illuminant spectra, S(λ) over wavelength,
// drawn by QCustomPlot from the controller's data-source answers.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class AppDelegate;
class QCPGraph;
class QCustomPlot;

// A tick label of the wavelength axis: a whole number without grouping, a
// negative one without its sign.
QString wavelengthLabel(double wavelength);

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
    // (the graph's name); a record without an x or y value is left out.
    void fillPlot(QCPGraph& graph) const;

private:
    QPointer<AppDelegate> _controller;
    QCustomPlot* _plot;
};
