#include "Common/gui/ApplicationExtras.h"

#include "Common/LaunchAtLoginController.h"
#include "platform/Bundle.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

int gIsForegroundApplication = -1;

namespace {

constexpr int kProcessNotFound = -600;

// A string read as a boolean the way property lists are: after leading white
// space, a sign and leading zeros, true when it begins with Y, T (either
// case) or a digit 1 to 9; so "NO", "false", "0" and "" are false, unlike
// QVariant's reading.
bool stringIsTrue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i == text.size())
        return false;
    const char16_t first = text[i].unicode();
    return first == u'Y' || first == u'y' || first == u'T' || first == u't' || (first >= u'1' && first <= u'9');
}

bool infoBoolean(const char* key)
{
    const QVariant value = Bundle::objectForInfoDictionaryKey(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? stringIsTrue(value.toString()) : value.toBool();
}

bool isMacOS10(int minor)
{
    const SystemVersion version = KPExtras::currentSystemVersion();
    return version.major == 10 && version.minor == minor;
}

bool isMacOS10OrNewer(int minor)
{
    const SystemVersion version = KPExtras::currentSystemVersion();
    return version.major > 10 || (version.major == 10 && version.minor >= minor);
}

QList<QWidget*> visibleWindows()
{
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !(widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip))
            windows << widget;
    return windows;
}

QWidget* frontWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QList<QWidget*> windows = visibleWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

int bringToFront(bool frontWindowOnly)
{
    QWidget* front = frontWindow();
    if (!front)
        return kProcessNotFound;
    if (!frontWindowOnly)
        for (QWidget* window : visibleWindows())
            window->raise();
    front->raise();
    front->activateWindow();
    return 0;
}

// A process becomes one that shows windows by having the GUI application.
int transformProcess()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? 0 : kProcessNotFound;
}

bool transformed()
{
    const int status = transformProcess();
    if (status != 0) {
        gIsForegroundApplication = 0;
        qWarning().noquote() << QStringLiteral("Couldn't transform application to a foreground application: %1").arg(status);
        return false;
    }
    gIsForegroundApplication = 1;
    KPExtras::makeFrontProcess();
    return true;
}

bool alreadyForeground()
{
    gIsForegroundApplication = 1;
    qWarning().noquote() << "Application is already specified as a foreground app";
    return true;
}

bool isFrameOf(void* address, void* function)
{
    Dl_info info{};
    return dladdr(address, &info) != 0 && info.dli_saddr == function;
}

// The name before a function's parameter list (and its qualifiers), which may
// itself hold "::" and parentheses.
QString withoutParameters(QString symbol)
{
    if (symbol.endsWith(QStringLiteral(" const")))
        symbol.chop(6);
    if (!symbol.endsWith(u')'))
        return symbol;
    int depth = 0;
    for (qsizetype i = symbol.size() - 1; i >= 0; --i) {
        if (symbol[i] == u')')
            ++depth;
        else if (symbol[i] == u'(' && --depth == 0)
            return symbol.first(i);
    }
    return symbol;
}

// The module's base name, address, and symbol (demangled; a member function as
// "-[Class method]", the class being what comes before the last "::").
QString frameLineOf(int index, void* address)
{
    Dl_info info{};
    const bool found = dladdr(address, &info) != 0;
    const QString module = found && info.dli_fname ? QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName()
                                                   : QStringLiteral("???");
    QString line = QStringLiteral("%1 %2 0x%3").arg(index).arg(module).arg(quintptr(address), 16, 16, QChar(u'0'));
    if (!found || !info.dli_sname)
        return line;
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                           &std::free);
    QString symbol = QString::fromLatin1(status == 0 ? demangled.get() : info.dli_sname);
    symbol = withoutParameters(symbol);
    const qsizetype separator = symbol.lastIndexOf(QStringLiteral("::"));
    const QString method = separator < 0 ? symbol
                                         : QStringLiteral("-[%1 %2]").arg(symbol.first(separator), symbol.sliced(separator + 2));
    const auto offset = static_cast<quintptr>(static_cast<const char*>(address) - static_cast<const char*>(info.dli_saddr));
    return line + QStringLiteral(" %1 + %2").arg(method).arg(offset);
}

} // namespace


namespace KPExtras {

QMenuBar* mainMenu()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            // menuWidget(), unlike menuBar(), does not make a menu bar that is not there.
            if (auto* bar = qobject_cast<QMenuBar*>(window->menuWidget()))
                return bar;
    return nullptr;
}

QMenu* applicationMenu()
{
    QMenuBar* bar = mainMenu();
    if (!bar || bar->actions().isEmpty())
        return nullptr;
    return bar->actions().first()->menu();
}

QMenu* helpMenu()
{
    QMenuBar* bar = mainMenu();
    if (!bar || bar->actions().isEmpty())
        return nullptr;
    return bar->actions().last()->menu();
}


std::optional<QString> name()
{
    const QVariantMap info = Bundle::infoDictionary();
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"})
        if (const QVariant value = info.value(QString::fromLatin1(key)); value.isValid())
            return value.toString();
    return std::nullopt;
}

