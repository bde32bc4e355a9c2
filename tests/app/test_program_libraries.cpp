// Which shared libraries the program loads, as the dynamic loader reports
// them (dlopen included): the command line none of the display's, the window
// through the same command without those of its parts used later.
#include "tests/support/Fixtures.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct LoaderReport {
    int status = -1;
    QSet<QString> libraries; // file names, e.g. libQt6Core.so.6
};

LoaderReport runLoggingLibraries(const QStringList& arguments, QProcessEnvironment environment)
{
    environment.insert("LD_DEBUG", "files");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LABMATCH_PROGRAM), arguments);
    if (!program.waitForFinished(30000))
        return {};
    LoaderReport run{program.exitCode(), {}};
    static const QRegularExpression loaded(QStringLiteral(R"(file=(?:\S*/)?(\S+) \[\d+\];  (?:needed|dynamically loaded))"));
    for (const auto& match : loaded.globalMatch(QString::fromLocal8Bit(program.readAllStandardError())))
        run.libraries.insert(match.captured(1));
    return run;
}

bool anyStartsWith(const QSet<QString>& libraries, const QString& prefix)
{
    return std::any_of(libraries.begin(), libraries.end(),
                       [&prefix](const QString& library) { return library.startsWith(prefix); });
}

const QStringList kDisplayLibraries = {"libQt6Gui", "libQt6Widgets", "libQt6Network", "libQt6DBus",
                                       "libQt6PrintSupport", "libQCustomPlot", "liblcms2"};

TEST(CommandLineProgram, LoadsNoLibraryOfTheDisplay)
{
    const QString batch = fixturePath("batch-a.cxf");
    const QString cgats = fixturePath("cgats-xyz-batch-a.txt");
    const QList<QStringList> commands = {{"compare", fixturePath("reference.cxf"), fixturePath("sample.cxf")},
                                         {"compare", "--each", batch, batch},
                                         {"list", batch},
                                         {"list", "--cgats", cgats},
                                         {"compare", "--each", "--cgats", batch, cgats},
                                         {"defaults", "read"},
                                         {"--version"}};
    for (const QStringList& arguments : commands) {
        const std::string command = arguments.join(' ').toStdString();
        const LoaderReport run = runLoggingLibraries(arguments, QProcessEnvironment::systemEnvironment());
        EXPECT_NE(run.status, -1) << command;
        // The loader's report was read at all.
        EXPECT_TRUE(anyStartsWith(run.libraries, "libQt6Core")) << command;
        for (const QString& library : kDisplayLibraries)
            EXPECT_FALSE(anyStartsWith(run.libraries, library)) << command << " loaded " << library.toStdString();
    }
}

// The report draws: Qt Gui and Little CMS, through a module of its own, but
// neither the window's Widgets nor what only the chart and the update check use.
TEST(ReportProgram, LoadsQtGuiAndLittleCMSButNotTheWindowsLibraries)
{
    const QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    const LoaderReport run = runLoggingLibraries(
        {"report", "-o", folder.filePath("report.pdf"), fixturePath("reference.cxf"), fixturePath("sample.cxf")},
        environment);
    EXPECT_EQ(run.status, 1); // the fixtures differ by more than the tolerance
    for (const char* library : {"libQt6Gui", "liblcms2", "labmatch-report.so"})
        EXPECT_TRUE(anyStartsWith(run.libraries, library)) << library;
    for (const char* library : {"libQt6Widgets", "libQt6Network", "libQt6PrintSupport", "libQCustomPlot",
                                   "labmatch-window.so"})
        EXPECT_FALSE(anyStartsWith(run.libraries, library)) << library;
}

TEST(WindowProgram, OpensFromTheCommandUsersType)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LABMATCH_QUIT_AFTER_FIRST_PAINT", "1");
    const LoaderReport run = runLoggingLibraries({fixturePath("reference.cxf"), fixturePath("sample.cxf")}, environment);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(anyStartsWith(run.libraries, "libQt6Widgets"));
    // The chart's and the update check's libraries wait for their first use.
    for (const char* library : {"libQt6Network", "libQt6PrintSupport", "libQCustomPlot"})
        EXPECT_FALSE(anyStartsWith(run.libraries, library)) << library;
}

} // namespace
