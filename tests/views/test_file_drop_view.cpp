// The view's configuration: defaults, registration modes and their messages,
// and the validation of Paste.
#include "DropTestSupport.h"

#include "platform/TypeIdentifiers.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTranslator>

#include <cstdint>

using namespace droptest;
using namespace TypeIdentifiers;

namespace {

TEST(FileDropView, DefaultsAcceptNothingYet)
{
    const KPFileDropView view;

    EXPECT_EQ(view.message(), QStringLiteral("Drop a file here"));
    EXPECT_TRUE(view.acceptsDrop());
    EXPECT_FALSE(view.dragInProgress());
    EXPECT_EQ(view.acceptableDragCount(), 1u);
    EXPECT_EQ(view.registeredTypes(), KPFileDropView::ByTypeIdentifiers);
    EXPECT_TRUE(view.acceptableDragUTIs().isEmpty());
    EXPECT_EQ(view.dragDelegate(), nullptr);
    EXPECT_TRUE(view.showArrow());
    EXPECT_FALSE(view.flipArrow());
    EXPECT_TRUE(view.showBorder());
    EXPECT_TRUE(view.drawMessageShadow());
    EXPECT_FALSE(view.allowsDrag());
    EXPECT_EQ(view.primaryColor(), QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3));
    EXPECT_FALSE(view.backgroundColor().isValid());
}

TEST(FileDropView, RefusingDropsKeepsDragEventsComing)
{
    KPFileDropView view;
    view.setAcceptsDrop(false);

    EXPECT_TRUE(view.acceptDrops());
}

struct Registration {
    const char* name;
    void (KPFileDropView::*registerFor)();
    std::int64_t mode;
    QStringList types;
    QString one;
    QString many;
};

void PrintTo(const Registration& r, std::ostream* os) { *os << r.name; }

class Registrations : public testing::TestWithParam<Registration> {};

TEST_P(Registrations, SetTheModeTypesAndTheMessageForTheCount)
{
    const Registration& r = GetParam();
    KPFileDropView view;

    (view.*r.registerFor)();
    EXPECT_EQ(view.registeredTypes(), r.mode);
    EXPECT_EQ(view.acceptableDragUTIs(), r.types);
    EXPECT_EQ(view.message(), r.one);

    view.setAcceptableDragCount(3);
    EXPECT_EQ(view.message(), r.many);
    view.setAcceptableDragCount(0);
    EXPECT_EQ(view.message(), r.many);
    view.setAcceptableDragCount(1);
    EXPECT_EQ(view.message(), r.one);
}

TEST_P(Registrations, TypeIdentifiersAfterwardsSwitchToModeZeroAndKeepTheMessage)
{
    const Registration& r = GetParam();
    KPFileDropView view;
    (view.*r.registerFor)();

    view.setAcceptableDragUTIs({kCxFXRiteType});
    view.setAcceptableDragCount(2);

    EXPECT_EQ(view.registeredTypes(), KPFileDropView::ByTypeIdentifiers);
    EXPECT_EQ(view.acceptableDragUTIs(), QStringList{kCxFXRiteType});
    EXPECT_EQ(view.message(), r.one);
}

const QStringList kFileTypes{kUTTypeFileURL, QStringLiteral("com.apple.pasteboard.promised-file-url"),
                             QStringLiteral("com.apple.pasteboard.promised-file-content-type")};

INSTANTIATE_TEST_SUITE_P(
    Modes, Registrations,
    testing::Values(Registration{"Files", &KPFileDropView::registerForDraggedFiles, 1, kFileTypes,
                                 QStringLiteral("Drop a file here"), QStringLiteral("Drop files here")},
                    Registration{"Folders", &KPFileDropView::registerForDraggedFolders, 2, {kUTTypeFileURL},
                                 QStringLiteral("Drop a folder here"), QStringLiteral("Drop folders here")},
                    Registration{"FilesAndFolders", &KPFileDropView::registerForDraggedFilesAndFolders, 3,
                                 kFileTypes, QStringLiteral("Drop a file or folder here"),
                                 QStringLiteral("Drop files or folders here")},
                    Registration{"Images", &KPFileDropView::registerForDraggedImages, 4,
                                 {kUTTypeFileURL, kUTTypeImage}, QStringLiteral("Drop an image here"),
                                 QStringLiteral("Drop images here")}),
    [](const testing::TestParamInfo<Registration>& info) { return std::string(info.param.name); });

