// DirectoryLocations on the file manager: the standard folders, by the
// platform's kind and domain numbers, over the XDG base directories. Only the
// user's domain has folders here.
#pragma once

#include "Common/ErrorValue.h"

#include <QString>

#include <optional>

inline const QString DirectoryLocationDomain = QStringLiteral("DirectoryLocationDomain");

enum SearchPathDirectory : int {
    ApplicationDirectory = 1,
    DocumentDirectory = 9,
    DesktopDirectory = 12,
    CachesDirectory = 13,
    ApplicationSupportDirectory = 14,
    DownloadsDirectory = 15,
    MoviesDirectory = 17,
    MusicDirectory = 18,
    PicturesDirectory = 19,
};

enum SearchPathDomainMask : unsigned {
    UserDomainMask = 1,
    LocalDomainMask = 2,
    NetworkDomainMask = 4,
    SystemDomainMask = 8,
    AllDomainsMask = 0x0ffff,
};

namespace DirectoryLocations {

// The folder, with the subdirectory when given, made with any missing parents.
// Where the error is given it is cleared on success, and otherwise receives a
// DirectoryLocationDomain error when there is no such folder, or the file
// system's error.
std::optional<QString> findOrCreateDirectory(int directory, unsigned domainMask,
                                             const std::optional<QString>& subdirectory,
                                             std::optional<ErrorValue>* error);
std::optional<QString> applicationSupportDirectoryInUserDomain();
// The folder named after the program inside it; a failure is logged.
std::optional<QString> applicationSupportSubdirectoryInUserDomain();

} // namespace DirectoryLocations
