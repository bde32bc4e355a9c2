// The commands of the command line, each given the arguments after its name.
#pragma once

#include <QStringList>
#include <QTextStream>

class UserDefaults;

namespace cli {

constexpr int kExitMatch = 0;
constexpr int kExitMismatch = 1;
constexpr int kExitUnusable = 2;

// `labmatch compare`: one colour against another, or --each patch.
int compare(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults);

// `labmatch list`: a document's patches.
int list(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults);

// `labmatch standard add|list|show|remove`: the standards kept in the database.
int standard(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults);

// `labmatch check NAME SAMPLE…`: each sample compared with the standard as
// compare --each compares, printed as it prints, and recorded as a trial.
int check(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults);

// `labmatch trials NAME`: a standard's trials, newest first.
int trials(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults);

// "read KEY" prints the value the program sees (stored, or the registered
// default); "write KEY VALUE" stores it, where a running window notices it.
int readOrWriteDefault(const QStringList& arguments, QTextStream& out, QTextStream& err, UserDefaults& defaults);

} // namespace cli
