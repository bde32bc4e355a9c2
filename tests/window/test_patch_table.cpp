// The patch table below the fields: its rows are `compare --each`'s, it sorts,
// filters and summarises them, marks the failures, follows the documents and
// the preferences, and a chosen row is the pair the swatches and fields show.
#include "window/AppDelegate.h"
#include "cli/CommandLine.h"
#include "window/MainWindow.h"
#include "window/PatchTable.h"
#include "tests/window/WindowTestSupport.h"
#include "tests/support/Metamers.h"
#include "comparison/ComparisonTexts.h"
#include "platform/UserDefaults.h"
#include "views/BkgndColorView.h"

#include <QApplication>
#include <QDateTime>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

namespace {

// One generated patch. documentOf writes the three coordinates with three decimals, so a value
// with more than that is rounded before either the window or the command line reads it.
struct Lab {
    QString name;
    double L, a, b;
};

// A document of the older form holding the patches' CIELAB, D50/2°.
QByteArray documentOf(const QList<Lab>& patches)
{
    // The colour space specification goes in ahead of the colours and holds for the whole set,
    // which is why the patches below carry no light or observer of their own.
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<CxF:CxF xmlns:CxF=\"http://colorexchangeformat.com/v2\"><CxF:Palette>"
                      "<CxF:ColorSet ColorSetName=\"Generated\"><CxF:CollectionColorSpaceSpecification>"
                      "<CxF:ColorSpaceSpecificationSpectrumTristimulus><CxF:FieldOfView>FieldOfView_2_Degree"
                      "</CxF:FieldOfView><CxF:IlluminationOptions><CxF:Illuminant>Illuminant_D50</CxF:Illuminant>"
                      "</CxF:IlluminationOptions></CxF:ColorSpaceSpecificationSpectrumTristimulus>"
                      "</CxF:CollectionColorSpaceSpecification>\n";
    // Names go into the XML attribute as they are, without escaping, and through chained arg
    // calls, so a name here must hold no quote, ampersand, angle bracket or percent marker such as
    // %2.
    for (const Lab& patch : patches)
        text += QStringLiteral("<CxF:Color ColorName=\"%1\"><CxF:ColorSpaceCIELab><CxF:L>%2</CxF:L>"
                               "<CxF:A>%3</CxF:A><CxF:B>%4</CxF:B></CxF:ColorSpaceCIELab></CxF:Color>\n")
                    .arg(patch.name)
                    .arg(patch.L, 0, 'f', 3)
                    .arg(patch.a, 0, 'f', 3)
                    .arg(patch.b, 0, 'f', 3)
                    .toUtf8();
    return text + "</CxF:ColorSet></CxF:Palette></CxF:CxF>\n";
}

// The window, its controller and the preferences, built afresh for each test. A test writes or
// picks two documents, opens them, and reads the table through its filter, which is what the user
// sees; the command line run on the same preferences gives the figures to expect.
class PatchTableTest : public testing::Test {
protected:
    // The preferences live in the test's own temporary folder, so nothing a test sets reaches
    // another. The two tolerances decide the verdicts below: A2 of the batch documents fails at ΔE
    // CMC 2.7002 against 2.5 and at ΔE76 6.0 against 5.
    PatchTableTest() : defaults(folder.filePath("labmatch.ini"))
    {
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)},
                                   {PrefKey_delta_E_CIE1976_tolerance, QVariant(5.0f)}});
    }

    // Loads the pair as if dropped on the two swatches: the reference goes to view 1, the sample
    // to view 2. The wait has to come last, since the table and the labels are read straight after
    // this returns.
    void open(const QString& reference, const QString& sample)
    {
        window.dragView1()->takeDocumentAtPath(reference);
        window.dragView2()->takeDocumentAtPath(sample);
        waitUntilLoaded(controller);
    }

    // Writes a generated document into the test's folder and returns its path, ready for open or
    // for the command line.
    QString file(const QString& name, const QByteArray& bytes) { return writtenFile(folder, name, bytes); }

    // `compare --each --csv`'s lines, the header left out, each split at its commas.
    QList<QStringList> compareEach(const QString& reference, const QString& sample)
    {
        // Run with the fixture's own preferences, so formula, tolerances and illuminants are those
        // the window uses and the two can be compared figure by figure.
        const QString out = runCommand({"compare", "--each", "--csv", reference, sample}, defaults).out;
        QList<QStringList> rows;
        // A plain split at the commas is enough because no patch name in these tests holds one; a
        // quoted name with a comma would shift the fields after it. Field 0 is the number, 1 the
        // name, 2 to 5 the ΔE and its parts, 7 the result.
        for (const QString& line : out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1))
            rows << line.split(QLatin1Char(','));
        return rows;
    }

    // Dereferences without a check: the pointer is null until a sample of several patches has been
    // loaded, so call it only after that.
    PatchTable& table() const { return *window.patchTable(); }
    // The row is counted among the rows shown, after filter and sort, so it is the patch's place
    // in the sample only while the table is unsorted and unfiltered.
    QString cell(int row, int column) const
    {
        const QAbstractItemModel& shown = table().filter();
        return shown.data(shown.index(row, column)).toString();
    }
    // One column's texts from top to bottom as shown. Comparing the whole list checks the order
    // and the number of rows along with the texts.
    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < table().filter().rowCount(); ++row)
            texts << cell(row, column);
        return texts;
    }

    // The order of these members matters. The constructor takes the preferences' path from the
    // folder, the controller takes the preferences and the window takes the controller; they are
    // destroyed in reverse, so the window goes first and the folder last.
    QTemporaryDir folder;
    UserDefaults defaults;
    AppDelegate controller{&defaults};
    // Collects the alerts and events of the test, so that a test can check what was told to the
    // user, or that nothing was.
    RecordingFeedback feedback;
    MainWindow window{controller};
};

// Goes from one patch to several and back to one. The table is first made when it is needed, and
// after that it is hidden rather than deleted.
TEST_F(PatchTableTest, OnlyASampleOfSeveralPatchesMakesTheTable)
{
    open(fixturePath("reference.cxf"), fixturePath("sample.cxf"));
    EXPECT_EQ(window.patchTable(), nullptr);
    window.dragView2()->takeDocumentAtPath(fixturePath("batch-b.cxf"));
    waitUntilLoaded(controller);
    // Asserted, not expected: table() on the next line dereferences this pointer.
    ASSERT_NE(window.patchTable(), nullptr);
    // The window itself is not shown in this test, so isVisible would be false whatever the table
    // does; isVisibleTo asks whether it would show along with the window.
    EXPECT_TRUE(table().isVisibleTo(&window));
    window.dragView2()->takeDocumentAtPath(fixturePath("sample.cxf"));
    waitUntilLoaded(controller);
    EXPECT_FALSE(table().isVisibleTo(&window));
}

