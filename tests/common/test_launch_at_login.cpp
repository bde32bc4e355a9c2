#include "Common/gui/ApplicationExtras.h"
#include "Common/KeyPathObservation.h"
#include "Common/LaunchAtLoginController.h"
#include "TemporaryXdgEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class RecordingObserver : public KeyValueObserver {
public:
    void observeValueForKeyPath(const QString& keyPath, QObject*, const QVariantMap&, void*) override
    {
        keyPaths << keyPath;
    }
    QStringList keyPaths;
};

class LaunchAtLogin : public testing::Test {
protected:
    ~LaunchAtLogin() override { SystemVersions::setSource({}); }

    QString userFolder() const { return environment.folder("XDG_CONFIG_HOME") + QStringLiteral("/autostart"); }
    QString systemFolder() const { return environment.folder("XDG_CONFIG_DIRS") + QStringLiteral("/autostart"); }
    QStringList userEntries() const { return QDir(userFolder()).entryList(QDir::Files, QDir::Name); }
    static void writeEntry(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Written by another program, as the user's desktop would.
    static void writeElsewhere(const QString& path, const QString& text)
    {
        ASSERT_EQ(QProcess::execute(QStringLiteral("/bin/sh"),
                                    {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$1\" > \"$2\""),
                                     QStringLiteral("sh"), text, path}),
                  0);
    }

    TemporaryXdgEnvironment environment;
    const QString program = LaunchAtLoginController::appURL();
};

TEST_F(LaunchAtLogin, EnablingTwiceMakesOneEntryAndDisablingRemovesIt)
{
    LaunchAtLoginController controller;
    QSignalSpy will(&controller, &LaunchAtLoginController::launchAtLoginWillChange);
    QSignalSpy did(&controller, &LaunchAtLoginController::launchAtLoginChanged);
    EXPECT_FALSE(controller.launchAtLogin());
    controller.setLaunchAtLogin(true);
    controller.setLaunchAtLogin(true);
    EXPECT_EQ(userEntries(), QStringList{"labmatch.desktop"});
    EXPECT_TRUE(controller.launchAtLogin());
    EXPECT_EQ(will.count(), 2);
    EXPECT_EQ(did.count(), 2);
    controller.setLaunchAtLogin(false);
    EXPECT_FALSE(controller.launchAtLogin());
    EXPECT_TRUE(userEntries().isEmpty());
    controller.setLaunchAtLogin(false);
    EXPECT_TRUE(userEntries().isEmpty());
    EXPECT_EQ(did.count(), 4);
}

// A system-wide entry is turned off by the user's own entry, its file left.
TEST_F(LaunchAtLogin, ASystemEntryIsHiddenNeverDeleted)
{
    const QByteArray systemText = "[Desktop Entry]\nType=Application\nExec=" + program.toUtf8() + " --quiet\n";
    writeEntry(systemFolder() + QStringLiteral("/labmatch.desktop"), systemText);
    LaunchAtLoginController controller;
    EXPECT_TRUE(controller.launchAtLogin());
    controller.setLaunchAtLogin(false);
    EXPECT_FALSE(controller.launchAtLogin());
    QFile systemFile(systemFolder() + QStringLiteral("/labmatch.desktop"));
    ASSERT_TRUE(systemFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(systemFile.readAll(), systemText);
    QFile hiding(userFolder() + QStringLiteral("/labmatch.desktop"));
    ASSERT_TRUE(hiding.open(QIODevice::ReadOnly));
    EXPECT_TRUE(hiding.readAll().contains("\nHidden=true\n"));
    controller.setLaunchAtLogin(true);
    EXPECT_TRUE(controller.launchAtLogin());
    EXPECT_EQ(userEntries(), QStringList{"labmatch.desktop"});
}

// What is written, to start the program or to hide an entry, is an entry the
// desktop accepts.
TEST_F(LaunchAtLogin, TheEntriesWrittenPassTheValidator)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-utils is not installed";
    const auto expectValid = [&](const QString& path) {
        QProcess validation;
        validation.start(validator, {path});
        ASSERT_TRUE(validation.waitForFinished());
        EXPECT_EQ(validation.exitCode(), 0) << validation.readAll().toStdString();
    };
    writeEntry(systemFolder() + QStringLiteral("/labmatch.desktop"),
               "[Desktop Entry]\nType=Application\nName=Labmatch for all\nExec=" + program.toUtf8() + "\n");
    writeEntry(systemFolder() + QStringLiteral("/nameless.desktop"),
               "[Desktop Entry]\nType=Application\nExec=/bin/true\n");
    LaunchAtLoginController controller;
    controller.setLaunchAtLogin(false);
    for (const AutostartEntries::Entry& entry : controller.loginItems())
        ASSERT_TRUE(AutostartEntries::turnOff(entry));
    ASSERT_EQ(userEntries(), (QStringList{"labmatch.desktop", "nameless.desktop"}));
    EXPECT_TRUE(controller.loginItems().empty());
    for (const QString& name : userEntries())
        expectValid(userFolder() + u'/' + name);
    QFile hiding(userFolder() + QStringLiteral("/labmatch.desktop"));
    ASSERT_TRUE(hiding.open(QIODevice::ReadOnly));
    EXPECT_TRUE(hiding.readAll().contains("\nName=Labmatch for all\n"));

    QFile::remove(systemFolder() + QStringLiteral("/labmatch.desktop"));
    QFile::remove(userFolder() + QStringLiteral("/labmatch.desktop"));
    controller.setLaunchAtLogin(true);
    expectValid(userFolder() + QStringLiteral("/labmatch.desktop"));
}

