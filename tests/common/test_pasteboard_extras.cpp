#include "Common/gui/PasteboardExtras.h"

#include "platform/gui/Pasteboard.h"
#include "platform/TypeIdentifiers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace TypeIdentifiers;

namespace {

struct Conformance {
    QString type;
    QString conformingTo;
    bool conforms;
};

void PrintTo(const Conformance& c, std::ostream* os)
{
    *os << c.type.toStdString() << (c.conforms ? " conforms to " : " does not conform to ")
        << c.conformingTo.toStdString();
}

class TypeConformance : public testing::TestWithParam<Conformance> {};

TEST_P(TypeConformance, FollowsTheTableAndTheMimeDatabase)
{
    const Conformance& c = GetParam();
    EXPECT_EQ(conformsTo(c.type, c.conformingTo), c.conforms) << c.type.toStdString() << " → "
                                                              << c.conformingTo.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, TypeConformance,
    testing::Values(Conformance{kUTTypeFileURL, kUTTypeFileURL, true}, Conformance{kUTTypeFileURL, kUTTypeURL, true},
                    Conformance{kUTTypeFileURL, kUTTypeData, true}, Conformance{kUTTypeURL, kUTTypeFileURL, false},
                    Conformance{kUTTypePNG, kUTTypeImage, true}, Conformance{kUTTypePNG, kUTTypeData, true},
                    Conformance{kUTTypeImage, kUTTypePNG, false}, Conformance{kUTTypeFolder, kUTTypeDirectory, true},
                    Conformance{kUTTypeFolder, kUTTypeData, false},
                    Conformance{kCxFMimeType, kCxFPublicType, true}, Conformance{kCxFMimeType, kCxFXRiteType, true},
                    Conformance{kCxFMimeType, kUTTypeXML, true}, Conformance{kCxFXRiteType, kCxFPublicType, false},
                    Conformance{QStringLiteral("image/webp"), kUTTypeImage, true},
                    Conformance{QStringLiteral("text/html"), kUTTypeImage, false},
                    Conformance{QStringLiteral("application/pdf"), kUTTypeData, true},
                    Conformance{kUTTypePlainText, kUTTypeImage, false},
                    Conformance{QStringLiteral("no.such.type"), kUTTypeData, false}));

TEST(TypeIdentifiers, MimeTypesMapToTheirIdentifiersAndBack)
{
    EXPECT_EQ(typeForMimeType(QStringLiteral("image/png")), kUTTypePNG);
    EXPECT_EQ(typeForMimeType(QStringLiteral("text/plain")), kUTTypePlainText);
    EXPECT_EQ(typeForMimeType(QStringLiteral("text/xml")), kUTTypeXML);
    EXPECT_EQ(typeForMimeType(kCxFMimeType), kCxFMimeType);
    EXPECT_EQ(typeForMimeType(QStringLiteral("image/webp")), QStringLiteral("image/webp"));
    EXPECT_EQ(mimeTypeForType(kUTTypeImage), QStringLiteral("image/*"));
    EXPECT_EQ(mimeTypeForType(kUTTypeDirectory), QStringLiteral("inode/directory"));
    EXPECT_EQ(mimeTypeForType(kCxFXRiteType), QString());
}

TEST(TypeIdentifiers, FormatsOfTheDragAndDropTypes)
{
    EXPECT_EQ(formatForType(kUTTypeFileURL), QStringLiteral("text/uri-list"));
    EXPECT_EQ(formatForType(NSURLPboardType), QStringLiteral("text/uri-list"));
    EXPECT_EQ(formatForType(NSFilesPromisePboardType), QStringLiteral("com.apple.pasteboard.promised-file-url"));
    EXPECT_EQ(formatForType(kCxFXRiteType), QStringLiteral("com.xrite.cxf"));
    EXPECT_EQ(formatForType(NSFilenamesPboardType), QStringLiteral("NSFilenamesPboardType"));
    EXPECT_EQ(formatForType(kUTTypePNG), QStringLiteral("image/png"));
    EXPECT_EQ(typesForFormat(QStringLiteral("com.apple.pasteboard.promised-file-url")),
              (QStringList{kPasteboardTypeFileURLPromise, NSFilesPromisePboardType}));
    EXPECT_EQ(typesForFormat(QStringLiteral("image/png")), QStringList{kUTTypePNG});
}

TEST(TypeIdentifiers, TypeOfFileByWhatIsThere)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    QFile cxf(dir.filePath(QStringLiteral("sample.CXF")));
    ASSERT_TRUE(cxf.open(QIODevice::WriteOnly));
    cxf.write("<?xml version=\"1.0\"?><CxF/>");
    cxf.close();
    QImage(2, 2, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("red.png")));

    EXPECT_EQ(typeOfFile(folder.path()), kUTTypeFolder);
    EXPECT_EQ(typeOfFile(cxf.fileName()), kCxFMimeType);
    EXPECT_EQ(typeOfFile(dir.filePath(QStringLiteral("red.png"))), kUTTypePNG);
    EXPECT_EQ(typeOfFile(dir.filePath(QStringLiteral("missing.png"))), QString());
}

