// The main window with its controller: documents dropped on, or opened into,
// the two swatches reach the controller, whose results show in the fields.
#include "window/AppDelegate.h"
#include "window/MainWindow.h"
#include "tests/window/WindowTestSupport.h"
#include "platform/UserDefaults.h"
#include "tests/views/MenuTestSupport.h"
#include "views/BkgndColorView.h"
#include "window/PatchTable.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QPalette>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace menutest;

// Compared whole with the field's palette colour, so the controller has to set exactly this RGB
// value, not a near shade.
const QColor kRed = QColor::fromRgbF(0.8f, 0, 0, 1);

// A line edit fills the area behind its text with the palette's Base role, so the colour can be
// tested without painting the widget.
QColor background(const QLineEdit& field) { return field.palette().color(QPalette::Base); }

// Leaves out the alpha and puts the three coordinates in an array, whose == compares them exactly
// and lets one expectation cover a whole colour.
std::array<double, 3> labOf(const ColorTuple& c) { return {c.c1, c.c2, c.c3}; }

// A file manager's drag of one document, entered and dropped as the window system sends it, and read.
bool dropDocument(BkgndColorView& swatch, const QString& path)
{
    // Both events keep just a pointer to this data, so it has to outlive them; it lives until the
    // function returns.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&swatch, &enter);
    // A window system sends no drop to a widget that refused the enter, so a refusal ends the drag
    // here and the swatch's drop handler is not reached.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&swatch, &drop);
    // Waiting needs the controller itself, while the swatch may hold some other delegate or none.
    // In that case the cast yields null and the function returns without waiting.
    if (const auto* controller = dynamic_cast<const AppDelegate*>(swatch.delegate()))
        waitUntilLoaded(*controller);
    // Tells whether the swatch took the drop, not whether the document could be read. Tests check
    // the colour, the labels or the recorded feedback for that.
    return drop.isAccepted();
}

// GoogleTest builds this object anew for each test, so no colours, recent documents or feedback
// carry over from one test to the next. Tests drive the window, wait for the controller to finish
// loading, then read the window's fields, the controller's values and the recorded feedback. The
// clipboard is the exception: it belongs to the application and outlives the fixture.
class MainWindowTest : public testing::Test {
protected:
    // The settings file lies in the temporary folder, so a test neither reads nor changes the
    // settings of the person running it.
    MainWindowTest() : defaults(folder.filePath("labmatch.ini"))
    {
        // The body runs after the members are built, the controller and the window included, so
        // the tolerance has to be looked up when colours are compared and not once at
        // construction.
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}});
    }

    // Expected values for reference L*a*b* 50, 20, 30 against sample 52, 22, 28. Lightness, chroma
    // and hue differences are shown already divided by their CMC(2:1) weights; the hue angle is a
    // plain difference in degrees.
    void expectTheFixturesCompared() const
    {
        // The root of the sum of the squares of the three weighted parts: 0.9189² + 0.2029² +
        // 3.4352² is about 12.686, whose root is 3.5618.
        EXPECT_EQ(window.delta_E_tf()->text(), "3.5618");
        // The lightness weight at L 50 is 0.040975·50 / (1 + 0.01765·50) = 1.0883, doubled by the
        // 2 of 2:1, so the difference of 2 becomes 2 / 2.1766 = 0.9189.
        EXPECT_EQ(window.delta_L_tf()->text(), "0.9189");
        // Chroma falls from √(20² + 30²) = 36.056 to √(22² + 28²) = 35.609. That is -0.4465,
        // divided by the chroma weight 2.2004 at the reference.
        EXPECT_EQ(window.delta_C_tf()->text(), "-0.2029");
        // What the a and b differences leave once chroma is taken out: √(2² + 2² - 0.4465²) =
        // 2.793, divided by the hue weight. It is shown without a minus sign although the angle
        // below falls.
        EXPECT_EQ(window.delta_H_cmc_tf()->text(), "3.4352");
        // The reference's hue angle is atan2(30, 20) = 56.310° and the sample's atan2(28, 22) =
        // 51.843°, so sample minus reference is negative.
        EXPECT_EQ(window.delta_H_tf()->text(), "-4.4672");
        EXPECT_EQ(background(*window.delta_E_tf()), kRed); // 3.56 against 2.5
    }

    // The order of these members matters: each is built after those above it and destroyed before
    // them. The defaults need the folder's path, the controller points to the defaults, and the
    // window refers to the controller, so the window has to go first.
    QTemporaryDir folder;
    UserDefaults defaults;
    AppDelegate controller{&defaults};
    RecordingFeedback feedback;
    MainWindow window{controller};
};

