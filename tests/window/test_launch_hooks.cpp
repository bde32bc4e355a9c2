#include "window/AppDelegate.h"
#include "window/MainWindow.h"
#include "window/PreferencesDialog.h"
#include "window/ondemand/Updater.h"
#include "Common/gui/ApplicationExtras.h"
#include "tests/window/WindowTestSupport.h"
#include "tests/support/Metamers.h"
#include "platform/UserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QColor kGreen = QColor::fromRgbF(0, 0.8f, 0, 1);
const QColor kRed = QColor::fromRgbF(0.8f, 0, 0, 1);

QColor background(const QLineEdit* field) { return field->palette().color(QPalette::Base); }

// `labmatch defaults write`, as another process on the same preferences file.
void writeFromAnotherProcess(const QString& value, const QString& key = QStringLiteral("delta_E_CMC_tolerance"))
{
    QProcess tool;
    tool.start(QStringLiteral(LABMATCH_PROGRAM), {"defaults", "write", key, value});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

// The window as the program starts it, on the standard preferences.
class LaunchTest : public testing::Test {
protected:
    LaunchTest()
    {
        registerPreferenceDefaults();
        UserDefaults::standardUserDefaults().setFloat(2.5f, PrefKey_delta_E_CMC_tolerance);
        window = std::make_unique<MainWindow>(controller);
        controller.applicationWillFinishLaunching();
        controller.applicationDidFinishLaunching();
    }
    ~LaunchTest() override { UserDefaults::standardUserDefaults().removeObjectForKey(PrefKey_delta_E_CMC_tolerance); }

    void loadBoth()
    {
        window->openDocuments({fixturePath("reference.cxf"), fixturePath("sample.cxf")});
        waitUntilLoaded(controller);
    }

    RecordingFeedback feedback;
    AppDelegate controller;
    std::unique_ptr<MainWindow> window;
};

TEST_F(LaunchTest, AToleranceChangedAnywhereRecoloursAtOnce)
{
    loadBoth();
    const QStringList values = {window->delta_E_tf()->text(), window->delta_L_tf()->text(),
                                window->delta_C_tf()->text(), window->delta_H_tf()->text()};
    ASSERT_EQ(values.first(), "3.5618");
    ASSERT_EQ(background(window->delta_E_tf()), kRed);

    PreferencesDialog dialog(UserDefaults::standardUserDefaults());
    dialog.toleranceField()->setValue(3.6); // through the dialog
    EXPECT_EQ(background(window->delta_E_tf()), kGreen);
    EXPECT_EQ(window->delta_E_tf()->text(), values[0]);
    EXPECT_EQ(window->delta_H_tf()->text(), values[3]);

    writeFromAnotherProcess("2.5");
    EXPECT_TRUE(QTest::qWaitFor([&] { return background(window->delta_E_tf()) == kRed; }, 10000));
    writeFromAnotherProcess("3.6");
    EXPECT_TRUE(QTest::qWaitFor([&] { return background(window->delta_E_tf()) == kGreen; }, 10000));
    EXPECT_EQ(window->delta_L_tf()->text(), values[1]);
    EXPECT_EQ(window->delta_C_tf()->text(), values[2]);
}

TEST_F(LaunchTest, OnlyTheToleranceKeyRefreshesAndOnlyOnceBothColoursAreLoaded)
{
    window->delta_E_tf()->setText("untouched");
    UserDefaults::standardUserDefaults().setFloat(3.6f, PrefKey_delta_E_CMC_tolerance);
    EXPECT_EQ(window->delta_E_tf()->text(), "untouched");

    loadBoth();
    window->delta_L_tf()->setText("scribbled");
    UserDefaults::standardUserDefaults().setObject("1", "another_key");
    EXPECT_EQ(window->delta_L_tf()->text(), "scribbled");
    UserDefaults::standardUserDefaults().removeObjectForKey("another_key");
}

// Secondary illuminants written by another process: the fields' line for
// each follows, with the metamer's index and its failure under A/10°.
TEST_F(LaunchTest, SecondaryIlluminantsWrittenAnywhereShowUnderTheFields)
{
    QTemporaryDir folder;
    const metamers::Pair pair = metamers::metamericPair();
    const QString reference = writtenFile(folder, "reference.txt", metamers::cgatsOf({{"P1", pair.reference}}));
    const QString sample = writtenFile(folder, "sample.txt", metamers::cgatsOf({{"P1", pair.sample}}));
    window->openDocuments({reference, sample});
    waitUntilLoaded(controller);
    auto* line = window->findChild<QLabel*>(QStringLiteral("secondariesLabel"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isHidden());

    writeFromAnotherProcess("D65/10,A/10,F11/10", PrefKey_illuminants);
    // Once the documents are read again under the new primary, D65/10°, under which they match.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return line->isVisibleTo(window.get()) && line->text().count('\n') == 1 &&
                   window->delta_E_tf()->text().toDouble() < 0.01;
        },
        10000));
    const QStringList lines = line->text().split('\n');
    static const QRegularExpression figures(QStringLiteral(R"(^A/10°: ΔE \d+\.\d{4} · MI (\d+\.\d{4}) · fail$)"));
    const auto underA = figures.match(lines[0]);
    ASSERT_TRUE(underA.hasMatch()) << lines[0].toStdString();
    EXPECT_GT(underA.captured(1).toDouble(), 1.0);
    EXPECT_TRUE(lines[1].startsWith("F11/10°: ΔE ")) << lines[1].toStdString();
    EXPECT_LT(window->delta_E_tf()->text().toDouble(), 0.01); // the primary's, D65/10°, matches
    EXPECT_EQ(background(window->delta_E_tf()), kRed); // but not under A/10°
    EXPECT_EQ(window->delta_E_tf()->toolTip(),
              "Fail. Within the tolerance of 2.5, but not under every secondary illuminant");

    writeFromAnotherProcess("", PrefKey_illuminants);
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->isHidden(); }, 10000));
    EXPECT_FALSE(window->delta_E_tf()->toolTip().contains("secondary")); // the primary alone judges
    UserDefaults::standardUserDefaults().removeObjectForKey(PrefKey_illuminants);
}