// Counts the paints of a shown view.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paintsAfterEvents()
    {
        paints = 0;
        QCoreApplication::processEvents();
        return paints;
    }
    int paints = 0;
};

TEST(FileDropView, RedrawsOnlyForAChangeOfTheHighlightOrTheSwitchButAlwaysForAMessage)
{
    KPFileDropView view;
    view.resize(80, 60);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    PaintCounter counter(view);
    counter.paintsAfterEvents();

    view.setDragInProgress(false);
    view.setAcceptsDrop(true);
    view.setShowBorder(false);
    EXPECT_EQ(counter.paintsAfterEvents(), 0);
    view.setDragInProgress(true);
    EXPECT_GT(counter.paintsAfterEvents(), 0);
    view.setAcceptsDrop(false);
    EXPECT_GT(counter.paintsAfterEvents(), 0);
    view.setMessage(view.message());
    EXPECT_GT(counter.paintsAfterEvents(), 0);
}

TEST(FileDropView, CountInModeZeroKeepsTheMessage)
{
    KPFileDropView view;
    view.setMessage(QStringLiteral("Drop a CxF document"));

    view.setAcceptableDragCount(5);

    EXPECT_EQ(view.message(), QStringLiteral("Drop a CxF document"));
    EXPECT_EQ(view.acceptableDragCount(), 5u);
}

// Answers the English text in capitals, as a translation would replace it.
class ShoutingTranslator : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return QString::fromUtf8(sourceText).toUpper();
    }
    bool isEmpty() const override { return false; }
};

TEST(FileDropView, ModeMessagesAreLookedUpByTheirEnglishText)
{
    ShoutingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    KPFileDropView view;
    const QString initial = view.message();
    view.registerForDraggedFolders();
    const QString folders = view.message();
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(initial, QStringLiteral("Drop a file here"));
    EXPECT_EQ(folders, QStringLiteral("DROP A FOLDER HERE"));
}

class PasteValidation : public DropViewTest {
protected:
    void SetUp() override
    {
        DropViewTest::SetUp();
        view.registerForDraggedFiles();
        paste.setProperty(KPFileDropView::kCommandProperty, QString::fromLatin1(KPFileDropView::kPasteCommand));
        copy.setProperty(KPFileDropView::kCommandProperty, QStringLiteral("copy"));
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        DropViewTest::TearDown();
    }
    void putFileOnClipboard()
    {
        const QString path = writeFile(dir, QStringLiteral("reference.cxf"), kCxFDocument);
        QGuiApplication::clipboard()->setMimeData(fileManagerDrag({path}).release());
    }

    QAction paste;
    QAction copy;
};

TEST_F(PasteValidation, PasteIsEnabledExactlyWhenTheClipboardCanBeTaken)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("not a file"));
    EXPECT_FALSE(view.validateUserInterfaceItem(paste));

    putFileOnClipboard();
    EXPECT_TRUE(view.validateUserInterfaceItem(paste));
    EXPECT_FALSE(view.validateUserInterfaceItem(copy));
    EXPECT_FALSE(view.validateUserInterfaceItem(QAction()));
}

TEST_F(PasteValidation, DelegateDecidesWithoutASender)
{
    RecordingDelegate delegate({Method::dropViewCanTakeDataFromPasteboard});
    delegate.canTake = true;
    view.setDragDelegate(&delegate);
    QGuiApplication::clipboard()->setText(QStringLiteral("anything"));

    EXPECT_TRUE(view.validateUserInterfaceItem(paste));
    EXPECT_EQ(delegate.askedWithSender, std::vector<bool>{false});
}

} // namespace
