// `labmatch watch`: a hot folder. Each measurement the instrument's software
// completes in the folder is checked against a standard as check does it,
// recorded as a trial, reported when asked, and announced as one JSON line.
#include "cli/Arguments.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/StandardsAccess.h"
#include "cli/Usage.h"
#include "comparison/ComparisonTexts.h"
#include "platform/CompletedFiles.h"
#include "platform/FileDigest.h"
#include "platform/NativePaths.h"
#include "platform/TerminationSignals.h"
#include "standards/StandardComparison.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>

namespace cli {

namespace {

// One file at a time: checked, recorded, reported, announced.
class HotFolder {
public:
    HotFolder(StandardsStore& store, Standard standard, QString reportFolder, QString operatorName,
              const ReportWriter& write, QTextStream& out, QTextStream& err)
        : store_(store),
          standard_(std::move(standard)),
          reference_{standard_.documentName, documentOfStandard(standard_)},
          reportFolder_(std::move(reportFolder)),
          operatorName_(std::move(operatorName)),
          write_(write),
          out_(out),
          err_(err)
    {
    }

    // The file's trial, unless one of this standard records the file as it is
    // now already (a folder watched again, a file completed while the folder
    // was first listed, a file saved again unchanged); the file's exit status:
    // 0 it passes, 1 it fails, 2 it cannot be checked.
    int checkUnlessRecorded(const QString& path)
    {
        const auto sha = sha256OfFile(path);
        if (sha.index() == 1)
            return told(std::get<1>(sha));
        const auto recorded = store_.hasTrialOf(standard_.name, absolutePath(path), std::get<0>(sha));
        if (const auto* message = std::get_if<QString>(&recorded))
            return told(*message);
        return std::get<bool>(recorded) ? kExitMatch : check(path, std::get<0>(sha));
    }

private:
    int told(const QString& message)
    {
        err_ << "labmatch: watch: " << message << '\n';
        err_.flush();
        return kExitUnusable;
    }

    int check(const QString& path, const QString& sha256)
    {
        // What the reader says of a file it cannot use names the file.
        const auto read = readDocuments({path}, comparisonChoicesOf(standard_.choices).reading, err_);
        err_.flush();
        if (!read)
            return kExitUnusable;
        CheckedSample checked = checkSample(standard_, reference_, read->front(), sha256, QDateTime::currentDateTimeUtc());
        checked.trial.operatorName = operatorName_;
        const auto ids = store_.recordTrials({checked.trial});
        if (const auto* message = std::get_if<QString>(&ids))
            return told(QStringLiteral("%1: %2").arg(displayedPath(path), *message));
        checked.trial.row.id = std::get<QList<qint64>>(ids).front();
        const std::optional<QString> report = reportOf(checked.trial, path);
        announce(checked, path, report);
        return checked.passes ? kExitMatch : kExitMismatch;
    }

    // The trial's report in the report folder, named after the sample; none
    // when none is asked for or it cannot be written (said so: the trial stays).
    std::optional<QString> reportOf(const Trial& trial, const QString& samplePath)
    {
        if (reportFolder_.isEmpty())
            return std::nullopt;
        const QString path =
            QDir(reportFolder_).filePath(QFileInfo(samplePath).completeBaseName() + QStringLiteral(".pdf"));
        ComparisonReport report = reportOfTrial(trial, standard_);
        report.details.operatorName = trial.operatorName;
        if (const std::optional<QString> failure = write_(report, path, {})) {
            told(*failure);
            return std::nullopt;
        }
        return path;
    }

    void announce(const CheckedSample& checked, const QString& path, const std::optional<QString>& report)
    {
        const TrialRow& row = checked.trial.row;
        QJsonObject line{{QStringLiteral("trial"), row.id},
                         {QStringLiteral("file"), displayedPath(path)},
                         {QStringLiteral("standard"), standard_.name},
                         {QStringLiteral("verdict"), checked.passes ? QStringLiteral("pass") : QStringLiteral("fail")},
                         {QStringLiteral("patches"), row.patches},
                         {QStringLiteral("passed"), row.passed},
                         {QStringLiteral("failed"), row.failed}};
        line.insert(QStringLiteral("report"), report ? QJsonValue(displayedPath(*report)) : QJsonValue());
        out_ << QJsonDocument(line).toJson(QJsonDocument::Compact) << '\n';
        out_.flush();
    }

