// `labmatch report` and `labmatch watch`, as labmatch loads them: the command
// line's commands that write reports, with Qt Gui to draw the PDF, on the offscreen platform unless the user chose
// one, so that a report is made without a display.
#include "app/ApplicationDescription.h"
#include "cli/CommandLine.h"
#include "platform/PlatformStartup.h"
#include "app/ReportModule.h"
#include "report/ReportPdf.h"
#include "platform/NativePaths.h"
#include "platform/Translations.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QTextStream>

#include <csignal>
#include <optional>

extern "C" __attribute__((visibility("default"))) int labmatch_run_report(int* argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    holdPlatformMessages(QStringLiteral("cannot start the platform “%1” to draw the report on")
                             .arg(qEnvironmentVariable("QT_QPA_PLATFORM")));
    QGuiApplication application(*argc, argv);
    releasePlatformMessages();
    describeApplication();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const auto write = [](const ComparisonReport& report, const QString& path,
                          const ReportProgressShown& progress) -> std::optional<QString> {
        if (const auto failure = writeReportFile(report, path, progress))
            return failure->message;
        return std::nullopt;
    };
    // A reader of standard output that goes away is a report not written, said
    // so, rather than a silent end by SIGPIPE. Nothing else here writes there.
    std::signal(SIGPIPE, SIG_IGN);
    // argv's own bytes (after what Qt took): arguments() would lose a name's bytes that are not UTF-8.
    // The report's words in its language for this run; the command's own messages stay English.
    std::optional<Translations> translations;
    const auto speak = [&translations](const QLocale& locale) { translations.emplace(locale); };
    const QStringList arguments = argumentsFromNative(*argc, argv);
    if (arguments.value(1) == QLatin1String("watch"))
        return runWatch(arguments.mid(2), out, err, UserDefaults::standardUserDefaults(), write);
    return runReport(arguments.mid(2), out, err, UserDefaults::standardUserDefaults(), write, speak);
}
