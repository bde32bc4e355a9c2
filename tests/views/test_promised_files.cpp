// Promised files: a source that writes its file only after the drop, into the
// folder the view tells it, and the poll that waits for the file.
#include "DropTestSupport.h"

#include "platform/gui/Pasteboard.h"
#include "platform/TypeIdentifiers.h"

#include <QTest>
#include <QTimer>
#include <QUuid>

#include <ostream>

using namespace droptest;
using namespace TypeIdentifiers;

namespace {

// What the source does once it knows where to write.
enum class Writes { TheFileLater, NothingEver, AFolderLater };

void PrintTo(Writes writes, std::ostream* os) { *os << (writes == Writes::NothingEver ? "nothing" : "a folder"); }

// A source on the drag that promises a CxF document under a unique name and,
// told the paste location, writes it there 0.3 s later, as a camera or a
// mail program writes out what it promised.
class PromisingSource : public QMimeData, public FilePromiseSource {
public:
    explicit PromisingSource(Writes writes)
        : writes_(writes), name_(QStringLiteral("promised %1.cxf").arg(QUuid::createUuid().toString(QUuid::Id128)))
    {
        setData(kPasteboardTypeFilePromiseContent, kCxFXRiteType.toUtf8());
        setData(kPasteboardTypeFileURLPromise,
                QUrl::fromLocalFile(QStringLiteral("/Volumes/Instrument/") + name_).toEncoded());
    }

    void setPasteLocation(const QUrl& directory) const override
    {
        pasteLocation = directory;
        const QString path = QDir(directory.toLocalFile()).filePath(name_);
        if (writes_ == Writes::TheFileLater)
            QTimer::singleShot(300, qApp, [path] { writeFile(QDir(), path, kCxFDocument); });
        if (writes_ == Writes::AFolderLater)
            QTimer::singleShot(300, qApp, [path] { QDir().mkpath(path); });
    }

    QString promisedPath() const { return QDir(QDir::tempPath()).filePath(name_); }

    mutable std::optional<QUrl> pasteLocation;

private:
    Writes writes_;
    QString name_;
};

class PromisedFiles : public DropViewTest {
protected:
    void SetUp() override
    {
        DropViewTest::SetUp();
        view.setDragDelegate(&delegate);
        view.registerForDraggedFiles();
    }
    void TearDown() override
    {
        QFile::remove(source->promisedPath());
        QDir().rmdir(source->promisedPath());
        DropViewTest::TearDown();
    }
    void useSource(Writes writes) { source = std::make_unique<PromisingSource>(writes); }
    bool delivered(int timeoutMilliseconds)
    {
        return QTest::qWaitFor([&] { return !delegate.deliveries.empty(); }, timeoutMilliseconds);
    }

    RecordingDelegate delegate{{Method::dropViewTakeFiles, Method::dropViewTakeFilesAndFolders}};
    std::unique_ptr<PromisingSource> source = std::make_unique<PromisingSource>(Writes::NothingEver);
};

TEST_F(PromisedFiles, FileWrittenAfterTheDropIsDeliveredOnceItExists)
{
    useSource(Writes::TheFileLater);

    EXPECT_TRUE(enterAndDrop(view, *source));
    EXPECT_EQ(source->pasteLocation, QUrl::fromLocalFile(QDir::tempPath() + QLatin1Char('/')));
    EXPECT_TRUE(delegate.deliveries.empty());

    ASSERT_TRUE(delivered(5000));
    ASSERT_EQ(delegate.deliveries.size(), 1u);
    EXPECT_EQ(delegate.deliveries[0].method, Method::dropViewTakeFiles);
    EXPECT_EQ(delegate.deliveries[0].urls, fileURLs({source->promisedPath()}));
}

TEST_F(PromisedFiles, FilesAndFoldersModeDeliversThePromiseAsFiles)
{
    view.registerForDraggedFilesAndFolders();
    useSource(Writes::TheFileLater);

    EXPECT_TRUE(enterAndDrop(view, *source));

    ASSERT_TRUE(delivered(5000));
    EXPECT_EQ(delegate.deliveries[0].method, Method::dropViewTakeFiles);
    EXPECT_EQ(delegate.deliveries[0].urls, fileURLs({source->promisedPath()}));
}

TEST_F(PromisedFiles, DelegateThatTakesNoFilesIsNeverSentThePromise)
{
    RecordingDelegate foldersToo({Method::dropViewTakeFilesAndFolders});
    view.setDragDelegate(&foldersToo);
    view.registerForDraggedFilesAndFolders();
    useSource(Writes::TheFileLater);

    EXPECT_TRUE(enterAndDrop(view, *source));

    EXPECT_FALSE(source->pasteLocation);
    QTest::qWait(600);
    EXPECT_TRUE(foldersToo.deliveries.empty());
}

TEST_F(PromisedFiles, FolderModeRefusesAPromise)
{
    view.registerForDraggedFolders();

    EXPECT_EQ(enter(view, *source), Qt::IgnoreAction);
}

TEST_F(PromisedFiles, URLsFilteredOutFallBackOnThePromise)
{
    useSource(Writes::TheFileLater);
    source->setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("not there.cxf")))});

    EXPECT_TRUE(enterAndDrop(view, *source));

    ASSERT_TRUE(delivered(5000));
    EXPECT_EQ(delegate.deliveries[0].urls, fileURLs({source->promisedPath()}));
}

TEST_F(PromisedFiles, DragEnteringCancelsThePollEvenWhenRefused)
{
    useSource(Writes::TheFileLater);
    ASSERT_TRUE(enterAndDrop(view, *source));

    view.setAcceptsDrop(false);
    QMimeData other;
    other.setText(QStringLiteral("passing by"));
    EXPECT_EQ(enter(view, other), Qt::IgnoreAction);

    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(source->promisedPath()); }, 5000));
    QTest::qWait(300);
    EXPECT_TRUE(delegate.deliveries.empty());
}

class PromiseTimeOut : public PromisedFiles, public testing::WithParamInterface<Writes> {};

// A hundred attempts 0.1 s apart: about ten seconds each.
TEST_P(PromiseTimeOut, PromiseThatNeverArrivesAsAFileDeliversNone)
{
    useSource(GetParam());

    EXPECT_TRUE(enterAndDrop(view, *source));

    ASSERT_TRUE(delivered(20000));
    ASSERT_EQ(delegate.deliveries.size(), 1u);
    EXPECT_EQ(delegate.deliveries[0].method, Method::dropViewTakeFiles);
    EXPECT_FALSE(delegate.deliveries[0].urls.has_value());
    EXPECT_EQ(feedback.beeps, 0);
    QTest::qWait(300);
    EXPECT_EQ(delegate.deliveries.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sources, PromiseTimeOut, testing::Values(Writes::NothingEver, Writes::AFolderLater),
                         [](const testing::TestParamInfo<Writes>& info) {
                             return info.param == Writes::NothingEver ? "NothingWritten" : "FolderWritten";
                         });

} // namespace
