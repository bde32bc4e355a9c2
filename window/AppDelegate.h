// The application's controller: holds the reference and the sample colour,
// takes them from CxF documents dropped on the swatches, and shows their
// difference under the preferred formula in five result fields. It keeps each swatch's document,
// so that the swatch can show the average or any one of its patches.
#pragma once

#include "comparison/BatchComparison.h"
#include "comparison/ComparisonReport.h"
#include "documents/CxfImport.h"
#include "comparison/DifferenceFormula.h"
#include "comparison/PreferenceDefaults.h"
#include "comparison/TableWriters.h"
#include "window/SamplePatchComparison.h"
#include "color/ColorBasics.h"
#include "platform/KeyValueObserving.h"
#include "standards/Standard.h"
#include "standards/Trial.h"
#include "views/SwatchDelegate.h"

#include <QObject>
#include <QThreadPool>
#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <map>
#include <cstdlib>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QWidget;
class UserDefaults;


class AppDelegate : public QObject, public CXFParser, public KeyValueObserver {
    Q_OBJECT
public:
    // The defaults in which the tolerance is read: the standard ones unless given.
    explicit AppDelegate(UserDefaults* userDefaults = nullptr, QObject* parent = nullptr);
    ~AppDelegate() override;

    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    // Before the window shows: the dark palette if the desktop asks for one, and
    // "Check for Updates…" at the top of the Help menu.
    void applicationWillFinishLaunching();
    // After it: the controller starts hearing of changes of its preferences.
    void applicationDidFinishLaunching();
    // A change of the formula recomputes the results; of a tolerance, re-shows
    // them against it; of the illuminant or the observer, re-reads the documents
    // the swatches show or are reading.
    void observeValueForKeyPath(const QString& keyPath, QObject* object, const QVariantMap& change,
                                void* context) override;

    void calcDeltaE();
    void updateUI();
    // A new document shows its average, whatever was chosen of the one before.
    void parseXML(const QByteArray& data, LabColorReceiver* sender) override;
    // A document that cannot be read beeps, logs why with its path, and is
    // told in an alert that names the swatch and the file.
    void parseDocumentAtPath(const QString& path, LabColorReceiver* sender) override;
    std::optional<QString> refusalOfDocumentAtPath(const QString& path) const override;
    void cancelLoading(LabColorReceiver* sender) override;
    // Whether a document is still being read for any swatch.
    bool loading() const { return !_loads.empty(); }
    PatchChoice patchChoice(const LabColorReceiver* sender) const override;
    // The documents the reference or the sample swatch last showed, the latest
    // first, kept in the preferences; none for any other swatch.
    QStringList recentDocuments(const LabColorReceiver* swatch) const;
    static constexpr qsizetype kRecentDocuments = 8;
    // An index out of range shows the average.
    void choosePatch(LabColorReceiver* sender, std::optional<qsizetype> patch) override;
    // The patch shown stays chosen where the condition has it.
    void chooseCondition(LabColorReceiver* sender, qsizetype condition) override;

    // Each sample patch against the reference, while the sample swatch shows a
    // document of several patches and the reference one of any, paired as
    // `compare --each` pairs them under the pairing chosen; against the one
    // reference colour, it is the colour the reference swatch shows. Under the
    // preferred formula and tolerance; none otherwise.
    const std::optional<SamplePatchComparison>& samplePatchComparison() const { return _samplePatches; }
    // Shows the pair of the sample patch (0-based) in the swatches and the
    // fields: the patch, and the reference patch it pairs with. The pairing stays.
    void showPairOfSamplePatch(qsizetype samplePatch);
    // The pairing asked for; none pairs by name whenever a name pairs. A patch
    // chosen in the reference swatch's menu asks for the one reference colour.
    std::optional<Pairing> pairing() const { return _pairing; }
    void setPairing(Pairing pairing);