TEST_F(MainWindowTest, DroppedDocumentsAreComparedInTheFields)
{
    EXPECT_TRUE(dropDocument(*window.dragView1(), fixturePath("reference.cxf")));
    EXPECT_TRUE(dropDocument(*window.dragView2(), fixturePath("sample.cxf")));

    expectTheFixturesCompared();
    EXPECT_EQ(window.dragView1()->labLabel(), "D50 L*a*b*: 50.000, 20.000, 30.000");
    EXPECT_EQ(window.dragView2()->labLabel(), "D50 L*a*b*: 52.000, 22.000, 28.000");
    // The label joins its two parts with two en dashes, written as escapes because they are easily
    // taken for hyphens.
    EXPECT_EQ(window.dragView1()->swatchLabel(), QString("Reference \u2013\u2013 one patch"));
    // Successful documents are silent: neither a beep nor an alert was recorded.
    EXPECT_TRUE(feedback.events.isEmpty());
}

TEST_F(MainWindowTest, OpenedDocumentsGoToReferenceThenSample)
{
    window.openDocuments({fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    waitUntilLoaded(controller);

    expectTheFixturesCompared();
    // The colour is held in two places, by the controller for the arithmetic and by the swatch for
    // display, so both are checked against swapped or stale values.
    EXPECT_EQ(controller.lab_1.c1, 50);
    EXPECT_EQ(controller.lab_2.c1, 52);
    EXPECT_EQ(window.dragView1()->labColor().c1, 50);
    EXPECT_EQ(window.dragView2()->labColor().c1, 52);
}

TEST_F(MainWindowTest, OneOpenedDocumentFillsOnlyTheReference)
{
    window.openDocuments({fixturePath("reference.cxf")});
    waitUntilLoaded(controller);

    EXPECT_TRUE(controller.lab_1_defined());
    EXPECT_FALSE(controller.lab_2_defined());
    // An alpha of 0 marks a swatch without a colour; the coordinates alone could not, since 0, 0,
    // 0 is a valid L*a*b* colour.
    EXPECT_EQ(window.dragView2()->labColor().alpha, 0);
    // With one colour there is nothing to compare, and the field stays blank instead of showing a
    // zero that would read as a perfect match.
    EXPECT_TRUE(window.delta_E_tf()->text().isEmpty());
}

// Started from a file manager there is no terminal: the window says it too.
TEST_F(MainWindowTest, AMissingDocumentIsToldOnTheStandardErrorAndInAnAlert)
{
    // Has to exist before the documents are opened, or the message would be gone before anything
    // listened.
    LogCapture log;
    window.openDocuments({folder.filePath("gone.cxf"), fixturePath("sample.cxf")});
    waitUntilLoaded(controller);

    // Comparing the whole list also proves that the readable second document logged nothing.
    EXPECT_EQ(log.lines, QStringList(folder.filePath("gone.cxf") + ": no such file"));
    EXPECT_EQ(feedback.events, QStringList({"beep", "alert"}));
    ASSERT_EQ(feedback.alerts.size(), 1u);
    EXPECT_EQ(feedback.alerts[0].title, "The document “gone.cxf” cannot be used.");
    EXPECT_EQ(feedback.alerts[0].message, "no such file");
    EXPECT_EQ(feedback.alerts[0].subject, "Reference: gone.cxf");
    // A failed first document does not move the second one up: position in the list decides the
    // swatch, so the sample still lands in Sample and Reference stays empty.
    EXPECT_FALSE(controller.lab_1_defined());
    EXPECT_TRUE(controller.lab_2_defined());
}

TEST_F(MainWindowTest, ControllerIsWiredToTheWindow)
{
    EXPECT_EQ(controller.window(), &window);
    // The cast takes the window's swatch to its LabColorReceiver base, so that both sides are
    // compared as pointers of one type.
    EXPECT_EQ(controller.dragView1(), static_cast<LabColorReceiver*>(window.dragView1()));
    EXPECT_EQ(controller.dragView2(), static_cast<LabColorReceiver*>(window.dragView2()));
    // The link has to hold in both directions: swatches hand their documents to the delegate, and
    // the controller writes results back through the pointers checked above.
    EXPECT_EQ(window.dragView1()->delegate(), &controller);
    EXPECT_EQ(window.dragView2()->delegate(), &controller);
    EXPECT_EQ(controller.delta_E_tf(), window.delta_E_tf());
    EXPECT_EQ(controller.delta_L_tf(), window.delta_L_tf());
    EXPECT_EQ(controller.delta_C_tf(), window.delta_C_tf());
    EXPECT_EQ(controller.delta_H_cmc_tf(), window.delta_H_cmc_tf());
    EXPECT_EQ(controller.delta_H_tf(), window.delta_H_tf());
}

TEST_F(MainWindowTest, ShowsTheTitleLabelsAndReadOnlyFields)
{
    EXPECT_EQ(window.windowTitle(), "Labmatch");
    QStringList labels;
    for (const QLabel* label : window.findChildren<QLabel*>())
        labels << label->text();
    // Looks the texts up among the window's labels in whatever order they come, so further labels
    // do not break the test.
    for (const char* text : {"Reference", "Sample", "ΔE CMC(2:1)", "ΔL", "ΔC", "ΔH", "Δh (°)"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    for (const QLineEdit* field : {window.delta_E_tf(), window.delta_L_tf(), window.delta_C_tf(),
                                   window.delta_H_cmc_tf(), window.delta_H_tf()}) {
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_TRUE(field->autoFillBackground());
    }
}

TEST_F(MainWindowTest, TheSampleSwatchsMenuChoosesThePatchThatIsCompared)
{
    ASSERT_TRUE(dropDocument(*window.dragView1(), fixturePath("reference.cxf")));
    ASSERT_TRUE(dropDocument(*window.dragView2(), fixturePath("batch-a.cxf")));
    // Kept as text so the way back to the average can be checked against exactly what was shown
    // before.
    const QString averaged = window.delta_E_tf()->text();
    {
        // The menu lives in its own block because its entries and check mark are made when it is
        // filled; a second, fresh menu has to be built to see the new choice.
        QMenu menu;
        ASSERT_TRUE(window.dragView2()->addPatchChoices(menu));
        EXPECT_EQ(visibleEntries(menu), QStringList({"Average of all patches", "A1", "A2", "A3"}));
        entry(menu, "A3")->trigger();
        waitUntilLoaded(controller);
    }
    EXPECT_EQ(window.dragView2()->labLabel(), "D50 L*a*b*: 54.000, 14.000, -6.000");
    EXPECT_EQ(controller.lab_2.c1, 54);
    // Choosing a patch has to recompute the differences too, not just repaint the swatch.
    EXPECT_NE(window.delta_E_tf()->text(), averaged);
    {
        QMenu menu;
        ASSERT_TRUE(window.dragView2()->addPatchChoices(menu));
        EXPECT_EQ(checkedEntries(menu), QStringList("A3"));
        entry(menu, "Average of all patches")->trigger();
        waitUntilLoaded(controller);
    }
    EXPECT_EQ(window.dragView2()->labLabel(), "D50 L*a*b*: 52.000, 12.000, -8.000");
    EXPECT_EQ(window.delta_E_tf()->text(), averaged);

    QMenu single;
    EXPECT_FALSE(window.dragView1()->addPatchChoices(single)); // the reference's one patch
    ASSERT_TRUE(dropDocument(*window.dragView2(), fixturePath("sample.cxf")));
    // The batch's choices go with the batch: once a document of one patch replaces it, the same
    // swatch offers none.
    EXPECT_FALSE(window.dragView2()->addPatchChoices(single));
    EXPECT_TRUE(feedback.events.isEmpty());
}

// ColorPort's 144 patches are named "1" to "144".
TEST_F(MainWindowTest, ColorPortsPatchesAreFoundInThePicker)
{
    ASSERT_TRUE(dropDocument(*window.dragView2(),
                             fixturePath("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf")));
    PatchPicker* picker = window.dragView2()->openPatchPicker(QPoint(0, 0));
    ASSERT_NE(picker, nullptr);
    // 144 patches and the row for their average.
    EXPECT_EQ(shownRows(*picker).size(), 145);
    QTest::keyClicks(picker->searchField(), "14");
    // The search matches anywhere in a name, so "14" finds 114 and 140 to 144 as well as 14
    // itself. The average's row stays although its text does not match.
    EXPECT_EQ(shownRows(*picker), QStringList({"Average of all patches", "14", "114", "140", "141", "142", "143", "144"}));
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_EQ(window.dragView2()->labColor().c1, controller.lab_2.c1);
    // Return takes the first match, patch "14", and not the average's row above it. Choices count
    // patches from 0, hence 13.
    EXPECT_EQ(controller.patchChoice(window.dragView2()).chosen, 13);
}

} // namespace

namespace {

// The Open commands, the recent documents and Paste go through the swatch's
// own import, as a drop does.
TEST_F(MainWindowTest, TheOpenCommandsReachTheImportOfADrop)
{
    QStringList asked;
    QString chosen = fixturePath("reference.cxf");
    // Stands in for the file dialog, which would block the test. Both variables are captured by
    // reference, so a later change to chosen alters the next answer.
    window.setDocumentChooser([&](const QString& title) {
        asked << title;
        return chosen;
    });
    QMenu* file = menuTitled(window, "File");
    ASSERT_NE(file, nullptr);
    QAction* openReference = actionReading(file->actions(), "Open Reference…");
    QAction* openSample = actionReading(file->actions(), "Open Sample…");
    ASSERT_TRUE(openReference && openSample);
    EXPECT_EQ(openReference->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(openSample->shortcut(), QKeySequence("Ctrl+Shift+O"));

    openReference->trigger();
    waitUntilLoaded(controller);
    chosen = fixturePath("sample.cxf");
    openSample->trigger();
    waitUntilLoaded(controller);
    EXPECT_EQ(asked, QStringList({"Open Reference", "Open Sample"}));
    expectTheFixturesCompared();

    chosen.clear(); // the dialog cancelled
    openReference->trigger();
    waitUntilLoaded(controller);
    // An empty path from the chooser means cancelled: it counts as no error, and the lists checked
    // next keep their single entries.
    EXPECT_TRUE(feedback.events.isEmpty());
    EXPECT_EQ(controller.recentDocuments(window.dragView1()), QStringList(fixturePath("reference.cxf")));
    EXPECT_EQ(controller.recentDocuments(window.dragView2()), QStringList(fixturePath("sample.cxf")));
}

TEST_F(MainWindowTest, OpenRecentOffersEachSwatchsDocumentsLatestFirst)
{
    window.openDocuments({fixturePath("batch-a.cxf"), fixturePath("sample.cxf")});
    waitUntilLoaded(controller);
    window.dragView1()->takeDocumentAtPath(fixturePath("reference.cxf"));
    waitUntilLoaded(controller);
    window.dragView1()->takeDocumentAtPath(folder.filePath("gone.cxf")); // not kept
    QMenu* file = menuTitled(window, "File");
    QMenu* recent = actionReading(file->actions(), "Open Recent")->menu();
    // The menu is not popped up here, so the signal that announces it is sent by hand before the
    // entries are read.
    emit file->aboutToShow();
    QStringList entries;
    for (const QAction* action : recent->actions())
        entries << (action->isSeparator() ? "— " + action->text() : action->text());
    EXPECT_EQ(entries, QStringList({"— Reference", "reference.cxf", "batch-a.cxf", "— Sample", "sample.cxf"}));

    actionReading(recent->actions(), "batch-a.cxf")->trigger();
    waitUntilLoaded(controller);
    // Opening a document again moves it to the front. value(0) gives an empty string for an empty
    // list, so a failure is reported instead of ending in an index out of range.
    EXPECT_EQ(controller.recentDocuments(window.dragView1()).value(0), fixturePath("batch-a.cxf"));
    // The L of the average over batch-a's patches, which is what a document of several patches
    // shows until one is chosen.
    EXPECT_DOUBLE_EQ(controller.lab_1.c1, 52);
}

TEST_F(MainWindowTest, PasteGoesIntoTheFocusedSwatchWhenItCanTakeTheClipboard)
{
    // A widget gets the keyboard focus only once its window is shown, and Paste follows the focus.
    window.show();
    QAction* paste = window.pasteAction();
    EXPECT_EQ(paste->shortcut(), QKeySequence(QKeySequence::Paste));
    // The clipboard takes ownership in setMimeData, so this is neither deleted here nor placed on
    // the stack.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(fixturePath("sample.cxf"))});
    QGuiApplication::clipboard()->setMimeData(data);

    window.delta_E_tf()->setFocus();
    // Lets the focus change, and below the clipboard change, be delivered before the action's
    // state is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(paste->isEnabled()); // no swatch has the focus
    window.dragView2()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(paste->isEnabled());
    paste->trigger();
    waitUntilLoaded(controller);
    EXPECT_TRUE(controller.lab_2_defined());

    QGuiApplication::clipboard()->setText(QStringLiteral("not a document"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(paste->isEnabled());
    // The clipboard is shared by the whole test program, so nothing is left in it for a later
    // test.
    QGuiApplication::clipboard()->clear();
}

// Text copied from an editor or a mail, as XML or as plain text, is taken as
// the file it was copied from would be dropped: the same colour, the same alert.
TEST_F(MainWindowTest, PasteTakesCxfAndCgatsText)
{
    window.show();
    window.dragView2()->setFocus();
    const struct {
        QString fixture, format;
    } cases[] = {
        {"sample.cxf", "text/plain"},
        {"batch-a.cxf", "application/xml"},
        {"cgats-24-patches-lab.txt", "text/plain"},
        {"cgats-xyz-batch-a.txt", "text/plain"},
    };
    // Each text is pasted into Sample and its file dropped on Reference; the two routes have to
    // agree, so no expected colours need to be written down here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture.toStdString() + " as " + c.format.toStdString());
        QFile file(fixturePath(c.fixture));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Made anew in each round, since the clipboard owns the data it was given and deletes it
        // when the next one is set.
        auto* data = new QMimeData;
        data->setData(c.format, file.readAll());
        QGuiApplication::clipboard()->setMimeData(data);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window.pasteAction()->isEnabled());
        window.pasteAction()->trigger();
        waitUntilLoaded(controller);
        ASSERT_TRUE(dropDocument(*window.dragView1(), fixturePath(c.fixture)));
        EXPECT_EQ(labOf(controller.lab_2), labOf(controller.lab_1));
        EXPECT_EQ(window.dragView2()->swatchLabel(), window.dragView1()->swatchLabel());
    }
    EXPECT_TRUE(feedback.alerts.empty());

    QFile d65(fixturePath("d65.cxf"));
    ASSERT_TRUE(d65.open(QIODevice::ReadOnly));
    QGuiApplication::clipboard()->setText(QString::fromUtf8(d65.readAll()));
    QCoreApplication::processEvents();
    window.pasteAction()->trigger();
    ASSERT_EQ(feedback.alerts.size(), 1u);
    // Pasted text has no file name, so the alert names it "CxF data" where a dropped file would
    // show its own name.
    EXPECT_EQ(feedback.alerts[0].subject, "Sample: CxF data — the document is measured for D65, 2°.");
    QGuiApplication::clipboard()->clear();
}

// A drag the swatch refuses says why on the swatch while it hovers, filled or
// not; leaving, or a drag it takes, clears it.
TEST_F(MainWindowTest, ARefusedDragSaysWhyWhileItHovers)
{
    // Fills Reference and leaves Sample empty, so the loop below meets both a filled and an empty
    // swatch.
    ASSERT_TRUE(dropDocument(*window.dragView1(), fixturePath("reference.cxf")));
    const QString png = writtenFile(folder, "chart.png", "\x89PNG\r\n");
    QMimeData file, text, two, document;
    file.setUrls({QUrl::fromLocalFile(png)});
    text.setText("Dear colleague, the proof is attached.");
    two.setUrls({QUrl::fromLocalFile(fixturePath("reference.cxf")), QUrl::fromLocalFile(fixturePath("sample.cxf"))});
    document.setUrls({QUrl::fromLocalFile(fixturePath("sample.cxf"))});
    // An empty reason stands for a drag that is taken.
    const struct {
        const QMimeData* data;
        QString why;
    } cases[] = {
        {&file, "“chart.png” is not an XML document."},
        {&text, "The text is no CxF document and no CGATS text."},
        {&two, "Drop one document at a time."},
        {&document, ""},
    };
    for (BkgndColorView* swatch : {window.dragView1(), window.dragView2()})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.why.toStdString());
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, c.data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(swatch, &enter);
            // Accepted as a copy exactly when there is no reason to refuse: a refusal without a
            // text fails here, and so does a text on an accepted drag.
            EXPECT_EQ(enter.isAccepted() && enter.dropAction() == Qt::CopyAction, c.why.isEmpty());
            EXPECT_EQ(swatch->dragRefusal(), c.why);
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(swatch, &leave);
            EXPECT_EQ(swatch->dragRefusal(), "");
        }
}

TEST_F(MainWindowTest, TheOpenDialogListsEveryExtensionOfBothKindsAndAllFilesLast)
{
    // Qt separates the filters of a file dialog with two semicolons.
    const QStringList filters = MainWindow::openFilters().split(";;");
    ASSERT_EQ(filters.size(), 4);
    for (const QString extension : {"cxf", "xml", "mxf", "txt", "ti1", "ti2", "ti3", "cie", "it8", "cgats"}) {
        SCOPED_TRACE(extension.toStdString());
        // Cuts the patterns out of the parentheses: "Name (*.cxf *.CXF)" becomes "*.cxf *.CXF)",
        // loses its last character and is split at the spaces.
        const QStringList globs = filters[0].section('(', 1).chopped(1).split(' ');
        EXPECT_TRUE(globs.contains("*." + extension));
        // Patterns can be matched with regard to case, so a file named in capitals needs its own
        // pattern to be listed.
        EXPECT_TRUE(globs.contains("*." + extension.toUpper()));
    }
    EXPECT_EQ(filters.last(), "All files (*)");
}

TEST_F(MainWindowTest, TheSwatchesTakeTheFocusFirstAndOpenFromTheKeyboard)
{
    EXPECT_EQ(window.dragView1()->focusPolicy(), Qt::StrongFocus);
    // The focus chain also holds widgets that Tab passes over, such as labels, so those are
    // skipped. The chain is a ring, so the search ends at the latest when it is back at a starting
    // widget that takes Tab.
    const auto nextTabStop = [](QWidget* widget) {
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
        return widget;
    };
    EXPECT_EQ(nextTabStop(window.dragView1()), window.dragView2());
    EXPECT_EQ(nextTabStop(window.dragView2()), window.delta_E_tf());
    EXPECT_EQ(nextTabStop(window.delta_C_tf()), window.delta_H_cmc_tf());
    EXPECT_EQ(nextTabStop(window.delta_H_cmc_tf()), window.delta_H_tf());

    QStringList asked;
    window.setDocumentChooser([&](const QString& title) {
        asked << title;
        return QString();
    });
    QTest::keyClick(window.dragView2(), Qt::Key_Return);
    QTest::keyClick(window.dragView1(), Qt::Key_Space);
    QTest::keyClick(window.dragView1(), Qt::Key_A);
    // Return and Space each opened the chooser of their own swatch; the A was ignored, or there
    // would be a third entry.
    EXPECT_EQ(asked, QStringList({"Open Sample", "Open Reference"}));
}

TEST_F(MainWindowTest, EveryMenuAndCommandHasAMnemonic)
{
    for (QAction* bar : window.menuBar()->actions()) {
        // The ampersand in an action's text marks the letter that reaches it with Alt.
        EXPECT_TRUE(bar->text().contains('&')) << bar->text().toStdString();
        for (QAction* item : bar->menu()->actions())
            if (!item->isSeparator()) {
                EXPECT_TRUE(item->text().contains('&')) << item->text().toStdString();
            }
    }
}

// As desktops off the Mac lay them out; the update command is the launch's
// (see the launch tests), and Open Recent's entries are the documents'.
TEST_F(MainWindowTest, TheMenusAreFileEditViewStandardsAndHelpWithEveryCommandOnce)
{
    // Each menu has one shortcut per item, separators included, and an empty one where there is
    // none, so the two lists line up by position.
    const struct {
        const char* menu;
        QStringList items; // "-" for a separator
        QList<QKeySequence> shortcuts;
    } expected[] = {
        {"File",
         {"Open Reference…", "Open Sample…", "Open Recent", "-", "Export Report…", "Export Table…", "-", "Quit"},
         {QKeySequence("Ctrl+O"), QKeySequence("Ctrl+Shift+O"), {}, {}, {}, {}, {}, QKeySequence("Ctrl+Q")}},
        {"Edit",
         {"Copy", "Paste", "-", "Preferences…"},
         {QKeySequence::Copy, QKeySequence::Paste, {}, QKeySequence("Ctrl+,")}},
        {"View", {"Spectral Chart"}, {{}}},
        {"Standards",
         {"Use Standard as Reference…", "Save Reference as Standard…", "-", "Record Trial…", "Trend…"},
         {{}, {}, {}, {}, {}}},
        {"Help", {"About Labmatch", "About Qt"}, {{}, {}}},
    };
    QStringList bar;
    for (QAction* menu : window.menuBar()->actions())
        bar << readText(menu->text());
    EXPECT_EQ(bar, (QStringList{"File", "Edit", "View", "Standards", "Help"}));

    QStringList commands;
    QList<QKeySequence> shortcuts;
    for (const auto& menu : expected) {
        SCOPED_TRACE(menu.menu);
        QMenu* shown = menuTitled(window, menu.menu);
        ASSERT_NE(shown, nullptr);
        QStringList items, keys, expectedKeys;
        for (const QKeySequence& key : menu.shortcuts)
            expectedKeys << key.toString();
        for (QAction* item : shown->actions()) {
            items << (item->isSeparator() ? QStringLiteral("-") : readText(item->text()));
            keys << item->shortcut().toString();
            if (!item->isSeparator())
                commands << readText(item->text());
            // Items without a shortcut are left out, or their equal, empty sequences would count
            // as duplicates further down.
            if (!item->shortcut().isEmpty())
                shortcuts << item->shortcut();
        }
        EXPECT_EQ(items, menu.items);
        EXPECT_EQ(keys, expectedKeys);
    }
    // A set drops repeats, so it is smaller than the list as soon as one command occurs twice in
    // the menus.
    EXPECT_EQ(QSet<QString>(commands.begin(), commands.end()).size(), commands.size()) << "a command twice";
    EXPECT_EQ(QSet<QKeySequence>(shortcuts.begin(), shortcuts.end()).size(), shortcuts.size()) << "a shortcut twice";
    // The window's accessor and the menu have to give the same action; a second one could be
    // enabled while the entry shown stays grey.
    EXPECT_EQ(window.pasteAction(), actionReading(menuTitled(window, "Edit")->actions(), "Paste"));
    EXPECT_EQ(window.copyAction(), actionReading(menuTitled(window, "Edit")->actions(), "Copy"));
}

// Copy takes what is selected in the field that has the focus, and is there
// only for a widget that can copy.
TEST_F(MainWindowTest, CopyTakesTheSelectionOfTheFocusedField)
{
    window.openDocuments({fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    waitUntilLoaded(controller);
    window.show();
    window.dragView1()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.copyAction()->isEnabled());
    QLineEdit& field = *window.delta_C_tf();
    field.setFocus();
    QCoreApplication::processEvents();
    field.selectAll();
    EXPECT_TRUE(window.copyAction()->isEnabled());
    // Emptied first, so the text found afterwards can only have come from the copy.
    QGuiApplication::clipboard()->clear();
    window.copyAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "-0.2029");
}

// Qt keeps the interface and ties it to the object, so callers do not delete it and may use it no
// longer than the widget lives.
QAccessibleInterface& accessible(QObject* object)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(interface, nullptr);
    return *interface;
}

// What a screen reader tells of each part, before and after documents come.
TEST_F(MainWindowTest, EveryPartHasAnAccessibleNameAndDescription)
{
    const struct {
        QWidget* widget;
        const char* name;
        QAccessible::Role role;
    } parts[] = {
        {window.dragView1(), "Reference swatch", QAccessible::Button},
        {window.dragView2(), "Sample swatch", QAccessible::Button},
        {window.delta_E_tf(), "Color difference ΔE CMC(2:1)", QAccessible::EditableText},
        {window.delta_L_tf(), "Lightness difference ΔL", QAccessible::EditableText},
        {window.delta_C_tf(), "Chroma difference ΔC", QAccessible::EditableText},
        {window.delta_H_cmc_tf(), "Hue difference ΔH", QAccessible::EditableText},
        {window.delta_H_tf(), "Hue angle difference Δh in degrees", QAccessible::EditableText},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        EXPECT_EQ(accessible(part.widget).text(QAccessible::Name), QString::fromUtf8(part.name));
        EXPECT_EQ(accessible(part.widget).role(), part.role);
    }
    EXPECT_EQ(accessible(window.dragView1()).text(QAccessible::Description),
              "Drop a ColorMunki color patch or project here");
    window.openDocuments({fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    waitUntilLoaded(controller);
    // Only the beginning is compared, because more text follows the colour after the line break.
    EXPECT_TRUE(accessible(window.dragView2()).text(QAccessible::Description).startsWith("D50 L*a*b*: 52.000, 22.000, 28.000\n"));
    // The field shows the verdict by its background, which a screen reader cannot tell, so the
    // description puts it into words.
    EXPECT_EQ(accessible(window.delta_E_tf()).text(QAccessible::Description), "Fail. Outside the tolerance of 2.5");
    EXPECT_EQ(accessible(window.delta_E_tf()).text(QAccessible::Value), "3.5618");

    // The swatch's button opens a document, as its keys do.
    QStringList asked;
    window.setDocumentChooser([&](const QString& title) {
        asked << title;
        return QString();
    });
    QAccessibleActionInterface* actions = accessible(window.dragView1()).actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Presses the button as assistive software would, without a mouse or key event. The chooser
    // answers with an empty path, so no document is replaced.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(asked, QStringList{"Open Reference"});

    // The table and its verdict, once the sample holds several patches.
    window.openDocuments({fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf")});
    waitUntilLoaded(controller);
    ASSERT_NE(window.patchTable(), nullptr);
    QAccessibleInterface& table = accessible(window.patchTable()->view());
    EXPECT_EQ(table.text(QAccessible::Name), "Patch comparison");
    EXPECT_EQ(table.role(), QAccessible::Table);
    EXPECT_FALSE(table.text(QAccessible::Description).isEmpty());
    QAccessibleInterface& banner = accessible(window.patchTable()->banner());
    EXPECT_EQ(banner.text(QAccessible::Name), "Verdict");
    // The banner reads out the very text it displays, so the spoken verdict and the visible one
    // cannot differ.
    EXPECT_EQ(banner.text(QAccessible::Description), window.patchTable()->verdict()->text());
    EXPECT_TRUE(banner.text(QAccessible::Description).startsWith("FAIL"));
}

// A difference that rounds to nothing is no difference either way: nowhere a
// "-0.0000", in the fields, the swatches' values or the table.
TEST_F(MainWindowTest, NoNumberShowsANegativeZero)
{
    window.openDocuments({fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    waitUntilLoaded(controller);
    // Set by hand in place of computed results. With four decimals, plain formatting would print
    // -0.00001 as "-0.0000", and a true negative zero keeps its minus sign as well.
    controller.delta_L = -0.00001f;
    controller.delta_C = -0.0f;
    controller.delta_H = -0.00004f;
    controller.delta_H_deg = -0.00002f;
    controller.updateUI();
    for (const QLineEdit* field : {window.delta_L_tf(), window.delta_C_tf(), window.delta_H_cmc_tf(), window.delta_H_tf()})
        EXPECT_EQ(field->text(), "0.0000") << field->objectName().toStdString();
    controller.delta_H_deg = -0.00006f; // rounds away from zero
    controller.updateUI();
    // The sign is dropped for zeros alone: at four decimals -0.00006 becomes -0.0001 and keeps its
    // minus.
    EXPECT_EQ(window.delta_H_tf()->text(), "-0.0001");

    // Swatches show three decimals, so here -0.0001 already rounds to nothing.
    window.dragView1()->setLabColor({50.0, -0.0001, -0.0, 1.0});
    EXPECT_EQ(window.dragView1()->labLabel(), "D50 L*a*b*: 50.000, 0.000, 0.000");
}

// Grown for the patch table, the window, frame and all, stays on the free
// part of its screen, however near its edge it stood.
TEST_F(MainWindowTest, TheWindowStaysWithinTheScreenWhenTheTableOpens)
{
    window.show();
    const QRect room = window.screen()->availableGeometry();
    // Puts the window's corner 200 pixels from the right and 150 from the bottom of the free area,
    // so it has to be moved, not just enlarged, to hold the table.
    window.move(room.right() - 200, room.bottom() - 150);
    window.openDocuments({fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf")});
    waitUntilLoaded(controller);
    ASSERT_NE(window.patchTable(), nullptr);
    ASSERT_TRUE(window.patchTable()->isVisible());
    EXPECT_TRUE(room.contains(window.frameGeometry())) << "the window reaches beyond the screen";
    // The wanted width counts the frame, which is taken off again because width() leaves it out.
    // With a frame of 16 pixels in all, a room of 1920 asks for 980 - 16 = 964, and a room of 800
    // for 799 - 16 = 783.
    EXPECT_GE(window.width(), std::min(980, room.width() - 1) - (window.frameGeometry().width() - window.width()));
}

} // namespace
