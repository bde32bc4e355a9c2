// Drags from other applications, sent as the window system sends them: which
// are accepted on entry, and what the delegate receives on the drop.
#include "DropTestSupport.h"

#include "platform/TypeIdentifiers.h"

#include <QImage>

#include <cstdint>

using namespace droptest;
using namespace TypeIdentifiers;

namespace {

const std::set<Method> kAllTakers{Method::dropViewTakeFiles, Method::dropViewTakeFolders,
                                  Method::dropViewTakeFilesAndFolders, Method::dropViewTakeImages};

const QStringList kSwatchTypes{kUTTypeFileURL, kPasteboardTypeFileURLPromise, kCxFPublicType, kCxFXRiteType};

class Drags : public DropViewTest {
protected:
    RecordingDelegate delegate{kAllTakers};
    void SetUp() override
    {
        DropViewTest::SetUp();
        view.setDragDelegate(&delegate);
    }
    QString cxfFile() { return writeFile(dir, QStringLiteral("reference.cxf"), kCxFDocument); }
};

TEST_F(Drags, FileFromAFileManagerIsHighlightedAndDelivered)
{
    view.registerForDraggedFiles();
    const QString path = cxfFile();
    const auto data = fileManagerDrag({path});

    EXPECT_NE(enter(view, *data), Qt::IgnoreAction);
    EXPECT_TRUE(view.dragInProgress());
    move(view, *data);
    EXPECT_TRUE(view.dragInProgress());
    EXPECT_TRUE(delegate.deliveries.empty());
    EXPECT_TRUE(drop(view, *data));

    EXPECT_FALSE(view.dragInProgress());
    ASSERT_EQ(delegate.deliveries.size(), 1u);
    EXPECT_EQ(delegate.deliveries[0].method, Method::dropViewTakeFiles);
    EXPECT_EQ(delegate.deliveries[0].urls, fileURLs({path}));
}

TEST_F(Drags, LeavingEndsTheHighlightWithoutDelivery)
{
    view.registerForDraggedFiles();
    const auto data = fileManagerDrag({cxfFile()});

    ASSERT_NE(enter(view, *data), Qt::IgnoreAction);
    leave(view);

    EXPECT_FALSE(view.dragInProgress());
    EXPECT_TRUE(delegate.deliveries.empty());
}

TEST_F(Drags, CxFDataUnderTheXRiteNameOnlyIsTakenByTypeIdentifier)
{
    RecordingDelegate swatch({Method::dropViewTakeDataFromPasteboard, Method::dropViewTakeFiles});
    view.setDragDelegate(&swatch);
    view.setAcceptableDragUTIs(kSwatchTypes);
    QMimeData data;
    data.setData(kCxFXRiteType, kCxFDocument);

    EXPECT_TRUE(enterAndDrop(view, data));

    ASSERT_EQ(swatch.deliveries.size(), 1u);
    EXPECT_EQ(swatch.deliveries[0].method, Method::dropViewTakeDataFromPasteboard);
    EXPECT_EQ(swatch.deliveries[0].cxf, QString::fromUtf8(kCxFDocument));
    EXPECT_TRUE(swatch.deliveries[0].hadSender);
}

TEST_F(Drags, DataOfNoRegisteredTypeIsRefused)
{
    view.setAcceptableDragUTIs(kSwatchTypes);
    QMimeData data;
    data.setText(QStringLiteral("L* 52.5"));
    data.setData(QStringLiteral("com.example.cxf"), kCxFDocument);

    EXPECT_EQ(enter(view, data), Qt::IgnoreAction);
    EXPECT_FALSE(view.dragInProgress());
}

struct CountCase {
    quint64 count;
    int files;
    bool accepted;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.files << " files, count " << c.count; }

class DragCounts : public Drags, public testing::WithParamInterface<CountCase> {};

TEST_P(DragCounts, MoreItemsThanTheCountAreRefusedWhateverTheContent)
{
    const CountCase& c = GetParam();
    view.registerForDraggedFiles();
    view.setAcceptableDragCount(c.count);
    QStringList paths;
    for (int i = 0; i < c.files; ++i)
        paths << writeFile(dir, QStringLiteral("patch-%1.cxf").arg(i), kCxFDocument);
    const auto data = fileManagerDrag(paths);

    EXPECT_EQ(enter(view, *data) != Qt::IgnoreAction, c.accepted);
    EXPECT_EQ(view.dragInProgress(), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Table, DragCounts,
                         testing::Values(CountCase{1, 1, true}, CountCase{1, 2, false}, CountCase{2, 2, true},
                                         CountCase{0, 1, false}, CountCase{3, 2, true}));

TEST_F(Drags, FileManagerTextBesideTheURLsAddsNoItem)
{
    view.registerForDraggedFiles();
    const auto data = fileManagerDrag({cxfFile()});
    ASSERT_TRUE(data->hasText());

    EXPECT_EQ(Pasteboard(data.get()).items().size(), 1);
    EXPECT_TRUE(enterAndDrop(view, *data));
    ASSERT_EQ(delegate.deliveries.size(), 1u);
    EXPECT_EQ(delegate.deliveries[0].urls->size(), 1);
}

struct FolderCase {
    const char* name;
    void (KPFileDropView::*registerFor)();
    bool accepted;
    std::optional<Method> delivered;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class FolderDrags : public Drags, public testing::WithParamInterface<FolderCase> {};

TEST_P(FolderDrags, AFolderGoesWhereTheModeSays)
{
    const FolderCase& c = GetParam();
    (view.*c.registerFor)();
    const QString folder = dir.filePath(QStringLiteral("Measurements"));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("Measurements")));
    const auto data = fileManagerDrag({folder});

    EXPECT_EQ(enterAndDrop(view, *data), c.accepted);

    if (c.delivered) {
        ASSERT_EQ(delegate.deliveries.size(), 1u);
        EXPECT_EQ(delegate.deliveries[0].method, *c.delivered);
        EXPECT_EQ(delegate.deliveries[0].urls, fileURLs({folder}));
    } else {
        EXPECT_TRUE(delegate.deliveries.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FolderDrags,
    testing::Values(FolderCase{"Files", &KPFileDropView::registerForDraggedFiles, false, std::nullopt},
                    FolderCase{"Folders", &KPFileDropView::registerForDraggedFolders, true,
                               Method::dropViewTakeFolders},
                    FolderCase{"FilesAndFolders", &KPFileDropView::registerForDraggedFilesAndFolders, true,
                               Method::dropViewTakeFilesAndFolders},
                    FolderCase{"Images", &KPFileDropView::registerForDraggedImages, false, std::nullopt}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST_F(Drags, FolderModeTakesNoFile)
{
    view.registerForDraggedFolders();
    const auto data = fileManagerDrag({cxfFile()});

    EXPECT_EQ(enter(view, *data), Qt::IgnoreAction);
}

TEST_F(Drags, FileNamesOnlyWithoutATakerAreBeepedAndLogged)
{
    RecordingDelegate bare({});
    view.setDragDelegate(&bare);
    view.setAcceptableDragUTIs({NSFilenamesPboardType});
    QMimeData data;
    data.setData(NSFilenamesPboardType, "<array><string>/tmp/reference.cxf</string></array>");
    LogCapture log;

    EXPECT_TRUE(enterAndDrop(view, data));

    EXPECT_EQ(feedback.beeps, 1);
    EXPECT_EQ(log.lines,
              QStringList{QStringLiteral("No delegate method implemented to accept the specified drag types")});
    EXPECT_TRUE(bare.deliveries.empty());
}

TEST_F(Drags, FileNamesAloneAreNotAFile)
{
    view.registerForDraggedFiles();
    QMimeData data;
    data.setData(NSFilenamesPboardType, "<array><string>/tmp/reference.cxf</string></array>");

    EXPECT_EQ(enter(view, data), Qt::IgnoreAction);
}

TEST_F(Drags, RefusingDropsRefusesEveryDrag)
{
    view.registerForDraggedFiles();
    view.setAcceptsDrop(false);
    const auto data = fileManagerDrag({cxfFile()});

    EXPECT_EQ(enter(view, *data), Qt::IgnoreAction);
    EXPECT_FALSE(view.dragInProgress());

    view.setAcceptsDrop(true);
    EXPECT_NE(enter(view, *data), Qt::IgnoreAction);
}

TEST_F(Drags, SourceOfferingNoOperationIsRefused)
{
    view.registerForDraggedFiles();
    const auto data = fileManagerDrag({cxfFile()});

    EXPECT_EQ(enter(view, *data, Qt::IgnoreAction), Qt::IgnoreAction);
}

TEST_F(Drags, DelegateDecisionReplacesTheTypesButNotTheCountOrTheSwitch)
{
    RecordingDelegate judge({Method::dropViewCanTakeDataFromPasteboard});
    judge.canTake = true;
    view.setDragDelegate(&judge);
    view.registerForDraggedFolders();
    QMimeData text;
    text.setText(QStringLiteral("anything"));
    const auto two = fileManagerDrag({cxfFile(), writeFile(dir, QStringLiteral("sample.cxf"), kCxFDocument)});

    EXPECT_NE(enter(view, text), Qt::IgnoreAction);
    EXPECT_EQ(judge.askedWithSender, std::vector<bool>{true});
    EXPECT_EQ(enter(view, *two), Qt::IgnoreAction);
    view.setAcceptsDrop(false);
    EXPECT_EQ(enter(view, text), Qt::IgnoreAction);
    judge.canTake = false;
    view.setAcceptsDrop(true);
    EXPECT_EQ(enter(view, text), Qt::IgnoreAction);
}

TEST_F(Drags, DelegateTakingThePasteboardReceivesEveryDropWhateverTheMode)
{
    RecordingDelegate taker({Method::dropViewCanTakeDataFromPasteboard, Method::dropViewTakeDataFromPasteboard,
                             Method::dropViewTakeFiles, Method::dropViewTakeFolders, Method::dropViewTakeImages});
    taker.canTake = true;
    view.setDragDelegate(&taker);
    const auto data = fileManagerDrag({cxfFile()});

    for (auto registerFor : {&KPFileDropView::registerForDraggedFiles,
                             &KPFileDropView::registerForDraggedFilesAndFolders,
                             &KPFileDropView::registerForDraggedImages}) {
        (view.*registerFor)();
        EXPECT_TRUE(enterAndDrop(view, *data));
    }

    ASSERT_EQ(taker.deliveries.size(), 3u);
    for (const Delivery& delivery : taker.deliveries)
        EXPECT_EQ(delivery.method, Method::dropViewTakeDataFromPasteboard);
}

TEST_F(Drags, DelegateWithoutTheModesMethodGetsNothingAndNoBeep)
{
    RecordingDelegate foldersOnly({Method::dropViewTakeFolders});
    view.setDragDelegate(&foldersOnly);
    view.registerForDraggedFiles();
    const auto data = fileManagerDrag({cxfFile()});
    LogCapture log;

    EXPECT_TRUE(enterAndDrop(view, *data));

    EXPECT_TRUE(foldersOnly.deliveries.empty());
    EXPECT_EQ(feedback.beeps, 0);
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(Drags, ImageFilesThatLoadAreDeliveredInOrder)
{
    view.registerForDraggedImages();
    view.setAcceptableDragCount(3);
    const QString red = dir.filePath(QStringLiteral("red.png"));
    const QString blue = dir.filePath(QStringLiteral("blue.png"));
    QImage(4, 4, QImage::Format_RGB32).save(red);
    QImage(8, 8, QImage::Format_RGB32).save(blue);
    const QString broken = writeFile(dir, QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    const auto data = fileManagerDrag({red, broken, blue});

    EXPECT_TRUE(enterAndDrop(view, *data));

    ASSERT_EQ(delegate.deliveries.size(), 1u);
    EXPECT_EQ(delegate.deliveries[0].method, Method::dropViewTakeImages);
    EXPECT_EQ(delegate.deliveries[0].images, 2);
}

TEST_F(Drags, ImageDataIsTakenWhenNoImageFileIsDropped)
{
    view.registerForDraggedImages();
    QMimeData data;
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    data.setImageData(image);

    EXPECT_TRUE(enterAndDrop(view, data));

    ASSERT_EQ(delegate.deliveries.size(), 1u);
    EXPECT_EQ(delegate.deliveries[0].images, 1);
}

TEST_F(Drags, ImageFilesThatAllFailDeliverNothing)
{
    view.registerForDraggedImages();
    const QString broken = writeFile(dir, QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    const auto data = fileManagerDrag({broken});

    EXPECT_TRUE(enterAndDrop(view, *data));

    EXPECT_TRUE(delegate.deliveries.empty());
}

} // namespace
