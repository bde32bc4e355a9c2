// File › Export Report… in the window: offered once both swatches show a
// document, it asks where to save (a seam stands in for the save dialog) and
// writes the report on what they show.
#include "window/AppDelegate.h"
#include "window/MainWindow.h"
#include "tests/support/ReportTestSupport.h"
#include "tests/window/WindowTestSupport.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ReportExportTest : public testing::Test {
protected:
    ReportExportTest() : defaults(folder.filePath("labmatch.ini"))
    {
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}});
        window.setReportPathChooser([this](const QString& suggested) {
            suggestions << suggested;
            return answer;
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

    QTemporaryDir folder, reports;
    UserDefaults defaults;
    AppDelegate controller{&defaults};
    RecordingFeedback feedback;
    MainWindow window{controller};
    QStringList suggestions;
    QString answer; // the dialog's: empty is Cancel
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
    exportItem()->trigger();

    // Suggested beside the sample, named for both documents.
    EXPECT_EQ(suggestions, QStringList(QDir(LABMATCH_FIXTURES).filePath("batch-a vs untitled-project.pdf")));
    EXPECT_TRUE(feedback.alerts.empty());
    EXPECT_EQ(pdfPageCount(answer), 1);
    const QString text = pdfText(answer).simplified();
    EXPECT_TRUE(text.contains("paired by name"));
    EXPECT_TRUE(text.contains("3 pass, 0 fail"));
    EXPECT_TRUE(text.contains(fixturePath("untitled-project.cxf")));
}

TEST_F(ReportExportTest, WritesNothingWhenCancelledAndTellsAFailureInAnAlert)
{
    open({fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    exportItem()->trigger();
    EXPECT_EQ(suggestions.size(), 1);
    EXPECT_TRUE(QDir(reports.path()).isEmpty());

    // Beneath a file, where no folder can be.
    const QString file = reports.filePath("notes.txt");
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    answer = file + "/report.pdf";
    exportItem()->trigger();
    ASSERT_EQ(feedback.alerts.size(), 1u);
    EXPECT_EQ(feedback.alerts[0].title, "The report “report.pdf” cannot be written.");
    EXPECT_TRUE(feedback.alerts[0].message.startsWith("cannot write the report to " + answer));
    EXPECT_EQ(QDir(reports.path()).entryList(QDir::Files), QStringList("notes.txt"));
}

} // namespace