    // The chart's five illuminant spectra on one grid, 300-830 nm in 5 nm steps;
    // calling it again frees the earlier arrays.
    void demoSpectrums();
    // The chart's data-source queries. Every illuminant's plot has the same number
    // of records; field 0 is a record's wavelength (32-bit integer), field 1 its
    // value for the plot of that identifier (32-bit float, 0.0 for an unknown
    // identifier or a missing spectrum), any other field none. The plots of the
    // measured reflectance, kReferencePlot and kSamplePlot, have a record for
    // each sample of their spectrum, none without one.
    uint32_t recordCountForPlot(const QString& plotIdentifier) const;
    QVariant valueForPlot(const QString& plotIdentifier, uint32_t field, uint32_t index) const;
    static inline const QString kReferencePlot = QStringLiteral("Reference");
    static inline const QString kSamplePlot = QStringLiteral("Sample");
    // The measured reflectance of what the reference or the sample swatch shows:
    // the patch shown, or the mean of its patches' spectra. None without a
    // document, for a document without spectra, and for any other swatch.
    const std::optional<MeasuredSpectrum>& measuredSpectrum(const LabColorReceiver* swatch) const;
    // Whether the swatch shows a document.
    bool showsDocument(const LabColorReceiver* swatch) const { return shownOn(swatch) != nullptr; }
    // The chart's wavelength range in nm, 0 before demoSpectrums.
    uint32_t lambda_min() const { return _lambda_min; }
    uint32_t lambda_max() const { return _lambda_max; }

    // Where the preferences are read and kept.
    UserDefaults& userDefaults() const { return *_userDefaults; }

    QWidget* window() const { return _window; }
    void setWindow(QWidget* window) { _window = window; }
    LabColorReceiver* dragView1() const { return _dragView1; }
    void setDragView1(LabColorReceiver* view) { _dragView1 = view; }
    LabColorReceiver* dragView2() const { return _dragView2; }
    void setDragView2(LabColorReceiver* view) { _dragView2 = view; }
    QLineEdit* delta_E_tf() const { return _delta_E_tf; }
    void setDelta_E_tf(QLineEdit* field) { _delta_E_tf = field; }
    QLineEdit* delta_L_tf() const { return _delta_L_tf; }
    void setDelta_L_tf(QLineEdit* field) { _delta_L_tf = field; }
    QLineEdit* delta_C_tf() const { return _delta_C_tf; }
    void setDelta_C_tf(QLineEdit* field) { _delta_C_tf = field; }
    // The formula's hue part, and the hue-angle difference in degrees.
    QLineEdit* delta_H_cmc_tf() const { return _delta_H_cmc_tf; }
    void setDelta_H_cmc_tf(QLineEdit* field) { _delta_H_cmc_tf = field; }
    QLineEdit* delta_H_tf() const { return _delta_H_tf; }
    void setDelta_H_tf(QLineEdit* field) { _delta_H_tf = field; }
    // The first field's label: the formula, and with the table shown what the
    // field compares, the averages or one row.
    QLabel* delta_E_label() const { return _delta_E_label; }
    void setDelta_E_label(QLabel* label);
    // A line per secondary illuminant under the fields: its ΔE, the
    // metamerism index and the result; hidden without secondaries.
    QLabel* secondariesLabel() const { return _secondariesLabel; }
    void setSecondariesLabel(QLabel* label) { _secondariesLabel = label; }
    // The shown pair under each secondary illuminant; no rows without secondaries or a pair.
    const SecondaryJudgement& shownUnderSecondaries() const { return _shownSecondaries; }
    // The preferred lights and the index's tolerance, with the preferred formula and its tolerance.
    SecondaryChoice secondaryChoice() const;
    // The primary, then the secondaries.
    QList<IlluminantObserver> chosenLights() const;
    QWidget* chartWindow() const { return _chartWindow; }
    void setChartWindow(QWidget* window) { _chartWindow = window; }
    QWidget* chartView() const { return _chartView; }
    void setChartView(QWidget* view) { _chartView = view; }

    // The report on what the swatches show, made at the time given: the
    // preferred formula and its tolerance, the patch table when the sample shows
    // the average of several, paired as the table is. None until both swatches
    // show a document. Written in the language given (the window's unless asked).
    std::optional<ComparisonReport> comparisonReport(const QDateTime& made, const QLocale& language = QLocale()) const;
    // Whether both swatches show a document, so that there is something to report.
    bool comparesTwoDocuments() const;
    // The details the last report was given, but its note: each report has its own.
    ReportDetails rememberedReportDetails() const;
    // Kept in the preferences; a failure to keep them is logged, not told.
    void rememberReportDetails(const ReportDetails& details);
    bool showsBothDocuments() const { return _document_1 && _document_2; }

