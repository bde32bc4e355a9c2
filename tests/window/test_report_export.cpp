// File › Export Report… in the window: offered once both swatches show a
// document, it asks for the job's details and where to save (seams stand in
// for both dialogs) and writes the report on what they show on a worker
// thread, with progress and Cancel.
#include "window/AppDelegate.h"
#include "window/MainWindow.h"
#include "window/ReportDetailsDialog.h"
#include "report/ReportPdf.h"
#include "tests/support/ReportTestSupport.h"
#include "tests/window/WindowTestSupport.h"
#include "platform/UserDefaults.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the events until the condition holds; the deadline only keeps a broken
// export from hanging the run.
bool waitUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(120000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sample of so many patches that its report takes hundreds of pages.
const QString& largeSample()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath("large sample.cxf");
        QList<ChartPatch> patches;
        for (int i = 0; i < 20000; ++i)
            patches.push_back({QStringLiteral("P%1").arg(i + 1), {40.0 + i % 30, -20.0 + i % 41, 10.0 - i % 23, 1.0}});
        return writeChart(file, "Large", patches) ? file : QString();
    }();
    return path;
}

class ReportExportTest : public testing::Test {
protected:
    ReportExportTest() : defaults(folder.filePath("labmatch.ini"))
    {
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}});
        answerThrough(window);
    }

    // The seams of the window's two dialogs answer as the test says.
    void answerThrough(MainWindow& exporting)
    {
        exporting.setReportPathChooser([this](const QString& suggested) {
            suggestions << suggested;
            return answer;
        });
        exporting.setReportDetailsAsker([this](ReportDetailsDialog& dialog) {
            offered.push_back(dialog.details());
            if (fill)
                fill(dialog);
            return detailsAccepted;
        });
    }

    QAction* exportItem()
    {
        QMenu* file = menuTitled(window, "File");
        return file ? actionReading(file->actions(), "Export Report…") : nullptr;
    }

    void open(const QStringList& paths)
    {
        window.openDocuments(paths);
        waitUntilLoaded(controller);
    }

    void exportReport(MainWindow& exporting)
    {
        exporting.exportReportAction()->trigger();
        EXPECT_TRUE(waitUntil([&exporting] { return !exporting.exportingReport(); }));
    }

    // Cancel, clicked once the dialog shows and the first rows are written.
    static void cancelOnceUnderWay(MainWindow& exporting)
    {
        auto* progress = exporting.findChild<QProgressDialog*>();
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(waitUntil([progress] { return progress->isVisible() && progress->value() > 0; }));
        auto* cancel = progress->findChild<QAbstractButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(readText(cancel->text()), "Cancel");
        cancel->click();
        EXPECT_FALSE(progress->isVisible());
    }

    QTemporaryDir folder, reports;
    UserDefaults defaults;
    AppDelegate controller{&defaults};
    RecordingFeedback feedback;
    MainWindow window{controller};
    QStringList suggestions;
    QString answer; // the save dialog's: empty is Cancel
    std::vector<ReportDetails> offered;
    std::function<void(ReportDetailsDialog&)> fill;
    bool detailsAccepted = true; // the details dialog's: false is Cancel
};