// Paired by name, in the sample's order, with the figures `compare --each` prints.
TEST_F(PatchTableTest, RowsAreThoseOfCompareEach)
{
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    ASSERT_NE(window.patchTable(), nullptr);
    // The sample holds A3, A1, A2 and the reference A1, A2, A3, so pairing by position would give
    // other figures than these.
    const QList<QStringList> expected = compareEach(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    ASSERT_EQ(expected.size(), 3);
    ASSERT_EQ(table().model().rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const QStringList& line = expected[row];
        EXPECT_EQ(cell(row, PatchTableModel::Number), line[0]);
        EXPECT_EQ(cell(row, PatchTableModel::Name), line[1]);
        // Counts on DeltaE, DeltaL, DeltaC and DeltaH following one another in the model's
        // columns, as fields 2 to 5 do in the CSV. The CSV's figures are rounded to the table's
        // four decimals before they are compared.
        for (int part = 0; part < 4; ++part)
            EXPECT_EQ(cell(row, PatchTableModel::DeltaE + part), QString::asprintf("%.4f", line[2 + part].toDouble()));
        EXPECT_EQ(cell(row, PatchTableModel::Result), line[7]);
    }
    // The reference colours stand in the sample's order: A3's 54 first, then A1's 50, then A2's
    // 52.
    EXPECT_EQ(column(PatchTableModel::Reference),
              QStringList({"54.000, 14.000, -6.000", "50.000, 10.000, -10.000", "52.000, 12.000, -8.000"}));
    EXPECT_EQ(column(PatchTableModel::Sample),
              QStringList({"54.300, 14.200, -6.100", "50.000, 10.000, -10.000", "58.000, 12.000, -8.000"}));
    // The mean is (0.2036 + 0 + 2.7002) / 3 = 0.968, shown as 0.97. With three patches the 95th
    // percentile falls on the largest.
    EXPECT_EQ(table().summary()->text(),
              "2 pass, 1 fail · paired by name · ΔE CMC(2:1) mean 0.97, 95th percentile 2.70, largest 2.70");
    EXPECT_EQ(table().model().headerData(PatchTableModel::DeltaE, Qt::Horizontal, Qt::DisplayRole), "ΔE CMC(2:1)");
}

// A failure reads as one in words and with an icon, not by its colour alone.
TEST_F(PatchTableTest, FailingRowsAreMarked)
{
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    const QAbstractItemModel& shown = table().filter();
    for (int row = 0; row < 3; ++row) {
        // A2's sample has L* 58 against the reference's 52, the one difference above the tolerance
        // of 2.5.
        const bool fails = cell(row, PatchTableModel::Name) == "A2";
        const QModelIndex result = shown.index(row, PatchTableModel::Result);
        EXPECT_EQ(shown.data(result).toString(), fails ? "fail" : "pass");
        // A missing decoration turns into a null icon here, so the check holds for passing rows
        // whether the model returns nothing or an empty icon.
        EXPECT_EQ(shown.data(result, Qt::DecorationRole).value<QIcon>().isNull(), !fails);
        EXPECT_EQ(shown.data(shown.index(row, PatchTableModel::Name), Qt::BackgroundRole).isValid(), fails);
    }
    // Row 2 is A2 in the sample's order. The tooltip gives both the figure and the limit, so the
    // reason for the failure can be read without the preferences.
    EXPECT_EQ(shown.data(shown.index(2, PatchTableModel::Result), Qt::ToolTipRole).toString(),
              "ΔE CMC(2:1) 2.7002 is above the tolerance of 2.5");
}

// Numbers sort by value, names as people sort them, and Number gives back the sample's order.
TEST_F(PatchTableTest, SortsByAnyColumn)
{
    QList<Lab> reference, sample;
    // As 7 and 24 share no factor, i * 7 % 24 takes each value from 0 to 23 once: P1 gets L* 53.5,
    // P2 57, P24 50. The differences are thus scattered over the patches, and no column is in
    // order to begin with.
    for (int i = 1; i <= 24; ++i) {
        reference << Lab{QStringLiteral("P%1").arg(i), 50, 0, 0};
        sample << Lab{QStringLiteral("P%1").arg(i), 50 + (i * 7 % 24) * 0.5, (i % 5) - 2.0, 0};
    }
    // Now P24 is the sample's first patch and P1 its 24th. Number order and name order run
    // opposite ways, so a sort by one cannot pass for a sort by the other.
    std::reverse(sample.begin(), sample.end());
    open(file("reference.cxf", documentOf(reference)), file("sample.cxf", documentOf(sample)));
    const QList<QStringList> expected = compareEach(folder.filePath("reference.cxf"), folder.filePath("sample.cxf"));
    ASSERT_EQ(table().model().rowCount(), 24);

    QTableView& view = *table().view();
    view.sortByColumn(PatchTableModel::DeltaE, Qt::DescendingOrder);
    QList<double> deltas, sorted;
    for (const QString& text : column(PatchTableModel::DeltaE))
        deltas << text.toDouble();
    // The expected figures are sorted at the CSV's full precision and rounded only afterwards.
    // Both lists then come from four-decimal text, so the doubles can be compared for exact
    // equality.
    for (const QStringList& line : expected)
        sorted << line[2].toDouble();
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (double& delta : sorted)
        delta = QString::asprintf("%.4f", delta).toDouble();
    EXPECT_EQ(deltas, sorted);

    // Sorted as plain text, P10 and P11 would come straight after P1.
    view.sortByColumn(PatchTableModel::Name, Qt::AscendingOrder);
    EXPECT_EQ(column(PatchTableModel::Name).mid(0, 11),
              QStringList({"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10", "P11"}));
    // Sorted as text, 9 would come out on top instead of 24.
    view.sortByColumn(PatchTableModel::Number, Qt::DescendingOrder);
    EXPECT_EQ(column(PatchTableModel::Number).first(), "24");
    // A click on a header: the first on ΔE puts the largest on top, the next reverses.
    QHeaderView& header = *view.horizontalHeader();
    // Aims at the middle of the section, clear of the edges where a press would resize the column.
    // The position is the one in the viewport, so it holds if the header is scrolled.
    const auto click = [&](int column) {
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, 5));
    };
    // The sort is on Number at this point, so this click goes to a new column. Qt starts a new
    // column ascending unless the model says otherwise, hence the check that the largest comes
    // first.
    click(PatchTableModel::DeltaE);
    EXPECT_EQ(column(PatchTableModel::DeltaE).first().toDouble(), sorted.first());
    click(PatchTableModel::DeltaE);
    EXPECT_EQ(column(PatchTableModel::DeltaE).first().toDouble(), sorted.last());
    click(PatchTableModel::Result);
    EXPECT_EQ(column(PatchTableModel::Result).first(), "fail");
    EXPECT_EQ(column(PatchTableModel::Result).last(), "pass");
}