    // The patch table's rows as the command line writes them: CSV as
    // `compare --each --csv`, CGATS as `--cgats`, made at the time given. The
    // rows by their place in the comparison, in the order given; empty without
    // the table.
    enum class TableFormat : uint8_t { Csv, Cgats };
    QString tableText(TableFormat format, const QList<qsizetype>& rows, const QDateTime& made) const;
    // The file the swatch's document came from; empty for pasted data, no
    // document or another swatch.
    QString documentPath(const LabColorReceiver* swatch) const;
    // Reads documents from now on under the white, as choosing it in the
    // preferences does: the documents shown are read again. Told in an alert
    // when the preferences cannot keep it.
    void readUnder(IlluminantObserver white);

    // A standard as the reference, for the window's session: its patches are the
    // reference swatch's document, captioned with its name, and its choices
    // (formula, tolerance, illuminants, metamerism tolerance, pairing,
    // condition) judge the comparison in place of the preferences, which stay
    // as they are. Another reference document ends it.
    void useStandard(const Standard& standard);
    const std::optional<Standard>& standardInUse() const { return _standard; }
    // What the fields and the table judge by: the standard's tolerance, else the preferred formula's.
    float tolerance() const;
    // The reference as a standard of the name and tolerance, with the choices
    // in force; none without a reference document.
    std::optional<Standard> referenceAsStandard(const QString& name, float tolerance) const;
    // The comparison shown as a trial of the standard in use: every sample
    // patch under the standard's choices, its secondary illuminants included.
    // None without a standard in use and a sample.
    std::optional<Trial> trialOfShownComparison(const QDateTime& measured) const;

    bool lab_1_defined() const { return _lab_1_defined; }
    bool lab_2_defined() const { return _lab_2_defined; }

    // Colour 1, the reference, and colour 2, the sample: CIELAB, D50, 2°.
    ColorTuple lab_1 = {0, 0, 0, 1.0};
    ColorTuple lab_2 = {0, 0, 0, 1.0};
    // The preferred formula's difference of colour 2 against colour 1, its parts, and the hue-angle
    // difference in degrees; meaningful once both colours are defined.
    float delta_E = 0;
    float delta_L = 0;
    float delta_C = 0;
    float delta_H = 0;
    float delta_H_deg = 0;

signals:
    // A swatch shows another document or patch.
    void shownChanged();
    void samplePatchComparisonChanged();
    // The preferred illuminants changed.
    void lightsChanged();
    // The sample swatch now shows the patch, none for the average.
    void samplePatchShown(std::optional<qsizetype> patch);
    // A standard became the reference, or its session ended.
    void standardInUseChanged();

private:
    using Spectrum = std::unique_ptr<spectral_nm_e[], decltype(&std::free)>;

    // A swatch's document and the patch it shows, none for the average; and
    // where it was read from, to read it again: its path, or the data given.
    struct Shown {
        CxfDocument document;
        std::optional<qsizetype> patch;
        QString path;
        QByteArray data;
        IlluminantObserver white; // what the document was read under
        QString condition;        // the one chosen; empty: the first that gives a colour
    };

    const spectral_nm_e* spectrumForPlot(const QString& plotIdentifier) const;
    const MeasuredSpectrum* measuredForPlot(const QString& plotIdentifier) const;
    // A reading on the worker thread; its result counts only while it is the
    // sender's newest.
    struct Load {
        std::uint64_t id;
        std::shared_ptr<std::atomic<bool>> cancelled;
        QString path;
        std::optional<qsizetype> patch; // kept when a shown document is read again
        IlluminantObserver white;
        QString condition;
    };
    void startLoad(LabColorReceiver* sender, const QString& path, std::optional<qsizetype> patch,
                   const QString& condition = {});
    void finishLoad(LabColorReceiver* sender, const Load& load, CxfReading reading);
    // How documents are read now: under the preferred illuminant and observer,
    // with the condition given.
    CxfReadingChoice readingChoice(const QString& condition, const LabColorReceiver* swatch) const;
    // Each swatch's document again under the current choice; one that then gives
    // no colour is told and the swatch keeps what it showed.
    void rereadDocuments();
    void showData(LabColorReceiver* sender, const QByteArray& data, std::optional<qsizetype> patch,
                  const QString& condition = {});

