// Pasteboard helpers: the reading options that select file, folder,
// file-or-folder and image-file URLs, the reading of a promised file's URL,
// and two dumps for the developer: the types and items to the log, and every
// flavour of every item to standard error and into a folder on the desktop.
#pragma once

#include "platform/gui/Pasteboard.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <cstdio>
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

// The dumps' statuses, numbered as the desktop numbers them.
inline constexpr int32_t kPasteboardNoErr = 0;
// No pasteboard data to open.
inline constexpr int32_t kPasteboardParamErr = -50;
// A flavour's file that could not be written.
inline constexpr int32_t kPasteboardIOErr = -36;
// A flavour the item does not have, as the request-only probe is.
inline constexpr int32_t kBadPasteboardFlavorErr = -25133;
// The probe's type, which no item has: flavours offered only on request would
// answer it.
inline const QString kRequestOnlyProbeType = QStringLiteral("com.apple.pasteboardpeeker.requestonly");

// Flag bits of a flavour, as far as a QMimeData can tell them:
// promised for the file-promise types, whose file the source writes only once
// it knows where; system translated for every type after the first that an
// item's format carries (the identifiers this system derives from one
// format); not to be saved when the data carries the desktop's password hint
// (x-kde-passwordManagerHint "secret"). Nothing on Linux tells flavours offered
// only on request, translated by the sender or kept for the sender alone.
inline constexpr uint32_t kPasteboardFlavorPromised = 0x200;
inline constexpr uint32_t kPasteboardFlavorSystemTranslated = 0x100;
inline constexpr uint32_t kPasteboardFlavorRequestOnly = 8;
inline constexpr uint32_t kPasteboardFlavorNotSaved = 4;
inline constexpr uint32_t kPasteboardFlavorSenderTranslated = 2;
inline constexpr uint32_t kPasteboardFlavorSenderOnly = 1;

// The pasteboard's name, types and items, one log line each.
void logPasteboard(const Pasteboard& receiver);
// Every flavour of every item, its names and flags to errors and its data into
// Desktop/Pasteboard Flavor Data/<date and time>/000, 001, … Answers the last
// status, 0 when everything was written.
int32_t extractPasteboardFlavorDataToDesktopFolder(const Pasteboard& receiver, std::FILE* errors = stderr);

} // namespace KPExtras
