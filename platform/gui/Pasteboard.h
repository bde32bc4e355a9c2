// A pasteboard over the QMimeData of a drag or of the clipboard. Its items:
// one per URL of text/uri-list when it carries URLs, otherwise one item that
// holds all its formats. A drag from a file manager often adds the same files
// as text/plain; that travels with the first URL rather than counting as an
// item of its own.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QMimeData;

// The QMimeData of a drag source that promises a file it writes only after the
// drop implements this as well: the destination says where to write the file.
class FilePromiseSource {
public:
    virtual ~FilePromiseSource() = default;
    // Const because the drop hands the data over read-only; telling the source
    // where to write changes nothing in the data.
    virtual void setPasteLocation(const QUrl& directory) const = 0;
};

// Which URLs a reading of URL objects answers.
struct URLReadingOptions {
    bool fileURLsOnly = false;
    // The contents of a file URL must conform to one of these; empty: no condition.
    QStringList contentsConformToTypes;
};

class Pasteboard {
public:
    struct Item {
        QUrl url;          // empty for the single item of data without URLs
        QStringList types; // identifiers, the most specific first
    };

    // The data is not owned and must outlive the pasteboard; none is an empty pasteboard.
    explicit Pasteboard(const QMimeData* data, QString name = QStringLiteral("drag"));
    // The clipboard's, named "clipboard".
    static Pasteboard general();

    const QString& name() const { return name_; }
    // The data's own pointer, to tell one pasteboard's contents from another's.
    const void* reference() const { return data_; }

    bool isNull() const { return data_ == nullptr; }
    QList<Item> items() const;
    // Every type of every item, each once, in order of appearance.
    QStringList types() const;

    bool canReadItemWithDataConformingToTypes(const QStringList& types) const;
    // None (a null string) when no format carries the type.
    QString stringForType(const QString& type) const;
    // The bytes of one of the item's types: the item's URL, encoded, for a URL
    // type of a URL item, else what the type's format carries; none (null)
    // when no format carries it.
    QByteArray dataForType(const Item& item, const QString& type) const;

    bool canReadURLs(const URLReadingOptions& options) const;
    QList<QUrl> readURLs(const URLReadingOptions& options) const;
    // Images held as data on the pasteboard (not behind file URLs).
    bool canReadImages() const;
    QList<QImage> readImages() const;

    // Tells a promising source where to write; false when the data is not
    // that of a promising source.
    bool setPasteLocation(const QUrl& directory) const;

private:
    const QMimeData* data_;
    QString name_;
};