TEST_F(ReportExportTest, IsOfferedOnceBothSwatchesShowADocument)
{
    QAction* item = exportItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item, window.exportReportAction());
    EXPECT_FALSE(item->isEnabled());
    open({fixturePath("reference.cxf")});
    EXPECT_FALSE(item->isEnabled());
    open({fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    EXPECT_TRUE(item->isEnabled());
}

TEST_F(ReportExportTest, WritesTheReportOnWhatTheSwatchesShowWhereTheUserSaysSo)
{
    open({fixturePath("batch-a.cxf"), fixturePath("untitled-project.cxf")});
    answer = reports.filePath("for the customer.pdf");
    exportReport(window);

    // Suggested beside the sample, named for both documents.
    EXPECT_EQ(suggestions, QStringList(QDir(LABMATCH_FIXTURES).filePath("batch-a vs untitled-project.pdf")));
    EXPECT_TRUE(feedback.alerts.empty());
    EXPECT_EQ(pdfPageCount(answer), 1);
    const QString text = pdfText(answer).simplified();
    EXPECT_TRUE(text.contains("paired by name"));
    EXPECT_TRUE(text.contains("3 pass, 0 fail"));
    EXPECT_TRUE(text.contains(fixturePath("untitled-project.cxf")));
}

// The pairing chosen for the table is the report's, not the one unasked.
TEST_F(ReportExportTest, PairsTheRowsAsTheTableDoes)
{
    open({fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf")}); // the sample A3, A1, A2
    controller.setPairing(Pairing::Order);
    answer = reports.filePath("by order.pdf");
    exportReport(window);
    const QString text = pdfText(answer).simplified();
    EXPECT_TRUE(text.contains("paired by order")) << text.toStdString();
    EXPECT_FALSE(text.contains("paired by name"));
}

TEST_F(ReportExportTest, WritesNothingWhenCancelledAndTellsAFailureInAnAlert)
{
    open({fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    // Cancel in the save dialog, and in the details dialog, which comes first.
    exportReport(window);
    EXPECT_EQ(suggestions.size(), 1);
    detailsAccepted = false;
    exportReport(window);
    EXPECT_EQ(suggestions.size(), 1);
    EXPECT_TRUE(QDir(reports.path()).isEmpty());
    detailsAccepted = true;

    // Beneath a file, where no folder can be; and a folder itself.
    const QString file = reports.filePath("notes.txt");
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(reports.path()).mkdir("earlier.pdf"));
    for (const QString& target : {file + "/report.pdf", reports.filePath("earlier.pdf")}) {
        SCOPED_TRACE(target.toStdString());
        feedback.alerts.clear();
        answer = target;
        exportReport(window);
        ASSERT_EQ(feedback.alerts.size(), 1u);
        EXPECT_EQ(feedback.alerts[0].title, "The report “" + QFileInfo(target).fileName() + "” cannot be written.");
        EXPECT_TRUE(feedback.alerts[0].message.startsWith("cannot write the report to " + target));
        EXPECT_EQ(QDir(reports.path()).entryList(QDir::Files), QStringList("notes.txt"));
        EXPECT_TRUE(QFileInfo(reports.filePath("earlier.pdf")).isDir());
    }
}

// Title, job, customer and operator are offered again, from the preferences;
// the note belongs to one report.
TEST_F(ReportExportTest, RemembersTheJobsDetailsButTheNote)
{
    open({fixturePath("batch-a.cxf"), fixturePath("untitled-project.cxf")});
    answer = reports.filePath("job.pdf");
    fill = [](ReportDetailsDialog& dialog) {
        dialog.titleField()->setText("  Proof of run 7 ");
        dialog.jobField()->setText("J-1041");
        dialog.customerField()->setText("Müller & Söhne");
        dialog.operatorField()->setText("Ana");
        dialog.noteField()->setPlainText("Second shift.\nPaper from the new lot.\n");
    };
    exportReport(window);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].title, "");
    EXPECT_EQ(offered[0].note, "");
    EXPECT_TRUE(QFileInfo::exists(answer));

    const UserDefaults stored(defaults.filePath());
    EXPECT_EQ(stored.objectForKey("report_title").toString(), "Proof of run 7");
    EXPECT_EQ(stored.objectForKey("report_job").toString(), "J-1041");
    EXPECT_EQ(stored.objectForKey("report_customer").toString(), "Müller & Söhne");
    EXPECT_EQ(stored.objectForKey("report_operator").toString(), "Ana");
    EXPECT_FALSE(QString::fromUtf8(contentsOf(defaults.filePath())).contains("Second shift"));

    // Offered again in a new session's window, kept even when the export goes no further.
    fill = [](ReportDetailsDialog& dialog) { dialog.jobField()->setText("J-1042"); };
    answer.clear();
    {
        AppDelegate later{&defaults};
        MainWindow laterWindow{later};
        answerThrough(laterWindow);
        laterWindow.openDocuments({fixturePath("batch-a.cxf"), fixturePath("untitled-project.cxf")});
        waitUntilLoaded(later);
        exportReport(laterWindow);
    }
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1].title, "Proof of run 7");
    EXPECT_EQ(offered[1].job, "J-1041");
    EXPECT_EQ(offered[1].customer, "Müller & Söhne");
    EXPECT_EQ(offered[1].operatorName, "Ana");
    EXPECT_EQ(offered[1].note, "");
    EXPECT_EQ(defaults.objectForKey("report_job").toString(), "J-1042");
}