TEST_F(PatchTableTest, TheSearchFieldFiltersByNameAndTheSummarySaysSo)
{
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    // The number is the patch's place in the sample document, counted from 0 in A3, A1, A2, not a
    // row of the table.
    controller.choosePatch(window.dragView2(), 2); // A2
    // Typed in lower case to show that the search ignores case.
    QTest::keyClicks(table().searchField(), "a3");
    EXPECT_EQ(column(PatchTableModel::Name), QStringList("A3"));
    // A2's row is filtered out, so nothing is left to select. That must not reach the controller
    // as a choice undone, which the check of the chosen patch further down confirms.
    EXPECT_FALSE(table().view()->selectionModel()->hasSelection());
    EXPECT_TRUE(table().summary()->text().endsWith(" · 1 of 3 shown"));
    // The field now holds a3x, which no name contains.
    QTest::keyClicks(table().searchField(), "x");
    EXPECT_EQ(table().filter().rowCount(), 0);
    table().searchField()->clear();
    EXPECT_EQ(column(PatchTableModel::Name), QStringList({"A3", "A1", "A2"}));
    EXPECT_FALSE(table().summary()->text().contains("shown"));
    EXPECT_EQ(table().view()->currentIndex().row(), 2); // the patch shown, selected again
    // The choice in the controller outlived both filters; only the row that shows it came and
    // went.
    EXPECT_EQ(controller.patchChoice(window.dragView2()).chosen, 2);

    // The arrows choose a row from the search field.
    QTest::keyClicks(table().searchField(), "a");
    // All three names contain an a, so A2 is still the current row, in row 2, and Up moves to row
    // 1. The key is sent to the field, which has to hand it to the table and keep its own text.
    QTest::keyClick(table().searchField(), Qt::Key_Up);
    EXPECT_EQ(controller.patchChoice(window.dragView2()).chosen, 1); // A1, above A2
    EXPECT_EQ(table().searchField()->text(), "a");
}

// A row chosen is shown as the swatch menus would show it, and a patch chosen
// in the sample swatch's menu selects its row.
TEST_F(PatchTableTest, ChoosingARowShowsThePairInTheSwatchesAndFields)
{
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    QTableView& view = *table().view();
    // A3 is first in the sample but third in the reference, so choosing its row sets 0 in one
    // swatch and 2 in the other.
    view.setCurrentIndex(table().filter().index(0, PatchTableModel::Name)); // A3
    EXPECT_EQ(controller.patchChoice(window.dragView2()).chosen, 0);
    EXPECT_EQ(controller.patchChoice(window.dragView1()).chosen, 2);
    EXPECT_EQ(window.dragView1()->labLabel(), "D50 L*a*b*: 54.000, 14.000, -6.000");
    EXPECT_EQ(window.dragView2()->labLabel(), "D50 L*a*b*: 54.300, 14.200, -6.100");
    // The field shows the row's own ΔE, with the same four decimals as the table.
    EXPECT_EQ(window.delta_E_tf()->text(), "0.2036");

    // After this sort row 0 is A2, place 2 in the sample. The choice has to be mapped back through
    // the sort; taking the row number as it stands would choose A3 again.
    view.sortByColumn(PatchTableModel::DeltaE, Qt::DescendingOrder);
    view.setCurrentIndex(table().filter().index(0, PatchTableModel::Name)); // A2, the largest
    EXPECT_EQ(controller.patchChoice(window.dragView2()).chosen, 2);
    EXPECT_EQ(controller.patchChoice(window.dragView1()).chosen, 1);
    EXPECT_EQ(window.delta_E_tf()->text(), "2.7002");

    // The other way round: the row is looked up by the patch, so the selection lands on A1
    // wherever the sort has put it.
    controller.choosePatch(window.dragView2(), 1); // A1, as the swatch's menu chooses it
    EXPECT_EQ(cell(view.currentIndex().row(), PatchTableModel::Name), "A1");
    // No patch chosen means the swatch shows its average, which is no row of the table, so the
    // selection has to go.
    controller.choosePatch(window.dragView2(), std::nullopt);
    EXPECT_FALSE(view.selectionModel()->hasSelection());
    EXPECT_TRUE(feedback.events.isEmpty());
}

// Without names to pair by, every patch is compared with the reference swatch's
// colour: its average, then the patch chosen there.
TEST_F(PatchTableTest, UnpairedPatchesFollowTheReferenceSwatch)
{
    // None of the names in the two documents agree and no pairing was asked for, so the table
    // falls back to one reference colour for all rows.
    open(fixturePath("m0-m2.cxf"), fixturePath("batch-b.cxf"));
    // QStringList(3, text) is the same text three times, one for each sample patch.
    EXPECT_EQ(column(PatchTableModel::Reference), QStringList(3, "75.000, -18.000, -27.000"));
    controller.choosePatch(window.dragView1(), 1); // Paper
    EXPECT_EQ(column(PatchTableModel::Reference), QStringList(3, "95.000, 1.000, -4.000"));
    // With names paired, choosing a row moves the reference swatch too. Here a row has no partner
    // of its own, so the patch chosen there stays while the sample's moves to 2.
    table().view()->setCurrentIndex(table().filter().index(2, PatchTableModel::Name));
    EXPECT_EQ(controller.patchChoice(window.dragView1()).chosen, 1); // kept
    EXPECT_EQ(controller.patchChoice(window.dragView2()).chosen, 2);
}

TEST_F(PatchTableTest, FormulaAndToleranceChangesCompareAgain)
{
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    // Sorted beforehand, to show that the new figures are put in order again without another sort
    // being asked for.
    table().view()->sortByColumn(PatchTableModel::DeltaE, Qt::AscendingOrder);
    // The setter returns an error or nothing, so std::nullopt means the preference was stored.
    ASSERT_EQ(defaults.setObject(QStringLiteral("de76"), PrefKey_delta_E_formula), std::nullopt);
    // The test delivers the notice of the change itself; the key tells the controller which
    // preference changed.
    controller.observeValueForKeyPath(PrefKey_delta_E_formula, nullptr, {}, nullptr);
    EXPECT_EQ(table().model().headerData(PatchTableModel::DeltaE, Qt::Horizontal, Qt::DisplayRole), "ΔE76");
    EXPECT_EQ(column(PatchTableModel::Name), QStringList({"A1", "A3", "A2"})); // still by ΔE
    // ΔE76 is the plain distance. A3 is off by 0.3, 0.2 and 0.1, so the square root of 0.14 gives
    // 0.3742; A2 differs in L* alone, by 58 - 52 = 6.
    EXPECT_EQ(column(PatchTableModel::DeltaE), QStringList({"0.0000", "0.3742", "6.0000"}));
    EXPECT_EQ(column(PatchTableModel::Result), QStringList({"pass", "pass", "fail"})); // against 5

    // Set to exactly A2's difference: a ΔE equal to the tolerance passes, only one above it fails.
    ASSERT_EQ(defaults.setFloat(6.0f, PrefKey_delta_E_CIE1976_tolerance), std::nullopt);
    controller.observeValueForKeyPath(PrefKey_delta_E_CIE1976_tolerance, nullptr, {}, nullptr);
    EXPECT_EQ(column(PatchTableModel::Result), QStringList(3, "pass"));
    // (0 + 0.3742 + 6) / 3 = 2.1247, shown as 2.12.
    EXPECT_TRUE(table().summary()->text().startsWith("3 pass, 0 fail · paired by name · ΔE76 mean 2.12,"));
}

