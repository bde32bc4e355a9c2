// The application's bundle: the folder holding its Info.plist (installed
// beside the program's data) and its resources. The property list is read and
// written with libplist, in the form it is stored in, XML or binary.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace Bundle {

// The Info.plist in use: the one set for tests, else the installed one
// (share/labmatch beside the program's bin folder, then the XDG data folders).
QString infoPlistPath();
// An empty path returns to the installed one.
void setInfoPlistPath(const QString& path);
// The folder of the Info.plist, where its resources lie.
QString bundlePath();

// The property list's top-level dictionary: text, truth values, numbers,
// dates, data, lists and maps as QVariant. Empty when it cannot be read.
QVariantMap infoDictionary();
QVariant objectForInfoDictionaryKey(const QString& key);

// Whether the file may be written; replaceable, since permissions do not stop
// the superuser.
bool isWritable(const QString& path);
void setWritableTest(std::function<bool(const QString&)> test);

struct PlistChange {
    enum class Outcome { Changed, NotWritable, Unreadable, NotWritten };
    Outcome outcome;
    QString error; // the parser's or the writer's description
};
// Sets a truth value in the Info.plist and writes it atomically in the form it
// was read in, keeping every other entry.
PlistChange setInfoBoolean(const QString& key, bool value);

// Updates the database of the folder where the desktop entry is installed,
// where one is, as desktops read the entries from there.
void updateDesktopDatabase();

} // namespace Bundle
