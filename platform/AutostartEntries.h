// The session's login items: XDG autostart desktop entries. The user's folder
// ($XDG_CONFIG_HOME/autostart) overrides an entry of the same file name in the
// system's folders ($XDG_CONFIG_DIRS/autostart); an entry with Hidden=true
// is turned off, together with the entries it overrides.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace AutostartEntries {

QString userFolder();
QStringList systemFolders();

struct Entry {
    QString path;
    // The Exec line's program, found on PATH when given by name; empty when
    // the entry runs nothing.
    QString program;
};

// The entries that start with the session, the user's first, each file name
// once.
std::vector<Entry> activeEntries();

// Adds a user entry that starts the program; false when it cannot be written.
bool addEntry(const QString& program);
// A user entry with no system entry behind it is removed; otherwise a user
// entry of the same name with Hidden=true turns it off, so that a system
// folder's file is never touched.
bool turnOff(const Entry& entry);

// The program of an Exec value as written in the file: the first argument,
// the value's escapes and then the argument's quoting undone.
QString execProgram(const QString& value);
// An Exec value running exactly that program with no arguments.
QString execValue(const QString& program);

} // namespace AutostartEntries