QIcon icon()
{
    const QString file = Bundle::objectForInfoDictionaryKey(QStringLiteral("CFBundleIconFile")).toString();
    if (!file.isEmpty()) {
        const QDir resources(Bundle::bundlePath());
        for (const QString& candidate : {file + QStringLiteral(".icns"), file}) {
            const QString path = resources.filePath(candidate);
            if (QFileInfo(path).isFile() && QImageReader(path).canRead())
                return QIcon(path);
        }
        if (const QIcon themed = QIcon::fromTheme(file); !themed.isNull())
            return themed;
    }
    return QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

bool LSUIElementKey()
{
    return infoBoolean("LSUIElement");
}

bool LSBackgroundOnlyKey()
{
    return infoBoolean("LSBackgroundOnly");
}

bool setLSUIElementInInfoPlist(bool flag)
{
    const Bundle::PlistChange change = Bundle::setInfoBoolean(QStringLiteral("LSUIElement"), flag);
    switch (change.outcome) {
    case Bundle::PlistChange::Outcome::NotWritable:
        return false;
    case Bundle::PlistChange::Outcome::Unreadable:
        qWarning().noquote() << QStringLiteral("Error reading Info.plist file: %1").arg(change.error);
        return false;
    case Bundle::PlistChange::Outcome::NotWritten:
        qWarning().noquote() << "Couldn't change LSUIElement key in Info.plist";
        return false;
    case Bundle::PlistChange::Outcome::Changed:
        break;
    }
    Bundle::updateDesktopDatabase();
    qWarning().noquote() << "LSUIElement key in Info.plist successfully changed";
    return true;
}

SystemVersion currentSystemVersion()
{
    return SystemVersions::running();
}

bool isTiger() { return isMacOS10(4); }
bool isLeopard() { return isMacOS10(5); }
bool isSnowLeopard() { return isMacOS10(6); }
bool isLion() { return isMacOS10(7); }
bool isMountainLion() { return isMacOS10(8); }
bool isTigerOrNewer() { return isMacOS10OrNewer(4); }
bool isLeopardOrNewer() { return isMacOS10OrNewer(5); }
bool isSnowLeopardOrNewer() { return isMacOS10OrNewer(6); }
bool isLionOrNewer() { return isMacOS10OrNewer(7); }
bool isMountainLionOrNewer() { return isMacOS10OrNewer(8); }

bool isSystemVersionOrNewer(const SystemVersion& requested)
{
    const SystemVersion current = currentSystemVersion();
    if (current.major != requested.major)
        return current.major > requested.major;
    if (current.minor != requested.minor)
        return current.minor > requested.minor;
    return current.bugfix >= requested.bugfix;
}

ProcessSerialNumber processSerialNumber()
{
    return {0, static_cast<std::uint32_t>(::getpid())};
}

bool isFrontProcess()
{
    return QApplication::activeWindow() != nullptr;
}

int makeFrontProcess()
{
    return bringToFront(false);
}

int makeFrontProcessFrontWindowOnly()
{
    return bringToFront(true);
}

// The window system does not tell the user's requests from others.
int makeFrontProcessCausedByUser()
{
    return bringToFront(false);
}

bool isForegroundApplication()
{
    if (gIsForegroundApplication >= 0)
        return gIsForegroundApplication == 1;
    return !LSBackgroundOnlyKey() && !LSUIElementKey();
}

bool transformToForegroundApplication()
{
    const bool backgroundOnly = LSBackgroundOnlyKey();
    const bool element = LSUIElementKey();
    if (isTiger()) {
        if (backgroundOnly)
            return transformed();
        if (!element)
            return alreadyForeground();
        gIsForegroundApplication = 0;
        qWarning().noquote() << "Can only transform LSBackgroundOnly apps in 10.4";
        return false;
    }
    if (!isLeopardOrNewer())
        return false;
    if (!backgroundOnly && !element)
        return alreadyForeground();
    return transformed();
}

bool launchAtLogin()
{
    if (isSystemVersionOrNewer({10, 6, 6}))
        return false;
    return LaunchAtLoginController().launchAtLogin();
}

void setLaunchAtLogin(bool enabled)
{
    LaunchAtLoginController().setLaunchAtLogin(enabled);
}

Q_NEVER_INLINE void logStack()
{
    // The frames begin with our own, or with a wrapper of backtrace's (a
    // sanitizer's) before it: the caller's is the one after ours.
    void* frames[8] = {};
    const int count = backtrace(frames, 8);
    int own = 0;
    while (own < count && !isFrameOf(frames[own], reinterpret_cast<void*>(&logStack)))
        ++own;
    if (own + 1 >= count) {
        logStackFrameLine(QString());
        return;
    }
    // A return address lies just past the call: the byte before it is in the
    // calling function, whichever comes next.
    logStackFrameLine(frameLineOf(1, static_cast<char*>(frames[own + 1]) - 1));
}

void logStackFrameLine(const QString& frameLine)
{
    static const QRegularExpression separators(QStringLiteral("[ \\-\\[\\]+?.,]"));
    // The stack index and the module come first, each up to a space: a
    // module's name (labmatch-window.so) holds separators of its own.
    const QStringList words = frameLine.split(u' ', Qt::SkipEmptyParts);
    const qsizetype leading = std::min<qsizetype>(2, words.size());
    QStringList pieces = words.first(leading) + words.sliced(leading).join(u' ').split(separators, Qt::SkipEmptyParts);
    // A frame of a plain function has no class: what follows the address is
    // still the function and the offset, last.
    while (pieces.size() > 3 && pieces.size() < 6)
        pieces.insert(3, QStringLiteral("(null)"));
    const char* const labels[] = {"Stack", "Framework", "Memory address", "Class caller", "Function caller",
                                  "Line caller"};
    for (qsizetype i = 0; i < 6; ++i)
        qWarning().noquote() << QStringLiteral("%1 = %2")
                                    .arg(QString::fromLatin1(labels[i]),
                                         i < pieces.size() ? pieces[i] : QStringLiteral("(null)"));
}

} // namespace KPExtras