    StandardsStore& store_;
    const Standard standard_;
    const Document reference_;
    const QString reportFolder_;
    const QString operatorName_;
    const ReportWriter& write_;
    QTextStream& out_;
    QTextStream& err_;
};

// The candidate files the folder holds now; none, said so, when it cannot be listed.
std::optional<QStringList> filesThere(const QString& folder, QTextStream& err)
{
    auto files = CompletedFiles::existingFiles(folder);
    if (const auto* message = std::get_if<QString>(&files)) {
        err << "labmatch: watch: " << displayedPath(folder) << ": " << *message << '\n';
        return std::nullopt;
    }
    return std::get<QStringList>(std::move(files));
}

// What is wrong with the folders given; empty when nothing.
QString misuseOf(const Arguments& options)
{
    if (options.files.size() != 1)
        return tr("expected one FOLDER, got %1").arg(options.files.size());
    if (!options.value("--standard"))
        return tr("expected --standard NAME, the standard the folder's measurements are checked against");
    const std::optional<QString> reports = options.value("--report-dir");
    if (!reports)
        return {};
    if (!QFileInfo(*reports).isDir())
        return tr("--report-dir %1 is no folder").arg(displayedPath(*reports));
    // Its reports would come back as measurements.
    if (QFileInfo(*reports).canonicalFilePath() == QFileInfo(options.files[0]).canonicalFilePath())
        return tr("--report-dir must be another folder than the one watched");
    return {};
}

// Until SIGINT or SIGTERM (after the file in hand) or the folder goes: every
// file completed in it checked. Files there at the start are checked unless
// recorded already.
int watchUntilStopped(const QString& folder, HotFolder& hotFolder, QTextStream& err)
{
    auto stopping = TerminationSignals::install();
    if (const auto* message = std::get_if<QString>(&stopping)) {
        err << "labmatch: watch: " << *message << '\n';
        return kExitUnusable;
    }
    // Watched before it is listed, so that nothing completed between is missed.
    auto watched = CompletedFiles::watch(folder);
    if (const auto* message = std::get_if<QString>(&watched)) {
        err << "labmatch: watch: " << displayedPath(folder) << ": " << *message << '\n';
        return kExitUnusable;
    }
    CompletedFiles& completed = *std::get<std::unique_ptr<CompletedFiles>>(watched);
    const TerminationSignals& terminating = *std::get<std::unique_ptr<TerminationSignals>>(stopping);
    QEventLoop loop;
    // Asked to stop, no file more is begun, though the loop has others queued.
    const auto check = [&hotFolder, &terminating, &loop](const QString& path) {
        if (terminating.pending())
            loop.exit(kExitMatch);
        else
            hotFolder.checkUnlessRecorded(path);
    };
    // False, said so, when the folder cannot be listed.
    const auto checkWhatIsThere = [&] {
        const std::optional<QStringList> files = filesThere(folder, err);
        if (!files)
            return false;
        const QDateTime settled = QDateTime::currentDateTime().addMSecs(-CompletedFiles::kDefaultSettleTime.count());
        for (const QString& path : *files) {
            // One written to a moment ago may still be written to: looked at
            // once the settle time is over, if no completion has come for it.
            if (QFileInfo(path).lastModified() > settled)
                QTimer::singleShot(CompletedFiles::kDefaultSettleTime, &loop, [check, path] { check(path); });
            else
                check(path);
        }
        return true;
    };
    QObject::connect(&completed, &CompletedFiles::completed, &loop, check);
    QObject::connect(&completed, &CompletedFiles::eventsLost, &loop, [&] {
        if (!checkWhatIsThere())
            loop.exit(kExitUnusable);
    });
    QObject::connect(&completed, &CompletedFiles::folderGone, &loop, [&] {
        err << "labmatch: watch: " << tr("%1 is gone; the watch ends").arg(displayedPath(folder)) << '\n';
        loop.exit(kExitUnusable);
    });
    QObject::connect(&terminating, &TerminationSignals::received, &loop, [&loop] { loop.exit(kExitMatch); });
    if (!checkWhatIsThere())
        return kExitUnusable;
    return loop.exec();
}

} // namespace

} // namespace cli

using namespace cli;

int runWatch(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults,
             const ReportWriter& write)
{
    const QString command = QStringLiteral("watch");
    const auto parsed = argumentsOrExit(command, arguments, kWatchOptions, out, err);
    if (const int* status = std::get_if<int>(&parsed))
        return *status;
    const Arguments& options = std::get<Arguments>(parsed);
    if (const QString misuse = misuseOf(options); !misuse.isEmpty()) {
        err << usageError(command, misuse);
        return kExitUnusable;
    }
    const auto database = databaseOf(options, defaults, err);
    if (!database)
        return kExitUnusable;
    StandardsStore store(*database);
    auto standard = currentStandard(store, *options.value("--standard"), err);
    if (!standard)
        return kExitUnusable;
    if (refusesTrials(*database, err))
        return kExitUnusable;
    const QString folder = options.files[0];
    HotFolder hotFolder(store, std::move(*standard), options.value("--report-dir").value_or(QString()),
                        options.value("--operator").value_or(QString()), write, out, err);
    if (!options.has("--once"))
        return watchUntilStopped(folder, hotFolder, err);
    const std::optional<QStringList> files = filesThere(folder, err);
    if (!files)
        return kExitUnusable;
    // The worst of the files': one that cannot be checked, then a fail.
    int status = kExitMatch;
    for (const QString& path : *files)
        status = std::max(status, hotFolder.checkUnlessRecorded(path));
    return status;
}
