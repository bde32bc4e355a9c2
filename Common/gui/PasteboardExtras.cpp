/*
 * Offers type filters for reading URLs, works out where a promised file will land, and lists or
 * dumps a pasteboard's contents for a developer. The promise path checks the promised content
 * type, then tells the source where to write, then reads the promise and joins its last path
 * component to the temporary folder. The dump goes item by item and flavour by flavour, printing
 * names and flags before it copies the data into a numbered file. Nothing is kept between calls
 * but a constant table of type tags.
 */
#include "Common/gui/PasteboardExtras.h"

#include "Common/ObjectExtras.h"
#include "platform/TypeIdentifiers.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <array>
#include <utility>

namespace {

using namespace TypeIdentifiers;

// A pasteboard that states no content type passes, as does an empty requirement; only a stated
// type that does not conform is turned down.
bool promisedContentConforms(const Pasteboard& pasteboard, const QString& type)
{
    const QString contentType = pasteboard.stringForType(kPasteboardTypeFilePromiseContent);
    return type.isEmpty() || contentType.isNull() || conformsTo(contentType, type);
}

// As of a path: trailing separators do not make an empty last component.
QString lastPathComponent(const QString& path)
{
    QString trimmed = path;
    // The size test keeps a lone "/" from being chopped to nothing: "/a/b/" gives "b", while "/"
    // gives "/".
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 || trimmed.size() == 1 ? trimmed : trimmed.mid(slash + 1);
}

QString itemDescription(const Pasteboard::Item& item, qsizetype index)
{
    // The URL is filled in last, so percent escapes in it, such as %20, are not taken for
    // placeholders by a later arg().
    return item.url.isEmpty() ? QStringLiteral("<item %1: data>").arg(index + 1)
                              : QStringLiteral("<item %1: %2>").arg(index + 1).arg(item.url.toString());
}

// Where ASCII holds the identifier; anything else becomes '?'.
QByteArray cString(const QString& text, qsizetype most)
{
    QByteArray bytes;
    // Each UTF-16 unit gives exactly one byte, so the result never exceeds most bytes; a character
    // outside the basic plane becomes two question marks.
    for (QChar c : text.left(most))
        bytes += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
    return bytes;
}

// The four-character codes of the types that have one.
QString osTypeTag(const QString& type)
{
    // Codes are four characters long, hence the trailing blank in "url " and "XML ". A type that
    // is not listed gets an empty tag.
    static const std::array<std::pair<QString, QString>, 10> tags{{
        {kUTTypeUTF8PlainText, QStringLiteral("utf8")},
        {kUTTypePlainText, QStringLiteral("TEXT")},
        {kUTTypeFileURL, QStringLiteral("furl")},
        {kUTTypeURL, QStringLiteral("url ")},
        {kUTTypePNG, QStringLiteral("PNGf")},
        {kUTTypeJPEG, QStringLiteral("JPEG")},
        {kUTTypeTIFF, QStringLiteral("TIFF")},
        {kUTTypeGIF, QStringLiteral("GIFf")},
        {kUTTypeBMP, QStringLiteral("BMPf")},
        {kUTTypeXML, QStringLiteral("XML ")},
    }};
    for (const auto& [identifier, tag] : tags)
        if (identifier == type)
            return tag;
    return {};
}

// None when index is past the item's last type, which is how the dump's extra probe round is
// recognised.
std::optional<uint32_t> flavorFlags(const Pasteboard& pasteboard, const Pasteboard::Item& item, qsizetype index)
{
    if (index >= item.types.size())
        return std::nullopt;
    const QString& type = item.types[index];
    uint32_t flags = 0;
    const QString format = formatForType(type);
    if (format == kPasteboardTypeFileURLPromise || type == kPasteboardTypeFilePromiseContent)
        flags |= KPExtras::kPasteboardFlavorPromised;
    // Only earlier types count, so the first type of a format stays unmarked. If types 0 and 1
    // share a format, type 1 gets 0x100, and 0x300 when that format is the file URL promise.
    for (qsizetype earlier = 0; earlier < index; ++earlier)
        if (formatForType(item.types[earlier]) == format)
            flags |= KPExtras::kPasteboardFlavorSystemTranslated;
    // The hint is looked up on the item, not on the type, so it marks every flavour of that item
    // alike.
    if (pasteboard.dataForType(item, QStringLiteral("x-kde-passwordManagerHint")) == "secret")
        flags |= KPExtras::kPasteboardFlavorNotSaved;
    return flags;
}

// Prints one line for each listed bit, set or clear. Flags of 0x104 print "System translated" and
// "Data should not be saved", and the clear wording for the other four.
void writeFlagLines(std::FILE* errors, uint32_t flags)
{
    struct Bit {
        uint32_t value;
        const char* set;
        const char* clear;
    };
    static constexpr Bit bits[] = {
        {KPExtras::kPasteboardFlavorPromised, "Promised", "Data available (not promised)"},
        {KPExtras::kPasteboardFlavorSystemTranslated, "System translated", "Not system translated"},
        {KPExtras::kPasteboardFlavorRequestOnly, "Presence of flavor by request only",
         "Flavor present in normal flavor check"},
        {KPExtras::kPasteboardFlavorNotSaved, "Data should not be saved", "Data can be saved"},
        {KPExtras::kPasteboardFlavorSenderTranslated, "Sender Translated", "Not sender translated"},
        {KPExtras::kPasteboardFlavorSenderOnly, "Sender Only", "Not sender only"},
    };
    for (const Bit& bit : bits)
        std::fprintf(errors, "\t%s\n", (flags & bit.value) ? bit.set : bit.clear);
}

// Sortable, and without the '/' and ':' a file name cannot hold.
QString dumpFolderName() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss.zzz")); }

// The folder is made on demand, so an item that yields no data leaves none behind. QSaveFile puts
// the file in place only on commit(), so a failed write leaves no partial file. Index 7 is named
// "007"; empty data gives an empty file.
bool writeFlavorFile(const QString& folder, qsizetype index, const QByteArray& data)
{
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile file(QDir(folder).filePath(QString::asprintf("%03lld", static_cast<long long>(index))));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

constexpr char kSixtyHyphens[] = "------------------------------------------------------------\n";

} // namespace

namespace KPExtras {

URLReadingOptions classReadingOptionsForFileURLs() { return {true, {kUTTypeData}}; }

URLReadingOptions classReadingOptionsForFolderURLs() { return {true, {kUTTypeDirectory}}; }

URLReadingOptions classReadingOptionsForFileAndFolderURLs() { return {true, {}}; }

URLReadingOptions classReadingOptionsForImageFileURLs() { return {true, {kUTTypeImage}}; }

std::optional<QUrl> readFileURLPromiseOfType(const Pasteboard& receiver, const QString& type, const QDropEvent*)
{
    // This comes before setPasteLocation() so that a refused type leaves the source untold.
    if (!promisedContentConforms(receiver, type) || receiver.isNull())
        return std::nullopt;
    const QDir temporary(QDir::tempPath());
    // The location has to be set before the promise is read, because the source needs it to write
    // the file. The trailing slash makes the URL name a folder.
    receiver.setPasteLocation(QUrl::fromLocalFile(temporary.path() + QLatin1Char('/')));
    const QString promised = receiver.stringForType(kPasteboardTypeFileURLPromise);
    if (!isNotEmpty(promised))
        return std::nullopt;
    const QString name = lastPathComponent(QUrl::fromPercentEncoding(promised.toUtf8()));
    return QUrl::fromLocalFile(temporary.filePath(name));
}

// noquote() keeps QDebug from adding quotation marks and from escaping the tabs that indent an
// item's types.
void logPasteboard(const Pasteboard& receiver)
{
    const QString hyphens(80, u'-');
    qInfo().noquote() << hyphens;
    qInfo().noquote() << QStringLiteral("Pasteboard: %1").arg(receiver.name());
    qInfo().noquote() << QStringLiteral("---------- Types ----------");
    for (const QString& type : receiver.types())
        qInfo().noquote() << QStringLiteral("Type: %1").arg(type);
    qInfo().noquote() << QStringLiteral("---------- Items ----------");
    const QList<Pasteboard::Item> items = receiver.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        qInfo().noquote() << QStringLiteral("Item: %1").arg(itemDescription(items[i], i));
        for (const QString& type : items[i].types)
            qInfo().noquote() << QStringLiteral("\tUTI: %1").arg(type);
    }
    qInfo().noquote() << hyphens;
}

int32_t extractPasteboardFlavorDataToDesktopFolder(const Pasteboard& receiver, std::FILE* errors)
{
    // With nothing to open there is no item count to ask for.
    if (receiver.isNull()) {
        std::fprintf(errors, "CantGetPasteboardItemCount\n");
        return kPasteboardParamErr;
    }
    const QList<Pasteboard::Item> items = receiver.items();
    std::fprintf(errors, "PasteboardRef: %p  ItemCount: %d\n", receiver.reference(), static_cast<int>(items.size()));
    int32_t status = kPasteboardNoErr;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Pasteboard::Item& item = items[i];
        std::fprintf(errors, "%s", kSixtyHyphens);
        std::fprintf(errors, "Index: %d  item ID: %d\n", static_cast<int>(i + 1), static_cast<int>(i + 1));
        // Named once per item, before its flavours are visited, so that they all go into the same
        // folder.
        const QString folder = QDir(desktop).filePath(QStringLiteral("Pasteboard Flavor Data/") + dumpFolderName());
        // The bound is inclusive: the round after the last type asks for the request-only probe,
        // which gets no flags and so writes no file.
        for (qsizetype f = 0; f <= item.types.size(); ++f) {
            std::fprintf(errors, "%s", kSixtyHyphens);
            std::fprintf(errors, "index: %ld\n", static_cast<long>(f));
            const QString type = f < item.types.size() ? item.types[f] : kRequestOnlyProbeType;
            std::fprintf(errors, "flavorType: \"%s\"\n", cString(type, 127).constData());
            std::fprintf(errors, "nsPboardFlavorType: \"%s\"\n", cString(formatForType(type), 63).constData());
            std::fprintf(errors, "osTypeFlavorType: \"%s\"\n", cString(osTypeTag(type), 4).constData());
            const std::optional<uint32_t> flags = flavorFlags(receiver, item, f);
            if (!flags) {
                std::fprintf(errors, "CantGetItemFlavorFlags\n");
                status = kBadPasteboardFlavorErr;
                continue;
            }
            writeFlagLines(errors, *flags);
            const QByteArray data = receiver.dataForType(item, type);
            // Null means the flavour could not be copied; data that is merely empty goes on to be
            // written.
            if (data.isNull()) {
                std::fprintf(errors, "CantCopyFlavorData\n");
                status = kBadPasteboardFlavorErr;
                continue;
            }
            std::fprintf(errors, "\tdata size: %d\n", static_cast<int>(data.size()));
            // The file takes the flavour's own index, matching the printed one, so a skipped
            // flavour leaves a gap: 000, 002.
            status = writeFlavorFile(folder, f, data) ? kPasteboardNoErr : kPasteboardIOErr;
        }
        if (status == kBadPasteboardFlavorErr)
            status = kPasteboardNoErr;
    }
    return status;
}

} // namespace KPExtras
