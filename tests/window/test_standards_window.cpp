// The Standards menu and the trend view through the window's widgets, against
// a real SQLite database in a scratch XDG data folder that the test fills
// through the store itself.
#include "comparison/ChosenPreferences.h"
#include "documents/DocumentOpener.h"
#include "platform/UserDefaults.h"
#include "standards/StandardsStore.h"
#include "standards/TrialMaking.h"
#include "tests/support/ScratchHome.h"
#include "tests/window/WindowTestSupport.h"
#include "views/BkgndColorView.h"
#include "window/MainWindow.h"
#include "window/PatchTable.h"
#include "window/StandardsMenu.h"
#include "window/TrendView.h"
#include "window/ondemand/TrendChart.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <qcustomplot.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Reads a document for the helpers and tests below. A failed read marks the test as failed but
// hands back an empty document, because a gtest ASSERT cannot be used in a function that returns a
// value; the caller runs on and its own checks may then fail as well.
CxfDocument documentAt(const QString& path)
{
    CxfReading reading = readCXFDocumentAtPath(path);
    EXPECT_TRUE(std::holds_alternative<CxfDocument>(reading)) << path.toStdString();
    return std::holds_alternative<CxfDocument>(reading) ? std::get<CxfDocument>(std::move(reading)) : CxfDocument{};
}

// Hashes the fixture's bytes and writes each of the 32 digest bytes as two hex digits, so the
// result is 64 characters long, the length the saving test expects of a stored document.
QString sha256Of(const QString& name)
{
    return QString::fromLatin1(QCryptographicHash::hash(fixtureBytes(name), QCryptographicHash::Sha256).toHex());
}

// Unwraps what the store returns. A QString in the variant is the failure's text: it is added as a
// test failure and a default T is returned, so T must be default constructible and cannot itself
// be QString, which would make the two alternatives indistinguishable.
template <typename T>
T stored(Stored<T> value)
{
    if (const auto* failure = std::get_if<QString>(&value)) {
        ADD_FAILURE() << failure->toStdString();
        return T{};
    }
    return std::get<T>(std::move(value));
}

// Runs the events until the condition holds; the deadline only keeps a broken watch from hanging the run.
template <typename Condition>
bool eventually(Condition condition, int milliseconds = 15000)
{
    const QDeadlineTimer deadline(milliseconds);
    // The condition is tried before the first wait, so one that already holds costs no time. qWait
    // keeps the event loop running, without which timers and notifications in the window would
    // never be delivered.
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(20);
    // Asked once more after the loop, so a condition that came true during the last wait still
    // counts even though the deadline has passed.
    return condition();
}

