// Pasteboard helpers: the reading options that select file, folder,
// file-or-folder and image-file URLs, and the reading of a promised file's URL.
#pragma once

#include "platform/Pasteboard.h"

#include <QString>
#include <QUrl>

#include <optional>

class QDropEvent;

namespace KPExtras {

// File URLs only, contents conforming to public.data.
URLReadingOptions classReadingOptionsForFileURLs();
// File URLs only, contents conforming to public.directory.
URLReadingOptions classReadingOptionsForFolderURLs();
// File URLs only, no type condition.
URLReadingOptions classReadingOptionsForFileAndFolderURLs();
// File URLs only, contents conforming to public.image.
URLReadingOptions classReadingOptionsForImageFileURLs();

// Where the promised file will appear: the temporary folder, which the
// promising source is told to write to, joined with the promised name.
// A required type (empty: none) that the promised content type does not
// conform to answers none before the source is told anything. The sender is
// the drag's event, or none; it is not consulted.
std::optional<QUrl> readFileURLPromiseOfType(const Pasteboard& receiver, const QString& type,
                                             const QDropEvent* sender);

} // namespace KPExtras