// A re-measured patch the reference lacks pairs with nothing: it is listed,
// neither pass nor fail, and every other patch still meets its namesake.
TEST_F(PatchTableTest, AnExtraSamplePatchIsUnmatchedAndTheVerdictIsTheTables)
{
    QList<Lab> reference, sample;
    // Names run from r0-0 to r14-19. The far ones are at i = 7, 47, 87 and so on to 287, with L* 6
    // above the reference; the others are 0.2 above and pass.
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("r%1-%2").arg(i / 20).arg(i % 20);
        reference << Lab{name, 50, 0, 0};
        sample << Lab{name, i % 40 == 7 ? 56.0 : 50.2, 0, 0}; // 8 of them far off
    }
    // Inserted right after r0-1, whose name it begins with. Pairing must compare whole names, and
    // position would be wrong for each patch after this one.
    sample.insert(2, Lab{"r0-1 remeasured", 50, 0, 0});
    open(file("reference.cxf", documentOf(reference)), file("sample.cxf", documentOf(sample)));
    ASSERT_EQ(table().model().rowCount(), 301);
    // 300 pairs less the 8 far ones leaves 292; the extra patch is counted on its own and is part
    // of neither figure.
    EXPECT_TRUE(table().summary()->text().startsWith(
        "292 pass, 8 fail, 1 unmatched · paired by name · ΔE CMC(2:1) mean "));
    EXPECT_EQ(table().verdict()->text(), "FAIL — 292 pass, 8 fail, 1 unmatched");
    EXPECT_FALSE(table().verdictIcon()->pixmap().isNull());
    // One unmatched patch among many is told in the counts and raises no warning. The warning is
    // for a pairing that matches nothing, as the chooser's test below shows.
    EXPECT_FALSE(table().warnings()->isVisibleTo(&table()));
    // No pairing was asked for, yet the chooser names the one the documents led to.
    EXPECT_EQ(table().pairingChooser()->currentText(), "Pair by name");
    // No row is chosen, so the ΔE field compares the averages of the two documents, and the label
    // has to say so.
    EXPECT_EQ(controller.delta_E_label()->text(), "ΔE CMC(2:1) · averages");

    // The unmatched row: its sample colour, nothing compared, no failure's marks.
    const QAbstractItemModel& shown = table().filter();
    EXPECT_EQ(cell(2, PatchTableModel::Name), "r0-1 remeasured");
    EXPECT_EQ(cell(2, PatchTableModel::Sample), "50.000, 0.000, 0.000");
    EXPECT_EQ(cell(2, PatchTableModel::Result), "unmatched");
    // The empty text matters: a 0.0000 here would read as a perfect match.
    for (int column : {PatchTableModel::Reference, PatchTableModel::DeltaE, PatchTableModel::DeltaL,
                       PatchTableModel::DeltaC, PatchTableModel::DeltaH}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(cell(2, column), "");
        EXPECT_FALSE(shown.data(shown.index(2, column), Qt::DecorationRole).isValid());
    }
    for (int column : {PatchTableModel::Name, PatchTableModel::Result})
        EXPECT_FALSE(shown.data(shown.index(2, column), Qt::BackgroundRole).isValid());
    EXPECT_TRUE(shown.data(shown.index(2, PatchTableModel::Result), Qt::DecorationRole).value<QIcon>().isNull());

    // Below every figure and every failure, whichever way the column sorts.
    for (const auto order : {Qt::AscendingOrder, Qt::DescendingOrder})
        for (int sorted : {int(PatchTableModel::DeltaE), int(PatchTableModel::Result)}) {
            SCOPED_TRACE(sorted);
            table().view()->sortByColumn(sorted, order);
            EXPECT_EQ(column(PatchTableModel::Result).last(), "unmatched");
        }
    // Descending by result brings the failures up: the 8 of them, then the first pass, with the
    // unmatched row still at the very end.
    table().view()->sortByColumn(PatchTableModel::Result, Qt::DescendingOrder);
    EXPECT_EQ(column(PatchTableModel::Result).mid(0, 9),
              QStringList(8, "fail") << "pass");

    // Without the failures, the job passes with its unmatched patch told.
    for (Lab& patch : sample)
        patch.L = 50.2;
    window.dragView2()->takeDocumentAtPath(file("sample.cxf", documentOf(sample)));
    waitUntilLoaded(controller);
    // An unmatched patch alone does not fail the job; the 8 failures did that before.
    EXPECT_EQ(table().verdict()->text(), "PASS — 300 pass, 0 fail, 1 unmatched");
}

// The reference patch chosen in the swatch's menu is what every row is compared
// with; the reference patch a chosen row shows changes nothing.
TEST_F(PatchTableTest, AReferencePatchChosenInTheMenuPairsEachWithItARowChosenDoesNot)
{
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    // Sets the reference swatch to A3, number 2, as a side effect of showing the pair. The pairing
    // stays unset, so the other rows still meet their namesakes.
    table().view()->setCurrentIndex(table().filter().index(0, PatchTableModel::Name)); // A3
    EXPECT_EQ(controller.patchChoice(window.dragView1()).chosen, 2);
    EXPECT_EQ(controller.pairing(), std::nullopt);
    EXPECT_TRUE(table().summary()->text().startsWith("2 pass, 1 fail · paired by name · "));
    // The row number in the label counts from 1, while the choices in the controller count from 0.
    EXPECT_EQ(controller.delta_E_label()->text(), "ΔE CMC(2:1) · row 1: A3");

    // The same swatch changes as when a row was chosen, but by the user's own choice there, and
    // that is what turns the pairing to Reference.
    controller.choosePatch(window.dragView1(), 0); // A1, as the swatch's menu chooses it
    EXPECT_EQ(controller.pairing(), Pairing::Reference);
    EXPECT_EQ(column(PatchTableModel::Reference), QStringList(3, "50.000, 10.000, -10.000"));
    EXPECT_TRUE(table().summary()->text().contains(" · each against reference patch 1 · "));
    EXPECT_EQ(table().pairingChooser()->currentText(), "Each against the reference");
    // Going back to the average keeps the pairing against the reference and does not return to
    // names. The average of the three is L* (50 + 52 + 54) / 3 = 52, which happens to be A2's
    // colour too.
    controller.choosePatch(window.dragView1(), std::nullopt);
    EXPECT_TRUE(table().summary()->text().contains(" · each against the reference's average · "));
    EXPECT_EQ(column(PatchTableModel::Reference), QStringList(3, "52.000, 12.000, -8.000"));
}

