// Type identifiers: reverse-DNS names for kinds of data ("public.png"), kept
// as strings, with the conformance between them ("public.png" is a kind of
// "public.image") and their mapping to the MIME types and QMimeData formats
// that Qt speaks. A MIME type the table does not know is its own identifier
// ("image/webp"), and conforms through the MIME database's inheritance.
#pragma once

#include <QString>
#include <QStringList>

namespace TypeIdentifiers {

inline const QString kUTTypeItem = QStringLiteral("public.item");
inline const QString kUTTypeData = QStringLiteral("public.data");
inline const QString kUTTypeContent = QStringLiteral("public.content");
inline const QString kUTTypeURL = QStringLiteral("public.url");
inline const QString kUTTypeFileURL = QStringLiteral("public.file-url");
inline const QString kUTTypeDirectory = QStringLiteral("public.directory");
inline const QString kUTTypeFolder = QStringLiteral("public.folder");
inline const QString kUTTypeText = QStringLiteral("public.text");
inline const QString kUTTypePlainText = QStringLiteral("public.plain-text");
inline const QString kUTTypeUTF8PlainText = QStringLiteral("public.utf8-plain-text");
inline const QString kUTTypeXML = QStringLiteral("public.xml");
inline const QString kUTTypeImage = QStringLiteral("public.image");
inline const QString kUTTypePNG = QStringLiteral("public.png");
inline const QString kUTTypeJPEG = QStringLiteral("public.jpeg");
inline const QString kUTTypeTIFF = QStringLiteral("public.tiff");
inline const QString kUTTypeGIF = QStringLiteral("com.compuserve.gif");
inline const QString kUTTypeBMP = QStringLiteral("com.microsoft.bmp");

// A promised file: the type of what will be written, and where.
inline const QString kPasteboardTypeFilePromiseContent =
    QStringLiteral("com.apple.pasteboard.promised-file-content-type");
inline const QString kPasteboardTypeFileURLPromise = QStringLiteral("com.apple.pasteboard.promised-file-url");

// CxF documents as pasteboard data, under the names their writers use.
inline const QString kCxFPublicType = QStringLiteral("com.public.cxf");
inline const QString kCxFXRiteType = QStringLiteral("com.xrite.cxf");
// Our own MIME type for CxF documents (*.cxf), a kind of XML.
inline const QString kCxFMimeType = QStringLiteral("application/x-cxf");
// Our MIME type for CGATS text (*.ti3, *.it8, …), a kind of plain text. The
// installed MIME database knows both (packaging/labmatch-mime.xml).
inline const QString kCgatsMimeType = QStringLiteral("text/x-cgats");

// The older pasteboard type names of drag and drop.
inline const QString NSURLPboardType = QStringLiteral("Apple URL pasteboard type");
inline const QString NSFilesPromisePboardType = QStringLiteral("Apple files promise pasteboard type");
// No Linux source sends file names; kept so that a rule naming it stays exact.
inline const QString NSFilenamesPboardType = QStringLiteral("NSFilenamesPboardType");

// Whether type is conformingTo or a kind of it, through the table and the
// MIME database. Every type conforms to itself.
bool conformsTo(const QString& type, const QString& conformingTo);

// The identifier of a MIME type ("image/png" → "public.png"); an unknown
// MIME type is its own identifier. Aliases resolve to their MIME type first.
QString typeForMimeType(const QString& mimeName);
// The MIME type of an identifier, "image/*" for every image; empty for an
// identifier that names no MIME type.
QString mimeTypeForType(const QString& type);

// The QMimeData format that carries data of the type.
QString formatForType(const QString& type);
// The types whose data a QMimeData format carries, the most specific first.
// text/uri-list carries URLs, not necessarily file URLs: see Pasteboard.
QStringList typesForFormat(const QString& format);

// The type of what is at a path: a folder, or the file's content type by its
// name and contents; empty when nothing is there.
QString typeOfFile(const QString& path);

} // namespace TypeIdentifiers
