#include "platform/TypeIdentifiers.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QSet>

#include <vector>

namespace TypeIdentifiers {

namespace {

struct DeclaredType {
    QString identifier;
    QString mimeType;
    QStringList parents;
};

const std::vector<DeclaredType>& declaredTypes()
{
    static const std::vector<DeclaredType> table{
        {kUTTypeItem, {}, {}},
        {kUTTypeContent, {}, {}},
        {kUTTypeData, {}, {kUTTypeItem}},
        {kUTTypeURL, {}, {kUTTypeData}},
        {kUTTypeFileURL, {}, {kUTTypeURL}},
        {kUTTypeDirectory, QStringLiteral("inode/directory"), {kUTTypeItem}},
        {kUTTypeFolder, {}, {kUTTypeDirectory}},
        {kUTTypeText, {}, {kUTTypeData, kUTTypeContent}},
        {kUTTypePlainText, QStringLiteral("text/plain"), {kUTTypeText}},
        {kUTTypeUTF8PlainText, {}, {kUTTypePlainText}},
        {kUTTypeXML, QStringLiteral("application/xml"), {kUTTypeText}},
        {kUTTypeImage, QStringLiteral("image/*"), {kUTTypeData, kUTTypeContent}},
        {kUTTypePNG, QStringLiteral("image/png"), {kUTTypeImage}},
        {kUTTypeJPEG, QStringLiteral("image/jpeg"), {kUTTypeImage}},
        {kUTTypeTIFF, QStringLiteral("image/tiff"), {kUTTypeImage}},
        {kUTTypeGIF, QStringLiteral("image/gif"), {kUTTypeImage}},
        {kUTTypeBMP, QStringLiteral("image/bmp"), {kUTTypeImage}},
        {kPasteboardTypeFilePromiseContent, {}, {kUTTypeData}},
        {kPasteboardTypeFileURLPromise, {}, {kUTTypeData}},
        {kCxFPublicType, {}, {kUTTypeXML}},
        {kCxFXRiteType, {}, {kUTTypeXML}},
        {kCxFMimeType, kCxFMimeType, {kCxFPublicType, kCxFXRiteType}},
    };
    return table;
}

const DeclaredType* declaredType(const QString& identifier)
{
    for (const DeclaredType& declared : declaredTypes())
        if (declared.identifier == identifier)
            return &declared;
    return nullptr;
}

bool isImageMimeType(const QString& mimeName) { return mimeName.startsWith(QLatin1String("image/")); }

// The kinds a MIME type not in the table is: its MIME parents, and the broad
// kinds that its name says.
QStringList parentsOfMimeType(const QString& mimeName)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForName(mimeName);
    if (!mime.isValid())
        return {};
    if (mime.name() != mimeName)
        return {typeForMimeType(mime.name())};
    QStringList parents;
    for (const QString& parent : mime.parentMimeTypes())
        parents << typeForMimeType(parent);
    if (isImageMimeType(mimeName))
        parents << kUTTypeImage;
    if (!mimeName.startsWith(QLatin1String("inode/")))
        parents << kUTTypeData;
    return parents;
}

QStringList parentsOf(const QString& type)
{
    if (const DeclaredType* declared = declaredType(type))
        return declared->parents;
    return parentsOfMimeType(type);
}

} // namespace

bool conformsTo(const QString& type, const QString& conformingTo)
{
    QSet<QString> visited;
    QStringList pending{type};
    while (!pending.isEmpty()) {
        const QString next = pending.takeLast();
        if (next == conformingTo)
            return true;
        if (!visited.contains(next)) {
            visited.insert(next);
            pending << parentsOf(next);
        }
    }
    return false;
}

QString typeForMimeType(const QString& mimeName)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForName(mimeName);
    const QString canonical = mime.isValid() ? mime.name() : mimeName;
    for (const DeclaredType& declared : declaredTypes())
        if (declared.mimeType == canonical)
            return declared.identifier;
    return canonical;
}

QString mimeTypeForType(const QString& type)
{
    if (const DeclaredType* declared = declaredType(type))
        return declared->mimeType;
    return type.contains(QLatin1Char('/')) ? type : QString();
}

QString formatForType(const QString& type)
{
    if (type == kUTTypeFileURL || type == kUTTypeURL || type == NSURLPboardType)
        return QStringLiteral("text/uri-list");
    if (type == NSFilesPromisePboardType)
        return kPasteboardTypeFileURLPromise;
    const QString mimeType = mimeTypeForType(type);
    return mimeType.isEmpty() ? type : mimeType;
}

QStringList typesForFormat(const QString& format)
{
    if (format == QLatin1String("text/uri-list"))
        return {kUTTypeURL, NSURLPboardType};
    if (format == kPasteboardTypeFileURLPromise)
        return {kPasteboardTypeFileURLPromise, NSFilesPromisePboardType};
    if (format == kPasteboardTypeFilePromiseContent || format == kCxFPublicType || format == kCxFXRiteType ||
        format == NSFilenamesPboardType)
        return {format};
    return {typeForMimeType(format)};
}

QString typeOfFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    if (file.isDir())
        return kUTTypeFolder;
    if (file.suffix().compare(QLatin1String("cxf"), Qt::CaseInsensitive) == 0)
        return kCxFMimeType;
    return typeForMimeType(QMimeDatabase().mimeTypeForFile(file).name());
}

} // namespace TypeIdentifiers