// The chooser asks for a pairing as `--pairing` does, and shows the one in effect.
TEST_F(PatchTableTest, ThePairingChooserPairsAsAsked)
{
    // The two orders differ, so pairing by name and pairing by order cannot give the same column.
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf")); // the sample A3, A1, A2
    QComboBox& chooser = *table().pairingChooser();
    chooser.setFocus();
    // One step down from by name is by order. The key works the chooser as a user would, so its
    // signal to the controller is tested along with the pairing.
    QTest::keyClick(&chooser, Qt::Key_Down);
    EXPECT_EQ(controller.pairing(), Pairing::Order);
    EXPECT_EQ(chooser.currentText(), "Pair by order");
    // The sample's A3, A1, A2 now meet the reference's first, second and third patch, whatever
    // their names.
    EXPECT_EQ(column(PatchTableModel::Reference),
              QStringList({"50.000, 10.000, -10.000", "52.000, 12.000, -8.000", "54.000, 14.000, -6.000"}));
    EXPECT_TRUE(table().summary()->text().contains(" · paired by order · "));

    // Forced by name where no name pairs: all unmatched, said so, and a failure.
    window.dragView1()->takeDocumentAtPath(fixturePath("m0-m2.cxf"));
    waitUntilLoaded(controller);
    // One step up from by order is by name again.
    QTest::keyClick(&chooser, Qt::Key_Up);
    EXPECT_EQ(controller.pairing(), Pairing::Name);
    // With the same two documents and no pairing asked for, the rows fall back to the reference
    // swatch. Once asked for, pairing by name is kept even though it matches nothing.
    EXPECT_EQ(column(PatchTableModel::Result), QStringList(3, "unmatched"));
    EXPECT_EQ(table().warnings()->text(), "no sample patch name is a reference patch name");
    EXPECT_TRUE(table().warnings()->isVisibleTo(&table()));
    // No patch failed, but none was compared either, and a job with nothing compared must not
    // pass.
    EXPECT_TRUE(table().verdict()->text().startsWith("FAIL — 0 pass, 0 fail, 3 unmatched"));
}

// No number is cut: each column is as wide as its header and its widest
// figure, the row numbers as six digits at least, whatever the formula's name.
TEST_F(PatchTableTest, EveryColumnFitsItsHeaderAndItsWidestFigure)
{
    // Stored before the controller and window below are made, so the long heading of this formula
    // is there when the columns get their first widths. The fixture's own window was built before
    // this and is not used.
    ASSERT_EQ(defaults.setObject("de94", PrefKey_delta_E_formula), std::nullopt);
    // A1 goes nearly from one end of each axis to the other, for the longest texts with minus
    // signs. A2 is identical, for the zeros, and A3 differs by 1 in L* alone.
    const QList<Lab> reference = {{"A1", 100, -127.5, 127}, {"A2", 5, 0.5, -0.5}, {"A3", 50, 0, 0}};
    const QList<Lab> sample = {{"A1", 0.5, 127.5, -127}, {"A2", 5, 0.5, -0.5}, {"A3", 51, 0, 0}};
    AppDelegate de94{&defaults};
    MainWindow shown{de94};
    shown.dragView1()->takeDocumentAtPath(file("reference.cxf", documentOf(reference)));
    shown.dragView2()->takeDocumentAtPath(file("sample.cxf", documentOf(sample)));
    waitUntilLoaded(de94);
    ASSERT_NE(shown.patchTable(), nullptr);
    const QTableView& view = *shown.patchTable()->view();
    const QAbstractItemModel& rows = *view.model();
    ASSERT_EQ(rows.headerData(PatchTableModel::DeltaE, Qt::Horizontal).toString(), "ΔE94 (graphic arts)");
    const QFontMetrics metrics = view.fontMetrics();
    // Three rows need a single digit, so this width can come only from the rule of six digits.
    EXPECT_GE(view.columnWidth(PatchTableModel::Number), metrics.horizontalAdvance("999999"));
    for (int column = 0; column < rows.columnCount(); ++column) {
        SCOPED_TRACE(rows.headerData(column, Qt::Horizontal).toString().toStdString());
        const int width = view.columnWidth(column);
        // Strictly greater, because a width equal to the text leaves no room for the cell's
        // margins, and the text would be cut short.
        EXPECT_GT(width, view.horizontalHeader()->fontMetrics().horizontalAdvance(rows.headerData(column, Qt::Horizontal).toString()));
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex cell = rows.index(row, column);
            QFont font = view.font();
            // Where the model gives a cell its own font, the text is measured in that one; a bold
            // figure is wider than the view's font would suggest.
            if (const QVariant bold = cell.data(Qt::FontRole); bold.isValid())
                font = bold.value<QFont>();
            // A decoration stands beside the text and takes its width from the same cell.
            const int decoration = cell.data(Qt::DecorationRole).isValid() ? view.iconSize().width() : 0;
            EXPECT_GT(width, QFontMetrics(font).horizontalAdvance(cell.data().toString()) + decoration)
                << cell.data().toString().toStdString();
        }
    }
}