// The order of the members matters, since they are constructed from top to bottom and destroyed in
// reverse. The scratch home comes before anything that could look up a data folder, the folder
// before the defaults whose file lies in it, the defaults before the controller that keeps a
// pointer to them, and the controller before the window.
class StandardsWindowTest : public testing::Test {
protected:
    StandardsWindowTest() : defaults(folder.filePath("labmatch.ini"))
    {
        // The tolerance that applies while no standard is in use. The tests choose standards with
        // other values, so reading 2.5 tells that the preference is the source.
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}});
        // Takes the place of the dialog: it notes the names it was offered and answers with the
        // choice as it stands at the time of the call, so a test sets the choice first.
        window.standards().setStandardChooser([this](const QList<Standard>& standards, const QString&) {
            offered.clear();
            for (const Standard& standard : standards)
                offered << standard.name;
            return choice;
        });
        // Empty settings open the default database in the scratch home. This is the test's own
        // connection, used to fill and check the data without going through the window.
        auto opened = Database::open({});
        EXPECT_TRUE(std::holds_alternative<std::unique_ptr<Database>>(opened));
        database = std::get<std::unique_ptr<Database>>(std::move(opened));
    }

    // Batch A's patches under CMC(2:1), D50/2°, with the tolerance.
    Standard addStandard(const QString& name, float tolerance)
    {
        // Returns the standard as the store hands it back rather than the one built here, because
        // trialOf and the checks on trials need the id it was stored under.
        Standard standard;
        standard.name = name;
        standard.documentName = fixturePath("batch-a.cxf");
        standard.documentSha256 = sha256Of("batch-a.cxf");
        const CxfDocument document = documentAt(standard.documentName);
        standard.label = document.name;
        standard.choices.formula = CMCFormula{};
        standard.choices.tolerance = tolerance;
        standard.patches = storedPatchesOf(document, std::nullopt);
        return stored(StandardsStore(*database).addStandard(standard));
    }

    // Batch B against the standard, measured at the time.
    Trial trialOf(const Standard& standard, const QDateTime& measured) const
    {
        Trial trial;
        // The reference side is rebuilt from the standard's stored patches instead of reading
        // batch-a.cxf again, and the tolerance and formula are the standard's own, whatever the
        // preferences say.
        trial.comparison = compareEachPatch(documentOfStandard(standard), std::nullopt,
                                            documentAt(fixturePath("batch-b.cxf")), standard.choices.tolerance,
                                            standard.choices.formula);
        // The summary replaces the whole row, so the standard's id, the time and the sample's path
        // have to be filled in after it.
        trial.row = summaryOfTrial(trial.comparison, {});
        trial.row.standardId = standard.id;
        trial.row.measured = measured;
        trial.row.samplePath = fixturePath("batch-b.cxf");
        trial.sampleSha256 = sha256Of("batch-b.cxf");
        return trial;
    }

    // Gives the document to the second drop view, the sample's side, and returns only once loading
    // is done, so the caller can check the window at once.
    void openSample(const QString& name)
    {
        window.dragView2()->takeDocumentAtPath(fixturePath(name));
        waitUntilLoaded(controller);
    }

    // The choice has to be set before the menu call, which asks the chooser while it runs. The
    // wait then lets the reference finish loading.
    void use(const QString& name)
    {
        choice = name;
        window.standards().useStandardAsReference();
        waitUntilLoaded(controller);
    }

    // Reads the verdict from the label the user sees. It needs a patch table, so both a reference
    // and a sample must be loaded before it is called.
    bool tableSaysPass() const { return window.patchTable()->verdict()->text().startsWith("PASS"); }

    ScratchHome home; // the default database in its XDG data folder
    QTemporaryDir folder;
    UserDefaults defaults;
    AppDelegate controller{&defaults};
    RecordingFeedback feedback;
    MainWindow window{controller};
    std::unique_ptr<Database> database;
    std::optional<QString> choice;
    QStringList offered;
};

// Its patches become the reference, its tolerance the verdict's, the
// preferences untouched; another reference document ends it.
TEST_F(StandardsWindowTest, ChoosingAStandardMakesItTheReferenceAndJudgesByItsTolerance)
{
    // Both standards hold the same patches and meet the same sample, so only the limits, 100 and
    // 0.01, can turn the verdict from pass to fail.
    addStandard("Loose", 100.0f);
    addStandard("Tight", 0.01f);
    openSample("batch-b.cxf");
    // A sample alone is not enough to record a trial; the action waits for a standard in use.
    EXPECT_FALSE(window.standards().recordAction()->isEnabled());

    use("Loose");
    EXPECT_EQ(offered, (QStringList{"Loose", "Tight"}));
    ASSERT_TRUE(controller.standardInUse());
    EXPECT_EQ(controller.standardInUse()->name, "Loose");
    EXPECT_TRUE(window.dragView1()->swatchLabel().contains("Loose")) << window.dragView1()->swatchLabel().toStdString();
    ASSERT_NE(window.patchTable(), nullptr);
    EXPECT_TRUE(tableSaysPass());
    EXPECT_TRUE(window.standards().recordAction()->isEnabled());

    use("Tight");
    EXPECT_FALSE(tableSaysPass());
    // The comparison is exact, so 0.01f must come back from the database as the very same float.
    // The next check shows that the preference still holds 2.5 while the standard's tolerance is
    // in force.
    EXPECT_EQ(controller.tolerance(), 0.01f);
    EXPECT_EQ(defaults.floatForKey(PrefKey_delta_E_CMC_tolerance), 2.5f);
    EXPECT_TRUE(feedback.alerts.empty());

    // A reference that cannot be read (it looks like XML, then is not) leaves the standard in use.
    QTemporaryDir folder;
    // Written to a folder local to this test, which hides the fixture's folder of the same name.
    const QString broken = folder.filePath("broken.cxf");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">");
    file.close();
    window.dragView1()->takeDocumentAtPath(broken);
    waitUntilLoaded(controller);
    ASSERT_EQ(feedback.alerts.size(), 1u);
    ASSERT_TRUE(controller.standardInUse());
    EXPECT_EQ(controller.tolerance(), 0.01f);
    EXPECT_TRUE(window.dragView1()->swatchLabel().contains("Tight"));
    feedback.alerts.clear();

    // This is the very document the standard was made from, so it is the opening of a file as
    // reference that ends the standard's use, not a difference in the patches.
    window.dragView1()->takeDocumentAtPath(fixturePath("batch-a.cxf"));
    waitUntilLoaded(controller);
    EXPECT_FALSE(controller.standardInUse());
    EXPECT_EQ(controller.tolerance(), 2.5f);
    EXPECT_FALSE(window.standards().recordAction()->isEnabled());
}

