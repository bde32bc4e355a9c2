#include "Common/DirectoryLocations.h"

#include "platform/Bundle.h"
#include "platform/XdgBaseDirectories.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QVariant>

#include <filesystem>
#include <system_error>

namespace {

const QString kLocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");

std::optional<QStandardPaths::StandardLocation> userLocationOf(int directory)
{
    switch (directory) {
    case ApplicationDirectory: return QStandardPaths::ApplicationsLocation;
    case DocumentDirectory: return QStandardPaths::DocumentsLocation;
    case DesktopDirectory: return QStandardPaths::DesktopLocation;
    case DownloadsDirectory: return QStandardPaths::DownloadLocation;
    case MoviesDirectory: return QStandardPaths::MoviesLocation;
    case MusicDirectory: return QStandardPaths::MusicLocation;
    case PicturesDirectory: return QStandardPaths::PicturesLocation;
    default: return std::nullopt;
    }
}

std::optional<QString> searchPath(int directory, unsigned domainMask)
{
    if (!(domainMask & UserDomainMask))
        return std::nullopt;
    // The XDG base folders, unlike Qt's, ignore a relative setting.
    if (directory == CachesDirectory)
        return XdgBaseDirectories::cacheHome();
    if (directory == ApplicationSupportDirectory)
        return XdgBaseDirectories::dataHome();
    const std::optional<QStandardPaths::StandardLocation> location = userLocationOf(directory);
    if (!location)
        return std::nullopt;
    const QString path = QStandardPaths::writableLocation(*location);
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

ErrorValue noPathError(int directory, unsigned domainMask)
{
    return {DirectoryLocationDomain,
            0,
            {{kLocalizedDescriptionKey, QCoreApplication::translate("Errors", "No path found for directory in domain.")},
             {QStringLiteral("NSSearchPathDirectory"), directory},
             {QStringLiteral("NSSearchPathDomainMask"), domainMask}}};
}

ErrorValue fileSystemError(const std::error_code& code, const QString& path)
{
    return {QStringLiteral("NSPOSIXErrorDomain"),
            code.value(),
            {{kLocalizedDescriptionKey, QString::fromStdString(code.message())}, {QStringLiteral("NSFilePath"), path}}};
}

} // namespace

namespace DirectoryLocations {

std::optional<QString> findOrCreateDirectory(int directory, unsigned domainMask,
                                             const std::optional<QString>& subdirectory,
                                             std::optional<ErrorValue>* error)
{
    const std::optional<QString> found = searchPath(directory, domainMask);
    if (!found) {
        if (error)
            *error = noPathError(directory, domainMask);
        return std::nullopt;
    }
    const QString path = subdirectory ? *found + u'/' + *subdirectory : *found;
    std::error_code code;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), code);
    if (code) {
        if (error)
            *error = fileSystemError(code, path);
        return std::nullopt;
    }
    if (error)
        *error = std::nullopt;
    return path;
}

std::optional<QString> applicationSupportDirectoryInUserDomain()
{
    return findOrCreateDirectory(ApplicationSupportDirectory, UserDomainMask, std::nullopt, nullptr);
}

std::optional<QString> applicationSupportSubdirectoryInUserDomain()
{
    const QVariant executable = Bundle::objectForInfoDictionaryKey(QStringLiteral("CFBundleExecutable"));
    const std::optional<QString> name =
        executable.isValid() ? std::optional(executable.toString()) : std::nullopt;
    std::optional<ErrorValue> error;
    const std::optional<QString> path = findOrCreateDirectory(ApplicationSupportDirectory, UserDomainMask, name, &error);
    if (!path)
        qWarning().noquote() << QStringLiteral("Unable to find or create application support directory:\n%1")
                                    .arg(KPExtras::debugDescription(*error));
    return path;
}

} // namespace DirectoryLocations