// The table is one stop of Tab: in and out by Tab and Shift+Tab, the arrows
// move inside. Coming in chooses nothing; the first arrow chooses the first row.
TEST_F(PatchTableTest, TheTableIsOneTabStopThatChoosesNothingOnEntering)
{
    // Keyboard focus moves only in a window that is shown, so this has to come before the Tab
    // keys.
    window.show();
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    QTableView& view = *table().view();
    // Kept from before the table is entered, to compare with what the swatches show afterwards.
    const QString referenceShown = window.dragView1()->labLabel();
    const QString sampleShown = window.dragView2()->labLabel();
    table().searchField()->setFocus();
    QTest::keyClick(table().searchField(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &view);
    // An item view may make its first cell current on getting the focus. Here that would choose a
    // pair and change both swatches just by passing through.
    EXPECT_FALSE(view.selectionModel()->hasSelection());
    EXPECT_EQ(controller.patchChoice(window.dragView2()).chosen, std::nullopt);
    EXPECT_EQ(window.dragView1()->labLabel(), referenceShown);
    EXPECT_EQ(window.dragView2()->labLabel(), sampleShown);

    // Nothing is current yet, so Down goes to the first row instead of the second.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(controller.patchChoice(window.dragView2()).chosen, 0); // the first row, A3
    // Three rows fit in a page, so this goes to the last one, A2.
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_EQ(controller.patchChoice(window.dragView2()).chosen, 2);

    // By default a QTableView uses Tab to go from cell to cell, which would hold the focus inside
    // for the whole table.
    QTest::keyClick(&view, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    EXPECT_NE(next, &view);
    // The focus must not have landed on a child of the table either, such as its viewport or a
    // header.
    EXPECT_FALSE(view.isAncestorOf(next));
    EXPECT_EQ(next, window.dragView1()); // round to the first widget
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), &view);
    QTest::keyClick(&view, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), table().searchField());
    // The row chosen stays chosen and as plain to see with the focus elsewhere.
    EXPECT_EQ(controller.patchChoice(window.dragView2()).chosen, 2);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(2));
    // Many styles draw the selection paler in the inactive group of colours; both groups must have
    // the same highlight here.
    EXPECT_EQ(view.palette().color(QPalette::Inactive, QPalette::Highlight),
              view.palette().color(QPalette::Active, QPalette::Highlight));
}

// Rows copied paste into a spreadsheet as the table shows them, and as the
// command line's CSV into whatever reads CSV.
TEST_F(PatchTableTest, CopiedRowsReadAsASpreadsheetAndAsCompareEachCsv)
{
    window.show();
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    QTableView& view = *table().view();
    view.sortByColumn(PatchTableModel::DeltaE, Qt::DescendingOrder); // A2, A3, A1
    QCoreApplication::processEvents(); // the table laid out, to be clicked
    // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
    // view.
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers,
                          view.visualRect(table().filter().index(row, PatchTableModel::Name)).center());
    };
    click(0, {});
    // With Ctrl the second row joins the first, which leaves A3 unselected between them.
    click(2, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), &view);
    // These are places in the sample, not rows shown, but listed in the order shown: A2 is 2 and
    // A1 is 1.
    EXPECT_EQ(table().selectedRows(), QList<qsizetype>({2, 1})); // A2 and A1, as shown
    EXPECT_TRUE(window.copyAction()->isEnabled());
    // Emptied first, so what is found below can have come only from the copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);

    // The clipboard owns this object; it must not be deleted here, nor used after the clipboard
    // changes.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const QStringList lines = copied->text().split('\n');
    ASSERT_EQ(lines.size(), 4); // the headings, two rows, and the last line's end
    // The table shows each colour in a single cell; the copy gives L*, a* and b* a column each, so
    // a spreadsheet gets numbers. That makes 13 columns.
    EXPECT_EQ(lines[0], "#\tName\tReference L*\tReference a*\tReference b*\tSample L*\tSample a*\tSample b*\t"
                        "ΔE CMC(2:1)\tΔL\tΔC\tΔH\tResult");
    // The first field is the patch's number in the sample, 3 for A2, not its place among the
    // copied rows.
    EXPECT_EQ(lines[1].split('\t').mid(0, 9),
              QStringList({"3", "A2", "52.000", "12.000", "-8.000", "58.000", "12.000", "-8.000", "2.7002"}));
    EXPECT_EQ(lines[1].split('\t').last(), "fail");
    EXPECT_EQ(lines[2].split('\t').mid(0, 2), QStringList({"2", "A1"}));
    EXPECT_EQ(lines[2].split('\t').size(), 13);
    EXPECT_EQ(lines[3], "");

    const QString cli = runCommand({"compare", "--each", "--csv", fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf")},
                                   defaults)
                            .out;
    const QStringList cliLines = cli.split(QStringLiteral("\r\n"));
    EXPECT_EQ(QString::fromUtf8(copied->data("text/csv")), cliLines[0] + "\r\n" + cliLines[3] + "\r\n" +
                                                                cliLines[2] + "\r\n");

    // Edit › Copy is the table's while it has the focus and a selection.
    window.dragView1()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.copyAction()->isEnabled());
    view.setFocus();
    // With the focus back, clearing the selection is the one reason left for the action to be off.
    view.clearSelection();
    EXPECT_FALSE(window.copyAction()->isEnabled());
    EXPECT_EQ(table().mimeDataOfSelectedRows(), nullptr);
    QGuiApplication::clipboard()->clear();
}

// Exported rows are those shown, filtered and sorted, written as the command
// line writes them; `labmatch list` reads the CGATS back.
TEST_F(PatchTableTest, ExportTableWritesTheRowsShownAsTheCommandLineDoes)
{
    QList<Lab> reference, sample;
    for (const char* name : {"P1", "P2", "P3", "Q1"}) {
        reference << Lab{name, 50, 0, 0};
        // The size is taken before the patch is added, so the L* values are 50, 51, 52 and 53, and
        // ΔE grows from P1 to Q1.
        sample << Lab{name, 50.0 + sample.size(), 0, 0};
    }
    const QString referencePath = file("reference.cxf", documentOf(reference));
    const QString samplePath = file("sample.cxf", documentOf(sample));
    open(referencePath, samplePath);
    table().view()->sortByColumn(PatchTableModel::DeltaE, Qt::DescendingOrder);
    // Hides Q1, which has the largest ΔE and would otherwise be first.
    QTest::keyClicks(table().searchField(), "p"); // P3, P2, P1
    ASSERT_EQ(table().shownRows(), QList<qsizetype>({2, 1, 0}));

    // Each case pairs a file name with the filter picked in the dialog. In the first two they
    // disagree and the extension wins; the last two have no extension and follow the filter.
    const struct {
        QString name;
        AppDelegate::TableFormat filter;
        bool cgats;
    } cases[] = {
        {"rows.csv", AppDelegate::TableFormat::Cgats, false}, // the extension decides
        {"rows.txt", AppDelegate::TableFormat::Csv, true},
        {"rows", AppDelegate::TableFormat::Cgats, true}, // the filter, without one
        {"rows", AppDelegate::TableFormat::Csv, false},
    };
    const QStringList cli =
        runCommand({"compare", "--each", "--csv", referencePath, samplePath}, defaults).out.split("\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + (c.cgats ? " as CGATS" : " as CSV"));
        const QString path = QDir(folder.path()).filePath(c.name);
        QStringList suggested;
        // Stands in for the file dialog: it notes the name suggested and answers with the case's
        // target. It refers to variables of this round of the loop, so it is set anew in each.
        window.setTablePathChooser([&](const QString& suggestion) {
            suggested << suggestion;
            return MainWindow::TableTarget{path, c.filter};
        });
        ASSERT_TRUE(window.exportTableAction()->isEnabled());
        window.exportTableAction()->trigger();
        // Asked once, with a name made from both documents, in their folder. The suggestion is the
        // same whatever format is picked afterwards.
        EXPECT_EQ(suggested, QStringList(folder.filePath("reference vs sample.csv")));
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        if (!c.cgats) {
            // The empty last part makes the joined text end in a line break, as the command line's
            // output does.
            EXPECT_EQ(text, QStringList({cli[0], cli[3], cli[2], cli[1], ""}).join("\r\n"));
            continue;
        }
        const Outcome listed = runCommand({"list", "--json", path}, defaults);
        ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
        QStringList names;
        QList<double> lightness;
        for (const QJsonValue& patch : QJsonDocument::fromJson(listed.out.toUtf8()).array()) {
            names << patch["name"].toString();
            lightness << patch["L"].toDouble();
        }
        EXPECT_EQ(names, QStringList({"P3", "P2", "P1"}));
        // These are the sample's colours, not the reference's, which are 50 throughout. Whole
        // numbers survive the trip through text exactly, so equality is enough.
        EXPECT_EQ(lightness, QList<double>({52, 51, 50}));
        // The last two cases share the name rows, so the CGATS file has to go before the CSV is
        // written there.
        QFile::remove(path);
    }
    EXPECT_TRUE(feedback.alerts.empty());
}

