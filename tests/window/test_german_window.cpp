// The window on a German desktop: the translation embedded in the program,
// Qt's own for the buttons it draws, and the locale's decimal commas in every
// number the window shows or reads, while what it hands to other programs as
// CSV stays the command line's.
#include "platform/Translations.h"
#include "tests/support/ReportTestSupport.h"
#include "platform/UserDefaults.h"
#include "tests/window/WindowTestSupport.h"
#include "views/BkgndColorView.h"
#include "window/AppDelegate.h"
#include "window/MainWindow.h"
#include "window/PatchTable.h"
#include "window/PreferencesDialog.h"
#include "window/ReportDetailsDialog.h"
#include "window/ondemand/SpectralChart.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

// German as the user's locale for as long as it lives.
class GermanLocale {
public:
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(before_); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

private:
    const QLocale before_ = QLocale();
};

class GermanWindowTest : public testing::Test {
protected:
    GermanWindowTest() : defaults(folder.filePath("labmatch.ini"))
    {
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(3.0f)}});
    }

    void open(const QString& reference, const QString& sample)
    {
        window.dragView1()->takeDocumentAtPath(reference);
        window.dragView2()->takeDocumentAtPath(sample);
        waitUntilLoaded(controller);
    }

    QString cell(int row, int column) const
    {
        const QAbstractItemModel& shown = window.patchTable()->filter();
        return shown.data(shown.index(row, column)).toString();
    }

    GermanLocale german; // before the window, which is made in it
    Translations translations{QLocale(QLocale::German, QLocale::Germany)};
    QTemporaryDir folder;
    UserDefaults defaults;
    AppDelegate controller{&defaults};
    RecordingFeedback feedback;
    MainWindow window{controller};
};

TEST_F(GermanWindowTest, TheMenusAlertsAndDialogsSpeakGerman)
{
    QStringList bar;
    for (QAction* menu : window.menuBar()->actions())
        bar << readText(menu->text());
    EXPECT_EQ(bar, (QStringList{"Datei", "Bearbeiten", "Ansicht", "Standards", "Hilfe"}));
    EXPECT_NE(actionReading(menuTitled(window, "Datei")->actions(), "Bericht exportieren…"), nullptr);
    EXPECT_NE(actionReading(menuTitled(window, "Standards")->actions(), "Prüfung aufzeichnen…"), nullptr);

    window.openDocuments({folder.filePath("gone.cxf")});
    waitUntilLoaded(controller);
    ASSERT_EQ(feedback.alerts.size(), 1u);
    EXPECT_EQ(feedback.alerts[0].title, "Das Dokument „gone.cxf“ kann nicht verwendet werden.");
    EXPECT_EQ(feedback.alerts[0].message, "Datei nicht vorhanden");
    EXPECT_EQ(feedback.alerts[0].subject, "Referenz: gone.cxf");

    PreferencesDialog preferences(defaults);
    EXPECT_EQ(preferences.windowTitle(), "Einstellungen");
    QStringList labels;
    for (const QLabel* label : preferences.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Farbabstandsformel:")) << labels.join(" | ").toStdString();
    EXPECT_TRUE(labels.contains("Lichtart:"));

    // Qt's own buttons, from Qt's translation.
    ReportDetailsDialog details({});
    const auto* buttons = details.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(readText(buttons->button(QDialogButtonBox::Cancel)->text()), "Abbrechen");
    EXPECT_EQ(details.windowTitle(), "Bericht exportieren");
}

// The fields, the captions, the table and its summary in decimal commas; the
// tolerance typed as a German types it; the report in the window's language.
TEST_F(GermanWindowTest, EveryNumberShownAndTypedHasADecimalComma)
{
    open(fixturePath("reference.cxf"), fixturePath("sample.cxf"));
    EXPECT_EQ(window.delta_E_tf()->text(), "3,5618");
    EXPECT_EQ(window.delta_C_tf()->text(), "-0,2029");
    EXPECT_EQ(window.delta_H_tf()->text(), "-4,4672");
    EXPECT_EQ(window.dragView1()->labLabel(), "D50 L*a*b*: 50,000; 20,000; 30,000");
    const auto report = controller.comparisonReport(QDateTime::currentDateTime());
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->locale.toString(2.5), "2,5"); // its figures as the window's

    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    ASSERT_NE(window.patchTable(), nullptr);
    EXPECT_EQ(cell(0, PatchTableModel::Reference), "54,000; 14,000; -6,000");
    EXPECT_EQ(cell(2, PatchTableModel::DeltaE), "2,7002");
    EXPECT_EQ(cell(2, PatchTableModel::Result), "i. O."); // within 3
    EXPECT_EQ(window.patchTable()->summary()->text(),
              "3 i. O., 0 n. i. O. · nach Namen gepaart · ΔE CMC(2:1) Mittel 0,97, 95. Perzentil 2,70, größter 2,70");

    // A German spreadsheet pastes the rows' text; text/csv is the command line's.
    window.patchTable()->view()->selectAll();
    const std::unique_ptr<QMimeData> copied = window.patchTable()->mimeDataOfSelectedRows();
    ASSERT_NE(copied, nullptr);
    const QStringList lines = copied->text().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1].split('\t').mid(0, 9),
              QStringList({"1", "A3", "54,000", "14,000", "-6,000", "54,300", "14,200", "-6,100", "0,2036"}));
    EXPECT_TRUE(QString::fromUtf8(copied->data("text/csv")).contains("\r\n1,A3,0.2035815190044313,"))
        << copied->data("text/csv").toStdString();
    EXPECT_TRUE(QString::fromUtf8(copied->data("text/csv")).contains(",pass\r\n")) << copied->data("text/csv").toStdString();

    PreferencesDialog preferences(defaults);
    EXPECT_EQ(preferences.toleranceField()->text(), "3,00");
    preferences.toleranceField()->selectAll();
    QTest::keyClicks(preferences.toleranceField(), "2,5");
    QTest::keyClick(preferences.toleranceField(), Qt::Key_Return);
    EXPECT_EQ(defaults.floatForKey(PrefKey_delta_E_CMC_tolerance), 2.5f);
    EXPECT_TRUE(feedback.alerts.empty());
}

