#include "Common/PasteboardExtras.h"

#include "Common/ObjectExtras.h"
#include "platform/TypeIdentifiers.h"

#include <QDir>

namespace {

using namespace TypeIdentifiers;

bool promisedContentConforms(const Pasteboard& pasteboard, const QString& type)
{
    const QString contentType = pasteboard.stringForType(kPasteboardTypeFilePromiseContent);
    return type.isEmpty() || contentType.isNull() || conformsTo(contentType, type);
}

// As of a path: trailing separators do not make an empty last component.
QString lastPathComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 || trimmed.size() == 1 ? trimmed : trimmed.mid(slash + 1);
}

} // namespace

namespace KPExtras {

URLReadingOptions classReadingOptionsForFileURLs() { return {true, {kUTTypeData}}; }

URLReadingOptions classReadingOptionsForFolderURLs() { return {true, {kUTTypeDirectory}}; }

URLReadingOptions classReadingOptionsForFileAndFolderURLs() { return {true, {}}; }

URLReadingOptions classReadingOptionsForImageFileURLs() { return {true, {kUTTypeImage}}; }

std::optional<QUrl> readFileURLPromiseOfType(const Pasteboard& receiver, const QString& type, const QDropEvent*)
{
    if (!promisedContentConforms(receiver, type) || receiver.isNull())
        return std::nullopt;
    const QDir temporary(QDir::tempPath());
    receiver.setPasteLocation(QUrl::fromLocalFile(temporary.path() + QLatin1Char('/')));
    const QString promised = receiver.stringForType(kPasteboardTypeFileURLPromise);
    if (!isNotEmpty(promised))
        return std::nullopt;
    const QString name = lastPathComponent(QUrl::fromPercentEncoding(promised.toUtf8()));
    return QUrl::fromLocalFile(temporary.filePath(name));
}

} // namespace KPExtras