    // The sender's document, none for a swatch without one or a stranger.
    const Shown* shownOn(const LabColorReceiver* sender) const;
    // Colours the sender; the reference or the sample swatch also keeps the
    // colour and the document. Then recomputes.
    void show(LabColorReceiver* sender, Shown shown);
    // "Reference" or "Sample", as the window names the sender; empty for a stranger.
    QString swatchName(const LabColorReceiver* sender) const;
    // The preference that keeps the swatch's recent documents; empty for a stranger.
    QString recentDocumentsKey(const LabColorReceiver* swatch) const;
    void rememberDocument(const QString& path, const LabColorReceiver* swatch);
    // Compares each sample patch anew, after a change of a document, of the
    // formula, of the tolerance or of the pairing.
    void compareEachSamplePatch();
    // Shows the patch on the swatch, the table's pairing unchanged.
    void showPatch(LabColorReceiver* sender, std::optional<qsizetype> patch);
    void updateDeltaELabel();
    // The shown pair judged again under the secondaries, told under the fields,
    // and the fields shown with it: the verdict is a pass only under all.
    void judgeShownUnderSecondaries();
    // The preferences judge again, and the sample is read again under them.
    void endStandard();
    // A document of its own shown on the reference swatch ends the standard's
    // session; one that could not be read leaves it as it was.
    void endStandardFor(const LabColorReceiver* swatch);
    // A standard's illuminant is its own: a document that cannot be read
    // under it is not offered another.
    void withoutOfferUnderStandard(CxfRefusal& refusal, const LabColorReceiver* swatch) const;

    bool _lab_1_defined = false;
    bool _lab_2_defined = false;
    // Where lab_1 and lab_2 come from; none until a document gave a colour.
    std::optional<Shown> _document_1;
    std::optional<Shown> _document_2;
    // Their measured spectra, computed when first asked for: a mean of a
    // million patches is not made for a chart never opened.
    struct Measured {
        bool known = false;
        std::optional<MeasuredSpectrum> spectrum;
    };
    mutable Measured _measured_1;
    mutable Measured _measured_2;
    std::optional<SamplePatchComparison> _samplePatches;
    std::optional<Pairing> _pairing;
    std::optional<Standard> _standard; // the reference, while it is a standard
    uint32_t _num_bands = 0;
    uint32_t _lambda_min = 0;
    uint32_t _lambda_max = 0;
    Spectrum spectrum_1{nullptr, &std::free};
    Spectrum spectrum_2{nullptr, &std::free};
    Spectrum spectrum_3{nullptr, &std::free};
    Spectrum spectrum_4{nullptr, &std::free};
    Spectrum spectrum_5{nullptr, &std::free};
    UserDefaults* _userDefaults;
    // The preferred one, read again when its preference changes (a stored
    // text that reads as none is then warned of once).
    DifferenceFormula _formula;
    QWidget* _window = nullptr;
    LabColorReceiver* _dragView1 = nullptr;
    LabColorReceiver* _dragView2 = nullptr;
    QLabel* _delta_E_label = nullptr;
    QLabel* _secondariesLabel = nullptr;
    SecondaryJudgement _shownSecondaries;
    QLineEdit* _delta_E_tf = nullptr;
    QLineEdit* _delta_L_tf = nullptr;
    QLineEdit* _delta_C_tf = nullptr;
    QLineEdit* _delta_H_cmc_tf = nullptr;
    QLineEdit* _delta_H_tf = nullptr;
    QWidget* _chartWindow = nullptr;
    QWidget* _chartView = nullptr;
    bool _choosingWhite = false; // both preferences change before the documents are read again
    std::map<LabColorReceiver*, Load> _loads;
    std::uint64_t _lastLoad = 0;
    // Declared last, so that its readings stop before anything they report to goes.
    QThreadPool _readers;
};