// The list set is the list read back: what is missing is turned off, a
// system entry hidden and never deleted, and what is new gets an entry.
TEST_F(LaunchAtLogin, SettingTheLoginItemsMakesThemExactlyThose)
{
    const QByteArray systemText = "[Desktop Entry]\nType=Application\nName=Shell\nExec=/bin/sh\n";
    writeEntry(systemFolder() + QStringLiteral("/shell.desktop"), systemText);
    writeEntry(userFolder() + QStringLiteral("/true.desktop"), "[Desktop Entry]\nType=Application\nName=T\nExec=/bin/true\n");
    const auto programs = [](const LoginItemList& list) {
        QStringList found;
        for (const AutostartEntries::Entry& entry : list)
            found << entry.program;
        found.sort();
        return found;
    };
    LaunchAtLoginController controller;
    QSignalSpy did(&controller, &LaunchAtLoginController::launchAtLoginChanged);
    const LoginItemList before = controller.loginItems();
    ASSERT_EQ(programs(before), (QStringList{"/bin/sh", "/bin/true"}));

    LoginItemList wanted{before.front(), {QString(), program}}; // the user's entry kept, ours added
    EXPECT_TRUE(controller.setLoginItems(wanted));
    EXPECT_EQ(programs(controller.loginItems()), programs(wanted));
    EXPECT_TRUE(controller.launchAtLogin());
    EXPECT_EQ(did.count(), 1);
    QFile systemFile(systemFolder() + QStringLiteral("/shell.desktop"));
    ASSERT_TRUE(systemFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(systemFile.readAll(), systemText);

    EXPECT_TRUE(controller.setLoginItems(controller.loginItems())); // no change
    EXPECT_EQ(programs(controller.loginItems()), programs(wanted));
    EXPECT_TRUE(controller.setLoginItems({}));
    EXPECT_TRUE(controller.loginItems().empty());
    EXPECT_EQ(userEntries(), QStringList{"shell.desktop"}); // only the hiding one is left
    EXPECT_FALSE(controller.setLoginItems({{QString(), QString()}}));
    EXPECT_TRUE(controller.loginItems().empty());
}

// Another program's entry of our name stays as it was.
TEST_F(LaunchAtLogin, AnotherProgramsEntryOfOurNameIsKept)
{
    const QByteArray other = "[Desktop Entry]\nType=Application\nExec=/bin/true\n";
    writeEntry(userFolder() + QStringLiteral("/labmatch.desktop"), other);
    LaunchAtLoginController controller;
    controller.setLaunchAtLogin(true);
    EXPECT_TRUE(controller.launchAtLogin());
    EXPECT_EQ(userEntries(), (QStringList{"labmatch-2.desktop", "labmatch.desktop"}));
    controller.setLaunchAtLogin(false);
    EXPECT_EQ(userEntries(), QStringList{"labmatch.desktop"});
    QFile kept(userFolder() + QStringLiteral("/labmatch.desktop"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), other);
}

TEST_F(LaunchAtLogin, AnEntryIsFoundByTheProgramItRuns)
{
    ASSERT_TRUE(QDir().mkpath(environment.path("bin")));
    const QString link = environment.path("bin/through link");
    ASSERT_TRUE(QFile::link(program, link));
    const struct {
        QString exec;
        bool found;
    } cases[] = {
        {AutostartEntries::execValue(program), true},
        {AutostartEntries::execValue(link) + QStringLiteral(" %U"), true},
        {QStringLiteral("\"") + link + QStringLiteral("\" --flag"), true},
        {link, false}, // unquoted, the space ends the program
        {QStringLiteral("/bin/true"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        const LoginItemList list{{QStringLiteral("entry.desktop"), AutostartEntries::execProgram(c.exec)}};
        EXPECT_EQ(LaunchAtLoginController::findItemWithURL(program, list).has_value(), c.found) << c.exec.toStdString();
    }
    ASSERT_TRUE(QFile::link(QFileInfo(program).absolutePath(), environment.path("linked folder")));
    const QString throughFolder = environment.path("linked folder/") + QFileInfo(program).fileName();
    EXPECT_TRUE(LaunchAtLoginController::findItemWithURL(program, {{QStringLiteral("e"), throughFolder}}));
    EXPECT_TRUE(LaunchAtLoginController::findItemWithURL(throughFolder, {{QStringLiteral("e"), program}}));
    EXPECT_FALSE(LaunchAtLoginController::findItemWithURL(QString(), {{QStringLiteral("e"), program}}));
    EXPECT_FALSE(LaunchAtLoginController::findItemWithURL(program, {}));
}

TEST_F(LaunchAtLogin, ExecQuotingRoundTrips)
{
    for (const QString path : {"/plain/program", "/with space/p", "/q\"uote/p", "/back\\slash/p", "/dollar$/p",
                               "/tick`/p", "/per%cent/p", "/new\nline/p"})
        EXPECT_EQ(AutostartEntries::execProgram(AutostartEntries::execValue(path)), path) << path.toStdString();
}

TEST_F(LaunchAtLogin, AChangeMadeElsewhereIsAnnounced)
{
    LaunchAtLoginController controller;
    RecordingObserver observer;
    KPExtras::addObserver(&controller, &observer, QStringList{"launchAtLogin"}, 0, nullptr);
    QSignalSpy did(&controller, &LaunchAtLoginController::launchAtLoginChanged);
    ASSERT_TRUE(QDir().mkpath(userFolder()));
    ASSERT_TRUE(did.wait(5000)) << "the folder appearing";
    did.clear();
    const QString entry = userFolder() + QStringLiteral("/by-hand.desktop");
    writeElsewhere(entry, QStringLiteral("[Desktop Entry]\nType=Application\nExec=%1\n").arg(AutostartEntries::execValue(program)));
    ASSERT_TRUE(did.wait(5000));
    EXPECT_TRUE(controller.launchAtLogin());
    EXPECT_TRUE(observer.keyPaths.contains(QStringLiteral("launchAtLogin")));
    did.clear();
    writeElsewhere(entry, QStringLiteral("[Desktop Entry]\nType=Application\nExec=/bin/true\n"));
    ASSERT_TRUE(did.wait(5000)) << "an edit in place";
    EXPECT_FALSE(controller.launchAtLogin());
    KPExtras::removeObserver(&controller, &observer, QStringList{"launchAtLogin"});
}

// Only systems older than 10.6.6 ask the entries; the running kernel's version
// is older than every one of them.
TEST_F(LaunchAtLogin, TheApplicationObjectAsksTheEntriesBelow1066)
{
    KPExtras::setLaunchAtLogin(true);
    const struct {
        SystemVersion version;
        bool answer;
    } cases[] = {{{10, 6, 5}, true}, {{10, 6, 6}, false}, {{10, 8, 0}, false}, {{6, 1, 0}, true}, {{0, 0, 0}, true}};
    for (const auto& c : cases) {
        SystemVersions::setSource([&] { return c.version; });
        EXPECT_EQ(KPExtras::launchAtLogin(), c.answer) << c.version.major << "." << c.version.minor;
    }
    SystemVersions::setSource({});
    KPExtras::setLaunchAtLogin(false);
    EXPECT_FALSE(KPExtras::launchAtLogin());
}

} // namespace