// The details as the dialog gives them are the report's. Whether the report
// draws them is the layout's choice: asked of the writer itself first.
TEST_F(ReportExportTest, TheJobsDetailsReachThePdf)
{
    open({fixturePath("batch-a.cxf"), fixturePath("untitled-project.cxf")});
    const ReportDetails details{"Proof of run 7", "J-1041", "Mueller and Sons", "Ana Lima", "Paper from the new lot."};
    answer = reports.filePath("job.pdf");
    fill = [&details](ReportDetailsDialog& dialog) {
        dialog.titleField()->setText(details.title);
        dialog.jobField()->setText(details.job);
        dialog.customerField()->setText(details.customer);
        dialog.operatorField()->setText(details.operatorName);
        dialog.noteField()->setPlainText(details.note);
    };
    exportReport(window);
    const QString text = pdfText(answer).simplified();
    for (const QString& shown : {details.title, details.job, details.customer, details.operatorName, details.note})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
}

// The rows are written on a worker thread: the window goes on handling its
// events, the progress dialog counts the rows, and the menu item waits.
TEST_F(ReportExportTest, TheWindowGoesOnWhileALargeReportIsWritten)
{
    ASSERT_FALSE(largeSample().isEmpty());
    open({fixturePath("reference.cxf"), largeSample()});
    answer = reports.filePath("large.pdf");
    auto* progress = window.findChild<QProgressDialog*>();
    ASSERT_NE(progress, nullptr);

    int ticksWhileWriting = 0;
    bool shown = false;
    QList<int> counts;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!window.exportingReport())
            return;
        ++ticksWhileWriting;
        shown = shown || progress->isVisible();
        if (counts.isEmpty() || counts.back() != progress->value())
            counts << progress->value();
    });
    ticker.start(5);
    window.exportReportAction()->trigger();
    EXPECT_TRUE(window.exportingReport());
    EXPECT_FALSE(window.exportReportAction()->isEnabled());
    EXPECT_TRUE(waitUntil([this] { return !window.exportingReport(); }));

    EXPECT_GT(ticksWhileWriting, 10);
    EXPECT_TRUE(shown);
    EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
    EXPECT_EQ(progress->maximum(), 20000);
    EXPECT_GT(counts.size(), 3);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(window.exportReportAction()->isEnabled());
    EXPECT_TRUE(feedback.alerts.empty());
    EXPECT_GT(pdfPageCount(answer), 200);
    EXPECT_TRUE(pdfText(answer, pdfPageCount(answer), pdfPageCount(answer)).contains("P20000"));
}

// Cancel leaves what was there: no file, or the earlier report byte for byte; and no alert.
TEST_F(ReportExportTest, CancelLeavesTheFileAsItWas)
{
    ASSERT_FALSE(largeSample().isEmpty());
    open({fixturePath("reference.cxf"), largeSample()});
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier report" : "a new file");
        QTemporaryDir target;
        answer = target.filePath("large.pdf");
        const QByteArray before = "%PDF-1.4 an earlier report\n";
        if (earlier) {
            QFile file(answer);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        }
        window.exportReportAction()->trigger();
        cancelOnceUnderWay(window);
        EXPECT_TRUE(waitUntil([this] { return !window.exportingReport(); }));
        EXPECT_EQ(QDir(target.path()).entryList(QDir::Files | QDir::Hidden),
                  earlier ? QStringList("large.pdf") : QStringList());
        if (earlier) {
            EXPECT_EQ(contentsOf(answer), before);
        }
        EXPECT_TRUE(feedback.alerts.empty());
        EXPECT_TRUE(window.exportReportAction()->isEnabled());
    }
}

// A window that goes while its report is written cancels it and waits for it.
TEST_F(ReportExportTest, AWindowClosedWhileWritingLeavesTheFileAsItWas)
{
    ASSERT_FALSE(largeSample().isEmpty());
    AppDelegate closing{&defaults};
    auto closingWindow = std::make_unique<MainWindow>(closing);
    answerThrough(*closingWindow);
    closingWindow->openDocuments({fixturePath("reference.cxf"), largeSample()});
    waitUntilLoaded(closing);
    answer = reports.filePath("large.pdf");
    closingWindow->exportReportAction()->trigger();
    auto* progress = closingWindow->findChild<QProgressDialog*>();
    ASSERT_TRUE(waitUntil([progress] { return progress->value() > 0; }));
    closingWindow.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QDir(reports.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(feedback.alerts.empty());
}

} // namespace