// A taken name is replaced only when the user confirms it, and the trials of
// the old version stay listed under the name.
TEST_F(StandardsWindowTest, SavingTheReferenceStoresItsPatchesAndChoicesAndReplacesOnlyWhenConfirmed)
{
    window.dragView1()->takeDocumentAtPath(fixturePath("batch-a.cxf"));
    waitUntilLoaded(controller);
    QString suggested;
    float offeredTolerance = 0;
    float tolerance = 1.5f;
    // The lambda captures by reference: it reports what it was offered through the two locals, and
    // a later change of tolerance alters its next answer. The name it returns differs from the
    // suggested one, which shows that the answer is what gets stored.
    window.standards().setNewStandardAsker([&](const QString& name, float current) {
        suggested = name;
        offeredTolerance = current;
        return NewStandard{"Batch A", tolerance};
    });
    window.standards().saveReferenceAsStandard();
    EXPECT_EQ(suggested, "batch-a");
    EXPECT_EQ(offeredTolerance, 2.5f);

    StandardsStore store(*database);
    const std::optional<Standard> saved = stored(store.standard("Batch A"));
    ASSERT_TRUE(saved);
    const CxfDocument document = documentAt(fixturePath("batch-a.cxf"));
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(saved->patches.size(), document.patches.size());
    for (qsizetype i = 0; i < document.patches.size(); ++i) {
        EXPECT_EQ(saved->patches[i].name, document.patches[i].name);
        EXPECT_EQ(saved->patches[i].lab.c1, document.patches[i].lab.c1);
        EXPECT_EQ(saved->patches[i].lab.c3, document.patches[i].lab.c3);
        EXPECT_EQ(saved->patches[i].spectrum.has_value(), spectrumOfDocument(document, i).has_value());
    }
    StandardChoices expected;
    expected.formula = preferredDifferenceFormula(defaults);
    expected.tolerance = 1.5f;
    expected.illuminants = {preferredIlluminantObserver(defaults)};
    EXPECT_EQ(saved->choices, expected);
    EXPECT_EQ(saved->documentName, fixturePath("batch-a.cxf"));
    EXPECT_EQ(saved->documentSha256.size(), 64);
    // Recorded against the first version, before it is replaced, so that the end of the test can
    // look for it under the new one.
    stored(store.recordTrials({trialOf(*saved, QDateTime::currentDateTimeUtc())}));

    tolerance = 3.0f;
    // First the replacement is declined: the alert offers it, and the unchanged id proves that the
    // stored standard was left alone.
    feedback.chooseRemedy = false;
    window.standards().saveReferenceAsStandard();
    ASSERT_EQ(feedback.alerts.size(), 1u);
    EXPECT_EQ(feedback.alerts[0].remedy, "Replace");
    EXPECT_EQ(stored(store.standard("Batch A"))->id, saved->id);

    feedback.chooseRemedy = true;
    window.standards().saveReferenceAsStandard();
    const std::optional<Standard> replaced = stored(store.standard("Batch A"));
    ASSERT_TRUE(replaced);
    // Replacing stores a new version under a new id. The trials are then looked up by name, and
    // the one found still carries the id of the version it was measured against.
    EXPECT_NE(replaced->id, saved->id);
    EXPECT_EQ(replaced->choices.tolerance, 3.0f);
    const QList<TrialRow> trials = stored(store.trials("Batch A"));
    ASSERT_EQ(trials.size(), 1);
    EXPECT_EQ(trials[0].standardId, saved->id);
}

