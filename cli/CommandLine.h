// labmatch on the command line: compare two CxF documents (or each patch of
// one) without a display, list a document's patches, and read or write the
// preferences.
#pragma once

#include "comparison/ComparisonReport.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

class UserDefaults;

// Runs the command named by the first argument (the program's name left out);
// the exit status is 0 for a match within tolerance (every patch's, for a
// batch), 1 for a mismatch, 2 for a document that cannot be used or a usage error.
int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err, UserDefaults& defaults);

// Without a command labmatch opens the window on the documents given, which
// takes no option but --help. Before it starts (and needs a display) what it
// could not open is told: a usage error, else every path that names nothing.
// The exit status then (0 after --help); none when the window may open.
std::optional<int> refusalBeforeTheWindow(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The command a mistyped word most likely meant, none when no command is near.
std::optional<QString> nearestCommand(const QString& word);

// How far a report is written, told as it goes: false stops it.
using ReportProgressShown = std::function<bool(qsizetype done, qsizetype total)>;
// Puts a report into the file at the path ("-": standard output); a message
// for standard error when it cannot.
using ReportWriter = std::function<std::optional<QString>(const ComparisonReport& report, const QString& path,
                                                          const ReportProgressShown& progress)>;

// Makes the report's language (--language) the one its words are written in,
// before the documents are read: what they say of themselves is in the report.
using ReportLanguage = std::function<void(const QLocale& locale)>;

// `labmatch report` (the arguments after the command's name): compares as
// compare does, and the writer puts the result into the --output (-o) file;
// its help goes to out. The exit status is compare's, 2 also for a report that
// cannot be written.
int runReport(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults,
              const ReportWriter& write, const ReportLanguage& speak = {});

// `labmatch watch` (the arguments after the command's name): each measurement
// completed in the folder checked against the standard, recorded as a trial,
// its report put by the writer into --report-dir, and announced as a JSON line
// on out; until SIGINT or SIGTERM, or with --once what the folder holds.
int runWatch(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults,
             const ReportWriter& write);