class RecordingPresenter : public UpdatePresenter {
public:
    RecordingPresenter() { UpdatePresenter::setCurrent(this); }
    ~RecordingPresenter() override { UpdatePresenter::setCurrent(nullptr); }
    void present(const UpdateCheckResult& result) override { outcomes.push_back(result.outcome); }
    std::vector<UpdateCheckResult::Outcome> outcomes;
};

TEST_F(LaunchTest, TheUpdateCommandLeadsTheHelpMenu)
{
    QMenu* menu = KPExtras::helpMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu, menuTitled(*window, "Help"));
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << readText(action->text());
    EXPECT_EQ(texts, (QStringList{"Check for Updates\u2026", "About Labmatch", "About Qt"}));
    QAction* item = menu->actions()[0];
    EXPECT_TRUE(item->shortcut().isEmpty());

    RecordingPresenter presenter;
    UserDefaults::standardUserDefaults().removeObjectForKey(PrefKey_UpdateFeedURL);
    item->trigger(); // the shared updater's command: no feed is configured here
    ASSERT_EQ(presenter.outcomes.size(), 1u);
    EXPECT_EQ(presenter.outcomes[0], UpdateCheckResult::NoFeed);
}

TEST_F(LaunchTest, TheViewMenuShowsTheChartMadeOnFirstRequest)
{
    EXPECT_EQ(controller.chartWindow(), nullptr);
    QMenu* windows = menuTitled(*window, "View");
    ASSERT_NE(windows, nullptr);
    windows->actions().first()->trigger();
    QWidget* chart = controller.chartWindow();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_TRUE(chart->isWindow());
    windows->actions().first()->trigger();
    EXPECT_EQ(controller.chartWindow(), chart); // the same chart again
    EXPECT_EQ(controller.recordCountForPlot(QStringLiteral("unknown")), 107u);
}

// The chart is a window of its own: the application goes on while either
// window is open and quits when the last of them closes, whichever it is.
TEST_F(LaunchTest, QuitsWhenTheLastOfTheMainWindowAndTheChartCloses)
{
    QAction* showChart = menuTitled(*window, "View")->actions().first();
    for (const bool mainWindowFirst : {true, false}) {
        SCOPED_TRACE(mainWindowFirst ? "main window first" : "chart first");
        window->show();
        showChart->trigger();
        QWidget* const chart = controller.chartWindow();
        ASSERT_NE(chart, nullptr);
        QWidget* const first = mainWindowFirst ? static_cast<QWidget*>(window.get()) : chart;
        QWidget* const last = mainWindowFirst ? chart : static_cast<QWidget*>(window.get());

        int closings = 0, closingsAfterFirst = -1;
        QObject context;
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &context, [&] { ++closings; });
        // Inside the event loop, where closing the last window quits.
        QTimer::singleShot(0, &context, [&] {
            first->close();
            closingsAfterFirst = closings;
            last->close();
            QCoreApplication::exit();
        });
        QApplication::exec();
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        EXPECT_EQ(closingsAfterFirst, 0);
        EXPECT_EQ(closings, 1);
    }
}

TEST(Launch, AMainMenuWithoutAnApplicationMenuLaunchesWithoutTheCommand)
{
    registerPreferenceDefaults();
    AppDelegate controller;
    QMainWindow plain;
    plain.menuBar()->addAction(QStringLiteral("No submenu"));
    controller.applicationWillFinishLaunching();
    EXPECT_EQ(plain.menuBar()->actions().size(), 1);
    controller.applicationDidFinishLaunching();
}

} // namespace
