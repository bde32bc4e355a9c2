#include "platform/gui/Pasteboard.h"

#include "platform/TypeIdentifiers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace {

using namespace TypeIdentifiers;

QStringList typesOfURL(const QUrl& url)
{
    if (url.isLocalFile())
        return {kUTTypeFileURL, kUTTypeURL, NSURLPboardType};
    return {kUTTypeURL, NSURLPboardType};
}

QStringList typesOfFormats(const QStringList& formats)
{
    QStringList types;
    for (const QString& format : formats)
        types << typesForFormat(format);
    return types;
}

bool conformsToAny(const QString& type, const QStringList& types)
{
    return std::any_of(types.begin(), types.end(), [&](const QString& other) { return conformsTo(type, other); });
}

bool isReadable(const QUrl& url, const URLReadingOptions& options)
{
    if (options.fileURLsOnly && !url.isLocalFile())
        return false;
    if (options.contentsConformToTypes.isEmpty())
        return true;
    const QString contents = url.isLocalFile() ? typeOfFile(url.toLocalFile()) : QString();
    return !contents.isEmpty() && conformsToAny(contents, options.contentsConformToTypes);
}

bool isImageFormat(const QString& format) { return format.startsWith(QLatin1String("image/")); }

} // namespace

Pasteboard::Pasteboard(const QMimeData* data, QString name) : data_(data), name_(std::move(name)) {}

Pasteboard Pasteboard::general()
{
    return Pasteboard(QGuiApplication::clipboard()->mimeData(), QStringLiteral("clipboard"));
}

QList<Pasteboard::Item> Pasteboard::items() const
{
    if (!data_ || data_->formats().isEmpty())
        return {};
    const QList<QUrl> urls = data_->urls();
    if (urls.isEmpty())
        return {Item{{}, typesOfFormats(data_->formats())}};
    QStringList others = data_->formats();
    others.removeAll(QStringLiteral("text/uri-list"));
    QList<Item> items;
    for (const QUrl& url : urls)
        items << Item{url, typesOfURL(url)};
    items.first().types << typesOfFormats(others);
    return items;
}

QStringList Pasteboard::types() const
{
    QStringList types;
    for (const Item& item : items())
        for (const QString& type : item.types)
            if (!types.contains(type))
                types << type;
    return types;
}

bool Pasteboard::canReadItemWithDataConformingToTypes(const QStringList& types) const
{
    const QStringList held = this->types();
    return std::any_of(held.begin(), held.end(), [&](const QString& type) { return conformsToAny(type, types); });
}

QString Pasteboard::stringForType(const QString& type) const
{
    const QString format = formatForType(type);
    if (!data_ || !data_->hasFormat(format))
        return {};
    return QString::fromUtf8(data_->data(format));
}

QByteArray Pasteboard::dataForType(const Item& item, const QString& type) const
{
    if (!item.url.isEmpty() && typesOfURL(item.url).contains(type))
        return item.url.toEncoded();
    const QString format = formatForType(type);
    if (!data_ || !data_->hasFormat(format))
        return {};
    return data_->data(format);
}

bool Pasteboard::canReadURLs(const URLReadingOptions& options) const { return !readURLs(options).isEmpty(); }

QList<QUrl> Pasteboard::readURLs(const URLReadingOptions& options) const
{
    QList<QUrl> readable;
    if (data_)
        for (const QUrl& url : data_->urls())
            if (isReadable(url, options))
                readable << url;
    return readable;
}

bool Pasteboard::canReadImages() const { return !readImages().isEmpty(); }

QList<QImage> Pasteboard::readImages() const
{
    if (!data_)
        return {};
    if (data_->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data_->imageData());
        if (!image.isNull())
            return {image};
    }
    for (const QString& format : data_->formats()) {
        const QImage image = isImageFormat(format) ? QImage::fromData(data_->data(format)) : QImage();
        if (!image.isNull())
            return {image};
    }
    return {};
}

bool Pasteboard::setPasteLocation(const QUrl& directory) const
{
    const auto* source = dynamic_cast<const FilePromiseSource*>(data_);
    if (!source)
        return false;
    source->setPasteLocation(directory);
    return true;
}