// One trial of what the table shows, its operator offered next time.
TEST_F(StandardsWindowTest, RecordingATrialAddsOneRowWithTheWindowsFigures)
{
    const Standard standard = addStandard("Batch A", 2.0f);
    openSample("batch-b.cxf");
    use("Batch A");
    QStringList remembered;
    window.standards().setTrialDetailsAsker([&](const QString& who) {
        remembered << who;
        return TrialDetails{"Kim", "first shift"};
    });
    window.standards().recordTrial();

    const QList<TrialRow> trials = stored(StandardsStore(*database).trials("Batch A"));
    ASSERT_EQ(trials.size(), 1);
    // The figures are compared exactly with those of the table's own comparison, so a trial worked
    // out again with another formula or tolerance would show up here.
    const BatchSummary shown = window.patchTable()->model().comparison().summary();
    EXPECT_EQ(trials[0].meanDeltaE, shown.meanDeltaE);
    EXPECT_EQ(trials[0].largestDeltaE, shown.largestDeltaE);
    EXPECT_EQ(trials[0].passes, tableSaysPass());
    EXPECT_EQ(trials[0].patches, window.patchTable()->model().rowCount());
    EXPECT_EQ(trials[0].standardId, standard.id);
    EXPECT_EQ(trials[0].samplePath, fixturePath("batch-b.cxf"));
    // The largest as the table writes it.
    QStringList column;
    const QAbstractItemModel& model = window.patchTable()->model();
    for (int row = 0; row < model.rowCount(); ++row)
        column << model.data(model.index(row, PatchTableModel::DeltaE)).toString();
    // The cell must match as a whole, with either two or four decimals: 1.23456 may stand as 1.23
    // or as 1.2346, written with the locale's decimal sign.
    EXPECT_TRUE(column.contains(QLocale().toString(trials[0].largestDeltaE, 'f', 2)) ||
                column.contains(QLocale().toString(trials[0].largestDeltaE, 'f', 4)))
        << column.join(' ').toStdString();
    const std::optional<Trial> trial = stored(StandardsStore(*database).trial(trials[0].id));
    ASSERT_TRUE(trial);
    EXPECT_EQ(trial->operatorName, "Kim");
    EXPECT_EQ(trial->note, "first shift");
    EXPECT_TRUE(window.statusBar()->currentMessage().contains("recorded")) << window.statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(feedback.alerts.empty());

    window.standards().recordTrial();
    // The first call had no operator to offer and passed an empty string; the second passed the
    // name given the first time.
    EXPECT_EQ(remembered, (QStringList{"", "Kim"}));
    EXPECT_EQ(stored(StandardsStore(*database).trials("Batch A")).size(), 2);
}