QList<QUrl> fileURLs(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

TEST(Pasteboard, OneItemPerURLOtherwiseOneItemForEverything)
{
    QMimeData files;
    files.setUrls(fileURLs({QStringLiteral("/a.cxf"), QStringLiteral("/b.cxf")}));
    files.setText(QStringLiteral("/a.cxf\n/b.cxf"));
    QMimeData data;
    data.setData(kCxFXRiteType, "<CxF/>");
    data.setText(QStringLiteral("CxF"));
    const QMimeData nothing;

    const QList<Pasteboard::Item> items = Pasteboard(&files).items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(1).url, QUrl::fromLocalFile(QStringLiteral("/b.cxf")));
    EXPECT_TRUE(items.at(1).types.contains(kUTTypeFileURL));
    EXPECT_TRUE(items.at(0).types.contains(kUTTypePlainText));
    EXPECT_EQ(Pasteboard(&data).items().size(), 1);
    EXPECT_TRUE(Pasteboard(&data).canReadItemWithDataConformingToTypes({kCxFXRiteType}));
    EXPECT_FALSE(Pasteboard(&data).canReadItemWithDataConformingToTypes({kCxFPublicType, kUTTypeFileURL}));
    EXPECT_EQ(Pasteboard(&data).stringForType(kCxFXRiteType), QStringLiteral("<CxF/>"));
    EXPECT_TRUE(Pasteboard(&data).stringForType(kCxFPublicType).isNull());
    EXPECT_TRUE(Pasteboard(&nothing).items().isEmpty());
    EXPECT_TRUE(Pasteboard(nullptr).items().isEmpty());
}

TEST(PasteboardExtras, ReadingOptionsSelectByWhatTheURLsHold)
{
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString image = dir.filePath(QStringLiteral("red.png"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QImage(2, 2, QImage::Format_RGB32).save(image);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("notes");
    file.close();
    QMimeData data;
    data.setUrls(fileURLs({image, text, folder.path(), dir.filePath(QStringLiteral("missing"))}) +
                 QList<QUrl>{QUrl(QStringLiteral("https://example.org/red.png"))});
    const Pasteboard pasteboard(&data);

    EXPECT_EQ(pasteboard.readURLs(KPExtras::classReadingOptionsForFileURLs()), fileURLs({image, text}));
    EXPECT_EQ(pasteboard.readURLs(KPExtras::classReadingOptionsForFolderURLs()), fileURLs({folder.path()}));
    EXPECT_EQ(pasteboard.readURLs(KPExtras::classReadingOptionsForImageFileURLs()), fileURLs({image}));
    EXPECT_EQ(pasteboard.readURLs(KPExtras::classReadingOptionsForFileAndFolderURLs()).size(), 4);
    EXPECT_EQ(pasteboard.readURLs(URLReadingOptions{}).size(), 5);
}

class PromisingData : public QMimeData, public FilePromiseSource {
public:
    PromisingData(const QByteArray& promisedURL, const QByteArray& contentType)
    {
        setData(kPasteboardTypeFileURLPromise, promisedURL);
        if (!contentType.isNull())
            setData(kPasteboardTypeFilePromiseContent, contentType);
    }
    void setPasteLocation(const QUrl& directory) const override { pasteLocation = directory; }
    mutable std::optional<QUrl> pasteLocation;
};

QUrl temporaryFolderURL() { return QUrl::fromLocalFile(QDir::tempPath() + QLatin1Char('/')); }

TEST(PasteboardExtras, PromiseOfAConformingTypeIsInTheTemporaryFolder)
{
    const PromisingData png("file:///Volumes/Camera/red%20patch.png", "public.png");

    const std::optional<QUrl> url = KPExtras::readFileURLPromiseOfType(Pasteboard(&png), kUTTypeImage, nullptr);

    ASSERT_TRUE(url);
    EXPECT_EQ(url->toLocalFile(), QDir(QDir::tempPath()).filePath(QStringLiteral("red patch.png")));
    EXPECT_EQ(png.pasteLocation, temporaryFolderURL());
}

TEST(PasteboardExtras, PromiseOfAnotherTypeIsNoneAndTheSourceIsNotTold)
{
    const PromisingData png("file:///Volumes/Camera/red.png", "public.png");

    EXPECT_FALSE(KPExtras::readFileURLPromiseOfType(Pasteboard(&png), kUTTypePlainText, nullptr));
    EXPECT_FALSE(png.pasteLocation);
}

TEST(PasteboardExtras, PromiseWithoutAContentTypeOrARequiredTypePasses)
{
    const PromisingData untyped("file:///Volumes/Camera/a.cxf", QByteArray());
    const PromisingData typed("file:///Volumes/Camera/a.cxf", "com.xrite.cxf");

    EXPECT_TRUE(KPExtras::readFileURLPromiseOfType(Pasteboard(&untyped), kUTTypeImage, nullptr));
    EXPECT_TRUE(KPExtras::readFileURLPromiseOfType(Pasteboard(&typed), QString(), nullptr));
}

TEST(PasteboardExtras, EmptyPromiseIsNoneAfterTheSourceWasTold)
{
    const PromisingData empty("", "com.xrite.cxf");

    EXPECT_FALSE(KPExtras::readFileURLPromiseOfType(Pasteboard(&empty), QString(), nullptr));
    EXPECT_EQ(empty.pasteLocation, temporaryFolderURL());
    EXPECT_FALSE(KPExtras::readFileURLPromiseOfType(Pasteboard(nullptr), QString(), nullptr));
}

} // namespace
