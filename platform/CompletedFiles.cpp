#include "platform/CompletedFiles.h"

#include "platform/FileKind.h"
#include "platform/OutputFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct CompletedText {
    Q_DECLARE_TR_FUNCTIONS(CompletedFiles)
};

QString lastError() { return qt_error_string(errno); }

// Why the path is no folder to watch or list, or none.
std::optional<QString> folderProblem(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return errno == ENOENT ? CompletedText::tr("there is no such folder") : lastError();
    if (S_ISREG(st.st_mode))
        return CompletedText::tr("it is a file, not a folder");
    if (!S_ISDIR(st.st_mode))
        return CompletedText::tr("it is %1, not a folder").arg(fileKindName(st.st_mode));
    return std::nullopt;
}

QString inotifyFailure(int error)
{
    switch (error) {
    case EMFILE:
        return CompletedText::tr("the system's limit of folder watches per user is reached "
                                 "(fs.inotify.max_user_instances)");
    case ENOSPC:
        return CompletedText::tr("the system's limit of watched folders per user is reached "
                                 "(fs.inotify.max_user_watches)");
    default:
        return qt_error_string(error);
    }
}

// A write or close in the folder, a file moved in, or the end of the folder itself.
constexpr uint32_t kWatchedEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

bool endsWithTemporarySuffix(const QString& name)
{
    static const QLatin1String suffixes[] = {QLatin1String("~"), QLatin1String(".tmp"), QLatin1String(".part")};
    return std::any_of(std::begin(suffixes), std::end(suffixes),
                       [&name](QLatin1String suffix) { return name.endsWith(suffix, Qt::CaseInsensitive); });
}

} // namespace

bool CompletedFiles::isCandidateName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !endsWithTemporarySuffix(name) &&
           !OutputFile::targetOfNewFileName(name);
}

std::variant<std::unique_ptr<CompletedFiles>, QString> CompletedFiles::watch(const QString& folder,
                                                                              std::chrono::milliseconds settleTime)
{
    if (const auto problem = folderProblem(folder))
        return *problem;
    FileDescriptor inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotify.isOpen())
        return inotifyFailure(errno);
    if (::inotify_add_watch(inotify.get(), QFile::encodeName(folder).constData(), kWatchedEvents) < 0)
        return inotifyFailure(errno);
    return std::unique_ptr<CompletedFiles>(new CompletedFiles(folder, std::move(inotify), settleTime));
}

std::variant<QStringList, QString> CompletedFiles::existingFiles(const QString& folder)
{
    if (const auto problem = folderProblem(folder))
        return *problem;
    const QDir dir(folder);
    if (!dir.isReadable())
        return CompletedText::tr("it cannot be read");
    QStringList names = dir.entryList(QDir::Files, QDir::Unsorted);
    names.removeIf([](const QString& name) { return !isCandidateName(name); });
    std::sort(names.begin(), names.end());
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths << dir.filePath(name);
    return paths;
}

CompletedFiles::CompletedFiles(const QString& folder, FileDescriptor inotify, std::chrono::milliseconds settleTime)
    : _folder(folder), _inotify(std::move(inotify)), _settleTime(settleTime),
      _notifier(new QSocketNotifier(_inotify.get(), QSocketNotifier::Read, this))
{
    connect(_notifier, &QSocketNotifier::activated, this, &CompletedFiles::readEvents);
}

CompletedFiles::~CompletedFiles() = default;

void CompletedFiles::readEvents()
{
    // Aligned for the events read into it, and large enough for one with the longest name.
    alignas(inotify_event) std::array<char, 16 * (sizeof(inotify_event) + NAME_MAX + 1)> buffer;
    for (;;) {
        const ssize_t length = ::read(_inotify.get(), buffer.data(), buffer.size());
        if (length <= 0)
            return; // EAGAIN: all read
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event;
            std::memcpy(&event, buffer.data() + offset, sizeof event);
            const QString name = event.len ? QFile::decodeName(buffer.data() + offset + sizeof event) : QString();
            offset += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & kFolderGone) {
                stopWatching();
                emit folderGone();
                return;
            }
            if (event.mask & IN_Q_OVERFLOW)
                emit eventsLost();
            if ((event.mask & IN_ISDIR) || !isCandidateName(name))
                continue;
            if (event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
                settleLater(name, true);
            else if (event.mask & IN_MODIFY)
                settleLater(name, false); // written again before its settle time ran out
        }
    }
}

// A new close or write puts the file's announcement off by the whole settle time again.
void CompletedFiles::settleLater(const QString& name, bool startsSettling)
{
    QTimer* timer = _settling.value(name);
    if (!timer) {
        if (!startsSettling)
            return;
        timer = new QTimer(this);
        timer->setSingleShot(true);
        timer->setInterval(_settleTime);
        connect(timer, &QTimer::timeout, this, [this, name] { settled(name); });
        _settling.insert(name, timer);
    }
    timer->start();
}

// Only what is still a regular file by that name: one removed or renamed away
// meanwhile is not there to check.
void CompletedFiles::settled(const QString& name)
{
    if (QTimer* timer = _settling.take(name))
        timer->deleteLater();
    const QString path = QDir(_folder).filePath(name);
    if (QFileInfo(path).isFile())
        emit completed(path);
}

void CompletedFiles::stopWatching()
{
    _notifier->setEnabled(false);
    qDeleteAll(_settling);
    _settling.clear();
}