// The export dialog offers the window's language first; a report asked for in
// English is English with full stops while the window goes on in German.
TEST_F(GermanWindowTest, TheReportIsWrittenInTheLanguageTheExportDialogChooses)
{
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    QTemporaryDir reports;
    const QString path = reports.filePath("report.pdf");
    window.setReportPathChooser([&path](const QString&) { return path; });
    QString offered;
    QString chosen;
    window.setReportDetailsAsker([&](ReportDetailsDialog& dialog) {
        offered = dialog.languageField()->currentText();
        dialog.languageField()->setCurrentIndex(dialog.languageField()->findText(chosen));
        return true;
    });
    const auto exported = [&](const QString& language) {
        chosen = language;
        window.exportReportAction()->trigger();
        const QDeadlineTimer deadline(60000);
        while (window.exportingReport() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return pdfText(path).simplified();
    };

    const QString english = exported("English");
    EXPECT_EQ(offered, "Deutsch");
    EXPECT_TRUE(english.contains("Color Comparison Report")) << english.toStdString();
    EXPECT_TRUE(english.contains("All patches"));
    EXPECT_TRUE(english.contains("2.70")) << english.toStdString();
    EXPECT_FALSE(english.contains("Alle Felder"));
    EXPECT_EQ(readText(window.menuBar()->actions().first()->text()), "Datei");

    const QString german = exported("Deutsch");
    EXPECT_TRUE(german.contains("Farbvergleichsbericht")) << german.toStdString();
    EXPECT_TRUE(german.contains("Alle Felder"));
    EXPECT_TRUE(german.contains("2,70"));
}

// The chart's axes, as QCustomPlot draws their figures.
TEST_F(GermanWindowTest, TheChartsAxesHaveDecimalCommas)
{
    SpectralChart chart(controller);
    QCustomPlot& plot = *chart.plot();
    const auto ticker = plot.yAxis->ticker().dynamicCast<QCPAxisTickerFixed>();
    ASSERT_TRUE(ticker);
    ticker->setTickStep(0.5);
    plot.replot();
    EXPECT_TRUE(plot.yAxis->tickVectorLabels().contains("1,5"))
        << QStringList(plot.yAxis->tickVectorLabels().toList()).join(' ').toStdString();
    EXPECT_TRUE(plot.xAxis->tickVectorLabels().contains("500"));
}

} // namespace