// The chart's points are the store's trials; one another connection records
// appears; a click on a point opens that trial's table.
TEST_F(StandardsWindowTest, TheTrendViewShowsTheStoresTrialsFollowsAnotherWriterAndOpensATrial)
{
    const Standard standard = addStandard("Batch A", 2.0f);
    // The three trials lie three, two and one days back, so the one recorded later at the current
    // time is certain to be the newest.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-3);
    StandardsStore store(*database);
    stored(store.recordTrials({trialOf(standard, start), trialOf(standard, start.addDays(1)),
                               trialOf(standard, start.addDays(2))}));
    choice = "Batch A";
    window.standards().openTrend();
    ASSERT_EQ(window.standards().trendViews().size(), 1);
    TrendView& view = *window.standards().trendViews().front();
    EXPECT_TRUE(view.heading()->text().contains("Batch A"));
    auto* chart = qobject_cast<TrendChart*>(view.chart());
    ASSERT_NE(chart, nullptr);
    // The view needs a real size and must be on screen before the click further down, which is
    // aimed at a pixel of the plot.
    view.resize(900, 560);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const auto pointsAreTheStores = [&] {
        // The store lists the newest trial first and the chart holds the oldest first, hence the
        // reversal. The four-iterator form of std::equal also returns false when the lengths
        // differ.
        QList<TrialRow> rows = stored(store.trials("Batch A"));
        std::reverse(rows.begin(), rows.end());
        const QList<TrialPoint>& points = chart->points();
        return std::equal(rows.begin(), rows.end(), points.begin(), points.end(), [](const TrialRow& row, const TrialPoint& point) {
            return row.id == point.id && row.measured == point.measured && row.meanDeltaE == point.meanDeltaE &&
                   row.largestDeltaE == point.largestDeltaE && row.passes == point.passes;
        });
    };
    EXPECT_EQ(chart->points().size(), 3);
    EXPECT_TRUE(pointsAreTheStores());
    EXPECT_EQ(chart->toleranceLine()->data()->constBegin()->value, 2.0);

    // A second connection to the same default database plays the other writer. Nothing tells the
    // window directly, so the fourth point can only come from its own watch on the data.
    auto other = Database::open({});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Database>>(other));
    const QList<qint64> ids = stored(StandardsStore(*std::get<std::unique_ptr<Database>>(other))
                                         .recordTrials({trialOf(standard, QDateTime::currentDateTimeUtc())}));
    ASSERT_TRUE(eventually([&] { return chart->points().size() == 4; }));
    EXPECT_TRUE(pointsAreTheStores());
    // And what the command line lists of them, newest first.
    QProcess listing;
    // The program runs as a child process and inherits this one's environment, so it looks for its
    // default database in the same scratch home.
    listing.start(QStringLiteral(LABMATCH_PROGRAM), {"trials", "Batch A", "--json"});
    ASSERT_TRUE(listing.waitForFinished(60000));
    const QJsonArray listed = QJsonDocument::fromJson(listing.readAllStandardOutput()).array();
    ASSERT_EQ(listed.size(), chart->points().size()) << listing.readAllStandardError().toStdString();
    for (qsizetype i = 0; i < listed.size(); ++i) {
        // Counts from the end of the listing to match the chart's order: with four trials, i = 0
        // takes listed[3], the oldest.
        const QJsonObject trial = listed[listed.size() - 1 - i].toObject();
        const TrialPoint& point = chart->points()[i];
        EXPECT_EQ(trial["id"].toInteger(), point.id);
        // The times are compared to the millisecond, so the format with milliseconds is needed on
        // both sides.
        EXPECT_EQ(QDateTime::fromString(trial["measured"].toString(), Qt::ISODateWithMs), point.measured);
        EXPECT_EQ(trial["mean_delta_e"].toDouble(), point.meanDeltaE);
        EXPECT_EQ(trial["largest_delta_e"].toDouble(), point.largestDeltaE);
        EXPECT_EQ(trial["verdict"].toString() == "pass", point.passes);
    }

    chart->showAllTrials();
    // coordToPixel works from the current axis ranges and layout, so the plot is drawn again with
    // all trials in range before the click position is computed.
    chart->plot()->replot();
    const TrialPoint& newest = chart->points().back();
    ASSERT_EQ(newest.id, ids.front());
    // The time axis counts in seconds since the epoch, which dateTimeToKey supplies. The height is
    // the mean, so the click lands on the point for the mean and not on the one for the largest
    // difference.
    const QPoint at(qRound(chart->plot()->xAxis->coordToPixel(QCPAxisTickerDateTime::dateTimeToKey(newest.measured))),
                    qRound(chart->plot()->yAxis->coordToPixel(newest.meanDeltaE)));
    QTest::mouseClick(chart->plot(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_NE(view.trialTable(), nullptr);
    EXPECT_EQ(view.trialTable()->trialId(), newest.id);
    const BatchSummary rows = view.trialTable()->model().comparison().summary();
    EXPECT_EQ(rows.meanDeltaE, newest.meanDeltaE);
    EXPECT_EQ(view.trialTable()->model().rowCount(), 3);
    EXPECT_TRUE(feedback.alerts.empty());
}

// A file that is no database of ours is told, left as it is, and the menu stays usable.
TEST_F(StandardsWindowTest, ADamagedDatabaseIsToldInAnAlert)
{
    const QString path = folder.filePath("damaged.sqlite");
    // The file begins like a SQLite database and goes on with filler, 15 + 4096 = 4111 bytes in
    // all.
    writtenFile(folder, "damaged.sqlite", QByteArray("SQLite format 3") + QByteArray(4096, '\x5a'));
    // The preference points the window at the damaged file, and has to be set before the menu
    // first needs the store.
    ASSERT_FALSE(defaults.setObject("sqlite:" + path, PrefKey_database));
    // Tried twice because each attempt has to raise its own alert: a failed opening must neither
    // silence the next one nor leave the menu dead.
    for (int i = 0; i < 2; ++i)
        window.standards().useStandardAsReference();
    ASSERT_EQ(feedback.alerts.size(), 2u);
    EXPECT_EQ(feedback.alerts[0].title, "The standards cannot be opened.");
    EXPECT_FALSE(controller.standardInUse());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An unchanged length shows that the failed openings neither emptied the file nor wrote a new
    // database over it.
    EXPECT_EQ(file.readAll().size(), 15 + 4096);
}

} // namespace
