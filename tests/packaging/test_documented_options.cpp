// The manual page and the shell completions know every option the command
// line's parser knows, so that a new option cannot ship undocumented; the
// completions load in their shells and complete as a user types.
#include "cli/Arguments.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString contentsOf(const QString& relative)
{
    QFile file(QStringLiteral(LABMATCH_SOURCE "/") + relative);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList everyOption()
{
    QStringList options{"--help", "-h", "--version", "-o", "--"};
    for (const cli::CommandOptions* command :
         {&cli::kCompareOptions, &cli::kReportOptions, &cli::kListOptions, &cli::kStandardAddOptions,
          &cli::kStandardListOptions, &cli::kStandardRemoveOptions, &cli::kCheckOptions, &cli::kTrialsOptions,
          &cli::kWatchOptions})
        options << command->flags << command->valued;
    options.removeDuplicates();
    return options;
}

// How each file spells an option: roff escapes its hyphens, fish names it
// without them.
QString asRoff(const QString& option) { return QString(option).replace(QLatin1Char('-'), QLatin1String("\\-")); }
QString asFish(const QString& option)
{
    if (option == QLatin1String("--"))
        return {};
    return option.startsWith(QLatin1String("--")) ? "-l " + option.mid(2) : "-s " + option.mid(1);
}

TEST(DocumentedOptions, TheManualPageAndEveryCompletionNameEachOptionAndCommand)
{
    struct Document {
        const char* file;
        QString (*spelled)(const QString&);
    };
    const Document documents[] = {
        {"packaging/labmatch.1.in", asRoff},
        {"packaging/completions/labmatch.bash", [](const QString& o) { return o; }},
        {"packaging/completions/_labmatch", [](const QString& o) { return o; }},
        {"packaging/completions/labmatch.fish", asFish},
    };
    for (const Document& document : documents) {
        SCOPED_TRACE(document.file);
        const QString text = contentsOf(QString::fromLatin1(document.file));
        ASSERT_FALSE(text.isEmpty());
        for (const QString& option : everyOption()) {
            const QString spelled = document.spelled(option);
            if (!spelled.isEmpty()) {
                EXPECT_TRUE(text.contains(spelled)) << option.toStdString();
            }
        }
        for (const char* command : {"compare", "report", "list", "standard", "check", "trials", "watch", "defaults", "help"})
            EXPECT_TRUE(text.contains(QLatin1String(command))) << command;
    }
}

QString run(const QString& program, const QStringList& arguments, int* status = nullptr,
            const QString& folder = QStringLiteral(LABMATCH_SOURCE))
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(30000);
    if (status)
        *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput()) + QString::fromUtf8(process.readAllStandardError());
}

TEST(DocumentedOptions, TheCompletionsLoadInTheirShells)
{
    int status = -1;
    EXPECT_EQ(run("zsh", {"-n", "packaging/completions/_labmatch"}, &status), QString());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run("fish", {"--no-execute", "packaging/completions/labmatch.fish"}, &status), QString());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run("man", {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", "packaging/labmatch.1.in"}, &status)
                  .contains("warning"),
              false);
    EXPECT_EQ(status, 0);
}

// bash-completion's own loader, and the line as typed so far.
TEST(DocumentedOptions, BashCompletesCommandsOptionsAndTheirValues)
{
    const QString script = QStringLiteral(R"(
source /usr/share/bash-completion/bash_completion
source "$2"
COMP_LINE="$1"; COMP_POINT=${#COMP_LINE}
read -ra COMP_WORDS <<< "$COMP_LINE"
[[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_labmatch
printf '%s\n' "${COMPREPLY[@]}" | sort -u | tr '\n' ' '
)");
    struct Case { const char* line; const char* offered; };
    const Case cases[] = {
        {"labmatch comp", "compare "},
        {"labmatch compare --illuminant F1", "F1 F10 F11 F12 "},
        {"labmatch compare --observer ", "10 2 "},
        {"labmatch report --pai", "--pairing "},
        {"labmatch compare --pairing ", "name order reference "},
        {"labmatch list --j", "--json "},
        {"labmatch defaults ", "--help -h read write "},
        {"labmatch defaults read report_", "report_customer report_job report_operator report_title "},
        {"labmatch help re", "report "},
        {"labmatch standard ", "--help -h add list remove show "},
        {"labmatch standard remove --w", "--with-trials "},
        {"labmatch trials --s", "--since "},
        {"labmatch ch", "check "},
    };
    // In an empty folder: a document's name would be offered too.
    const QTemporaryDir empty;
    const QString completion = QStringLiteral(LABMATCH_SOURCE "/packaging/completions/labmatch.bash");
    for (const Case& c : cases)
        EXPECT_EQ(run("bash", {"-c", script, "bash", QString::fromLatin1(c.line), completion}, nullptr, empty.path()),
                  QString::fromLatin1(c.offered))
            << c.line;
}

} // namespace
