#include "platform/AutostartEntries.h"

#include "platform/OutputFile.h"
#include "platform/XdgBaseDirectories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace {

const QString kEntryGroup = QStringLiteral("[Desktop Entry]");
const QString kOwnEntryName = QStringLiteral("labmatch");

struct EntryKeys {
    QString name;
    QString exec;
    bool hidden = false;
};

// The escapes of a desktop entry's string value.
QString unescapedValue(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case 's': text += u' '; break;
        case 'n': text += u'\n'; break;
        case 't': text += u'\t'; break;
        case 'r': text += u'\r'; break;
        default: text += value[i]; break;
        }
    }
    return text;
}

EntryKeys readEntry(const QString& path)
{
    QFile file(path);
    EntryKeys keys;
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    bool inEntryGroup = false;
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.startsWith(u'[')) {
            inEntryGroup = line == kEntryGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntryGroup || equals < 0)
            continue;
        const QString key = line.first(equals).trimmed();
        const QString value = line.sliced(equals + 1).trimmed();
        if (key == u"Name")
            keys.name = value;
        else if (key == u"Exec")
            keys.exec = value;
        else if (key == u"Hidden")
            keys.hidden = value == u"true";
    }
    return keys;
}

QStringList entryNames(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::Hidden, QDir::Name);
}

bool writeEntry(const QString& path, const QByteArray& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    auto opened = OutputFile::open(path);
    auto* file = std::get_if<std::unique_ptr<OutputFile>>(&opened);
    return file && (*file)->device().write(text) == text.size() && (*file)->commit() == std::nullopt;
}

bool isSystemEntryName(const QString& name)
{
    for (const QString& folder : AutostartEntries::systemFolders())
        if (QFileInfo::exists(folder + u'/' + name))
            return true;
    return false;
}

// Our own name, or the next one free of an entry that starts something.
QString freeUserEntryPath()
{
    const QString folder = AutostartEntries::userFolder();
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? kOwnEntryName : QStringLiteral("%1-%2").arg(kOwnEntryName).arg(n);
        const QString path = folder + u'/' + name + QStringLiteral(".desktop");
        if (!QFileInfo::exists(path) || readEntry(path).hidden)
            return path;
    }
}

} // namespace

namespace AutostartEntries {

QString userFolder()
{
    return XdgBaseDirectories::configHome() + QStringLiteral("/autostart");
}

QStringList systemFolders()
{
    // Qt's list begins with its own idea of the user's folder.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders.removeAll(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    for (QString& folder : folders)
        folder += QStringLiteral("/autostart");
    return folders;
}

std::vector<Entry> activeEntries()
{
    std::vector<Entry> entries;
    QSet<QString> seen;
    for (const QString& folder : QStringList{userFolder()} + systemFolders()) {
        for (const QString& name : entryNames(folder)) {
            if (seen.contains(name))
                continue;
            seen.insert(name);
            const QString path = folder + u'/' + name;
            const EntryKeys keys = readEntry(path);
            if (!keys.hidden)
                entries.push_back({path, execProgram(keys.exec)});
        }
    }
    return entries;
}

bool addEntry(const QString& program)
{
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Labmatch\nExec=%1\nTerminal=false\n")
                             .arg(execValue(program));
    return writeEntry(freeUserEntryPath(), text.toUtf8());
}

bool turnOff(const Entry& entry)
{
    const QFileInfo file(entry.path);
    if (file.absolutePath() == userFolder() && !isSystemEntryName(file.fileName()))
        return QFile::remove(entry.path);
    // A valid entry needs a name even to be hidden: the hidden one's, else
    // its file's.
    const QString name = readEntry(entry.path).name;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nHidden=true\n")
                             .arg(name.isEmpty() ? file.completeBaseName() : name);
    return writeEntry(userFolder() + u'/' + file.fileName(), text.toUtf8());
}

QString execProgram(const QString& value)
{
    const QString exec = unescapedValue(value);
    QString argument;
    bool quoted = false;
    qsizetype i = 0;
    for (; i < exec.size() && exec[i] == u' '; ++i) {
    }
    for (; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted && c == u'\\' && i + 1 < exec.size())
            argument += exec[++i];
        else if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u' ')
            break;
        else
            argument += c;
    }
    argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (argument.isEmpty() || argument.contains(u'/'))
        return argument;
    return QStandardPaths::findExecutable(argument);
}

QString execValue(const QString& program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', QStringLiteral("%%"));
    // The string value's own escapes come on top of the argument's quoting.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'\n', QStringLiteral("\\n"));
    quoted.replace(u'\t', QStringLiteral("\\t"));
    quoted.replace(u'\r', QStringLiteral("\\r"));
    return u'"' + quoted + u'"';
}

} // namespace AutostartEntries