// Refused as every writer refuses: the documents shown, what is no regular
// file. Told in an alert; nothing is changed.
TEST_F(PatchTableTest, ExportTableRefusesTargetsAsEveryWriterDoes)
{
    const QString copied = folder.filePath("batch-b.cxf");
    // A copy, because the test names this document as a target to write to; the fixture itself is
    // not put at stake.
    ASSERT_TRUE(QFile::copy(fixturePath("batch-b.cxf"), copied));
    open(fixturePath("batch-a.cxf"), copied);
    const QString fifo = folder.filePath("pipe.csv");
    // Opening a pipe for writing waits until someone reads it. The refusal therefore has to come
    // from looking at what the path is, before it is opened, or the test would hang here.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(folder.path()).mkdir("folder.csv");
    for (const QString& target : {copied, fifo, folder.filePath("folder.csv")}) {
        SCOPED_TRACE(target.toStdString());
        // Emptied for each target, so the count of one below belongs to this export.
        feedback.alerts.clear();
        window.setTablePathChooser([&](const QString&) { return MainWindow::TableTarget{target, {}}; });
        window.exportTable(controller);
        ASSERT_EQ(feedback.alerts.size(), 1u);
        // The title has the bare file name, the message the whole path followed by the reason.
        EXPECT_EQ(feedback.alerts[0].title,
                  QStringLiteral("The table “%1” cannot be written.").arg(QFileInfo(target).fileName()));
        EXPECT_TRUE(feedback.alerts[0].message.startsWith("cannot write the table to " + target + ": "));
    }
    // The copy was identical to the fixture to begin with, so reading both shows that the refused
    // export left it as it was.
    QFile document(copied);
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    QFile original(fixturePath("batch-b.cxf"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(document.readAll(), original.readAll());
}

} // namespace

namespace {

// A column's place by its heading.
int columnTitled(const QAbstractItemModel& model, const QString& heading)
{
    // The columns of the secondary illuminants and the white indices depend on the preferences and
    // have no fixed number in the model, so they are found by the text shown. The first match
    // counts; -1 means there is none, and callers check before using it.
    for (int column = 0; column < model.columnCount(); ++column)
        if (model.headerData(column, Qt::Horizontal).toString() == heading)
            return column;
    return -1;
}

} // namespace

// A metameric patch beside an identical one, under D65/10° and A/10°: the
// metamer matches under the primary and fails under A, so its row fails;
// the group of A/10° shows what `compare --each --csv` writes, and a copy
// of the rows holds it too.
TEST_F(PatchTableTest, EachSecondaryIlluminantHasItsColumnsAndARowPassesOnlyUnderAll)
{
    // P1 gets the two halves of the metameric pair. P2 has the reference's spectrum on both sides,
    // so it matches under whatever light is chosen.
    const metamers::Pair pair = metamers::metamericPair();
    const QString reference = file("reference.txt", metamers::cgatsOf({{"P1", pair.reference}, {"P2", pair.reference}}));
    const QString sample = file("sample.txt", metamers::cgatsOf({{"P1", pair.sample}, {"P2", pair.reference}}));
    // The first of the list is the primary, the one after it a secondary. Stored before the
    // documents are opened, so the first comparison already uses both.
    ASSERT_EQ(defaults.setObject("D65/10,A/10", PrefKey_illuminants), std::nullopt);
    open(reference, sample);
    ASSERT_NE(window.patchTable(), nullptr);
    const QAbstractItemModel& shown = table().filter();
    const int deltaE = columnTitled(shown, "ΔE A/10°"), index = columnTitled(shown, "MI A/10°"),
              result = columnTitled(shown, "Result A/10°");
    // Each secondary adds ΔE, index and result, in that order, after the fixed columns. A heading
    // that was not found is -1 and stops the test here, before it is used as a column.
    ASSERT_EQ(std::vector<int>({deltaE, index, result}),
              std::vector<int>({PatchTableModel::ColumnCount, PatchTableModel::ColumnCount + 1, PatchTableModel::ColumnCount + 2}));
    EXPECT_EQ(shown.columnCount(), PatchTableModel::ColumnCount + 3);

    const QStringList lines = runCommand({"compare", "--each", "--csv", "--illuminants", "D65/10,A/10", reference, sample},
                                         defaults).out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    const QStringList headings = lines[0].split(QLatin1Char(','));
    for (int row = 0; row < 2; ++row) {
        const QStringList cells = lines[row + 1].split(QLatin1Char(','));
        // Looks a figure up by its CSV heading and rounds it as the table does. A heading that is
        // missing would come out as 0.0000, not as an error.
        const auto csv = [&](const char* heading) {
            return QString::asprintf("%.4f", cells.value(headings.indexOf(QLatin1String(heading))).toDouble());
        };
        EXPECT_EQ(cell(row, deltaE), csv("delta_E_A_10")) << row;
        EXPECT_EQ(cell(row, index), csv("metamerism_index_A_10")) << row;
        EXPECT_LT(cell(row, PatchTableModel::DeltaE).toDouble(), 0.01) << row; // both match under D65/10°
    }
    // Also makes sure that the comparison above was not between two zeros.
    EXPECT_GT(cell(0, index).toDouble(), 1.0);
    // The fixed Result column holds the verdict over all the lights. P1 is below 0.01 under the
    // primary and still reads fail there.
    EXPECT_EQ(QStringList({cell(0, result), cell(0, PatchTableModel::Result)}), QStringList({"fail", "fail"}));
    EXPECT_EQ(QStringList({cell(1, result), cell(1, PatchTableModel::Result)}), QStringList({"pass", "pass"}));
    EXPECT_TRUE(shown.data(shown.index(0, PatchTableModel::Name), Qt::BackgroundRole).isValid());
    EXPECT_EQ(table().verdict()->text(), "FAIL — 1 pass, 1 fail");

    table().view()->selectAll();
    // The caller owns this object, unlike the one read from the clipboard.
    const std::unique_ptr<QMimeData> copied = table().mimeDataOfSelectedRows();
    ASSERT_NE(copied, nullptr);
    const QStringList copiedLines = copied->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(copiedLines.size(), 3);
    EXPECT_TRUE(copiedLines[0].endsWith("\tΔE A/10°\tMI A/10°\tResult A/10°")) << copiedLines[0].toStdString();
    EXPECT_TRUE(copiedLines[1].endsWith(QStringLiteral("\t%1\t%2\tfail").arg(cell(0, deltaE), cell(0, index))));
    EXPECT_TRUE(QString::fromUtf8(copied->data("text/csv")).contains("metamerism_index_A_10"));
    // The rows are given as places in the sample, as selectedRows returns them.
    EXPECT_TRUE(controller.tableText(AppDelegate::TableFormat::Cgats, {0, 1}, QDateTime::currentDateTime())
                    .contains("METAMERISM_INDEX_A_10"));

    // Sorted by the index, the metamer comes last going up.
    table().view()->sortByColumn(index, Qt::AscendingOrder);
    EXPECT_EQ(column(PatchTableModel::Name), QStringList({"P2", "P1"}));
    // Without the secondaries, the columns go and the metamer passes under the primary alone.
    ASSERT_EQ(defaults.setObject("D65", PrefKey_illuminant), std::nullopt);
    ASSERT_EQ(defaults.setObject("10", PrefKey_observer), std::nullopt);
    ASSERT_EQ(defaults.setObject("", PrefKey_illuminants), std::nullopt);
    // One notice after the three preferences are stored, so the documents are compared again with
    // the complete new set.
    controller.observeValueForKeyPath(PrefKey_illuminants, nullptr, {}, nullptr);
    waitUntilLoaded(controller);
    EXPECT_EQ(shown.columnCount(), PatchTableModel::ColumnCount);
    EXPECT_EQ(table().verdict()->text(), "PASS — 2 pass, 0 fail");
}

// The window's report and its white-index columns follow the preferences as the table does.
TEST_F(PatchTableTest, TheReportAndTheIndexColumnsFollowThePreferences)
{
    const metamers::Pair pair = metamers::metamericPair();
    const QString reference = file("reference.txt", metamers::cgatsOf({{"P1", pair.reference}, {"P2", pair.reference}}));
    const QString sample = file("sample.txt", metamers::cgatsOf({{"P1", pair.sample}, {"P2", pair.reference}}));
    ASSERT_EQ(defaults.setObject("D65/10,A/10", PrefKey_illuminants), std::nullopt);
    // Together with the secondary above, this makes both kinds of added columns appear, so their
    // order can be checked.
    ASSERT_EQ(defaults.setObject("whiteness", PrefKey_indices), std::nullopt);
    open(reference, sample);
    ASSERT_NE(window.patchTable(), nullptr);
    const QAbstractItemModel& shown = table().filter();
    const int referenceWhite = columnTitled(shown, "Ref. W"), sampleWhite = columnTitled(shown, "Smp. W");
    // If neither heading were found, this would compare -1 with 0 and stop the test before the
    // columns are read.
    ASSERT_EQ(sampleWhite, referenceWhite + 1);
    // The white-index columns come after the three of A/10°, so their place shifts with the number
    // of secondaries.
    EXPECT_EQ(referenceWhite, PatchTableModel::ColumnCount + 3);

    const std::optional<ComparisonReport> report = controller.comparisonReport(QDateTime::currentDateTime());
    ASSERT_TRUE(report.has_value());
    // The primary is not among the secondaries, so two lights in the preference give one entry.
    ASSERT_EQ(report->secondaries.size(), 1);
    EXPECT_EQ(report->secondaries[0].light, metamers::kA);
    // P1 matches under the primary and fails under A, and the report counts it as failed, as the
    // table does.
    EXPECT_EQ(report->rowPassesAll, QList<bool>({false, true}));
    ASSERT_EQ(report->rowIndices.size(), 2);
    // Indexed by row, then by secondary. A missing value turns into -1.0000, which cannot equal
    // the index in the cell, so it is not overlooked.
    EXPECT_EQ(QString::asprintf("%.4f", report->rowIndices[0][0].value_or(-1)), cell(0, columnTitled(shown, "MI A/10°")));
    EXPECT_EQ(report->whiteIndices, QList<WhiteIndex>({WhiteIndex::Whiteness}));
    for (int row = 0; row < 2; ++row) {
        // Indexed by row, then by the white index, in the order of whiteIndices.
        EXPECT_EQ(QString::asprintf("%.4f", report->referenceWhite[row][0].value_or(-1)), cell(row, referenceWhite));
        EXPECT_EQ(QString::asprintf("%.4f", report->sampleWhite[row][0].value_or(-1)), cell(row, sampleWhite));
    }
    EXPECT_FALSE(report->passes);
}

// Patches without spectra cannot be judged under another light: the
// secondary's result says so, and the primary alone decides.
TEST_F(PatchTableTest, RowsWithoutSpectraAreNotAvailableUnderASecondary)
{
    // D50/2 is the light these documents' CIELAB is given for, so the primary needs no spectra;
    // F11/10 cannot be worked out from CIELAB.
    ASSERT_EQ(defaults.setObject("D50/2,F11/10", PrefKey_illuminants), std::nullopt);
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    ASSERT_NE(window.patchTable(), nullptr);
    const int result = columnTitled(table().filter(), "Result F11/10°");
    // Asserted because the loop reads the column two to the left of it.
    ASSERT_GE(result, 0);
    for (int row = 0; row < table().filter().rowCount(); ++row) {
        EXPECT_EQ(cell(row, result), notAvailableText()) << row;
        // Two to the left of the result is the group's ΔE. It stays empty, so that a missing
        // figure is not taken for a difference of 0.
        EXPECT_EQ(cell(row, result - 2), "") << row;
    }
    EXPECT_EQ(notAvailableText(), "not available (no spectra)");
    const QStringList primary = compareEach(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"))[0];
    EXPECT_EQ(cell(0, PatchTableModel::Result), primary[7]);
}
