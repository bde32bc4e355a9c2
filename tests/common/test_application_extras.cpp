#include "Common/gui/ApplicationExtras.h"
#include "tests/LogCapture.h"
#include "TemporaryXdgEnvironment.h"
#include "platform/Bundle.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <unistd.h>

namespace {

TEST(ApplicationMenu, IsTheFirstMenuOfTheMainWindowsMenuBar)
{
    EXPECT_EQ(KPExtras::applicationMenu(), nullptr); // no main window yet

    QMainWindow window;
    EXPECT_EQ(KPExtras::mainMenu(), nullptr);
    EXPECT_EQ(window.menuWidget(), nullptr) << "asking made no menu bar";

    QMenuBar* bar = window.menuBar();
    EXPECT_EQ(KPExtras::mainMenu(), bar);
    EXPECT_EQ(KPExtras::applicationMenu(), nullptr); // no first item

    bar->addAction(QStringLiteral("Plain item")); // a first item without a submenu
    EXPECT_EQ(KPExtras::applicationMenu(), nullptr);

    QMainWindow other;
    QMenu* appMenu = other.menuBar()->addMenu(QStringLiteral("Labmatch"));
    other.menuBar()->addMenu(QStringLiteral("Window"));
    window.menuBar()->clear();
    window.setMenuBar(nullptr);
    EXPECT_EQ(KPExtras::applicationMenu(), appMenu);
}

TEST(HelpMenu, IsTheLastMenuOfTheMainWindowsMenuBar)
{
    EXPECT_EQ(KPExtras::helpMenu(), nullptr); // no main window
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
    EXPECT_EQ(KPExtras::helpMenu(), file); // the only one is the last
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("Help"));
    EXPECT_EQ(KPExtras::helpMenu(), help);
    window.menuBar()->addAction(QStringLiteral("Plain item"));
    EXPECT_EQ(KPExtras::helpMenu(), nullptr); // a last item without a submenu
}


// An Info.plist in a temporary folder, written as XML or in binary form.
class InfoPlist : public testing::Test {
protected:
    ~InfoPlist() override
    {
        Bundle::setInfoPlistPath({});
        Bundle::setWritableTest({});
        SystemVersions::setSource({});
        gIsForegroundApplication = -1;
    }

    void write(const QByteArray& entries, bool binary)
    {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>CFBundleExecutable</key><string>labmatch</string>"
                          + entries + "</dict></plist>\n";
        if (binary) {
            plist_t root = nullptr;
            plist_from_xml(text.constData(), static_cast<uint32_t>(text.size()), &root);
            char* bytes = nullptr;
            uint32_t length = 0;
            plist_to_bin(root, &bytes, &length);
            text = QByteArray(bytes, length);
            plist_to_bin_free(bytes);
            plist_free(root);
        }
        writeRaw(text);
    }
    void writeRaw(const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        Bundle::setInfoPlistPath(path);
    }
    QByteArray stored() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool isBinary(const QByteArray& bytes) { return bytes.startsWith("bplist00"); }

    TemporaryXdgEnvironment environment;
    QString path = environment.path(QStringLiteral("Info.plist"));
};

TEST_F(InfoPlist, NameAndKeysInBothForms)
{
    const struct {
        QByteArray entries;
        std::optional<QString> name;
        bool element, backgroundOnly;
    } cases[] = {
        {"<key>CFBundleDisplayName</key><string>Shown</string><key>CFBundleName</key><string>Named</string>",
         QStringLiteral("Shown"), false, false},
        {"<key>CFBundleName</key><string>Named</string><key>LSUIElement</key><true/>", QStringLiteral("Named"), true,
         false},
        {"<key>LSBackgroundOnly</key><true/><key>LSUIElement</key><false/>", std::nullopt, false, true},
    };
    for (const bool binary : {false, true}) {
        for (const auto& c : cases) {
            write(c.entries, binary);
            ASSERT_EQ(isBinary(stored()), binary);
            EXPECT_EQ(KPExtras::name(), c.name) << c.entries.constData();
            EXPECT_EQ(KPExtras::LSUIElementKey(), c.element) << c.entries.constData();
            EXPECT_EQ(KPExtras::LSBackgroundOnlyKey(), c.backgroundOnly) << c.entries.constData();
        }
    }
}

TEST_F(InfoPlist, AKeyStoredAsAStringIsTrueOnlyWhenItSaysYesTrueOrANonZeroNumber)
{
    const struct {
        const char* text;
        bool value;
    } cases[] = {
        {"YES", true},   {"yes", true},  {"true", true}, {"T", true},     {"Yikes", true}, {"1", true},
        {" \t+007", true}, {"-9", true},   {"1.5", true},  {"00042", true},
        {"NO", false},   {"no", false},  {"false", false}, {"none", false}, {" NO", false}, {"0", false},
        {"000", false},  {"+0", false},  {"-", false},     {"++1", false},  {"0x1", false}, {"", false},
        {"   ", false},
    };
    for (const auto& c : cases) {
        const QByteArray text(c.text);
        write("<key>LSUIElement</key><string>" + text + "</string><key>LSBackgroundOnly</key><string>" + text
                  + "</string>",
              false);
        EXPECT_EQ(KPExtras::LSUIElementKey(), c.value) << c.text;
        EXPECT_EQ(KPExtras::LSBackgroundOnlyKey(), c.value) << c.text;
    }
}

TEST_F(InfoPlist, TheRewriteKeepsItsFormAndEveryOtherEntry)
{
    for (const bool binary : {false, true}) {
        write("<key>CFBundleName</key><string>Named</string><key>List</key><array><integer>7</integer></array>", binary);
        for (const bool flag : {true, false}) {
            LogCapture log;
            EXPECT_TRUE(KPExtras::setLSUIElementInInfoPlist(flag));
            EXPECT_EQ(log.lines, QStringList{"LSUIElement key in Info.plist successfully changed"});
            EXPECT_EQ(isBinary(stored()), binary);
            EXPECT_EQ(KPExtras::LSUIElementKey(), flag);
            EXPECT_EQ(KPExtras::name(), QStringLiteral("Named"));
            EXPECT_EQ(Bundle::objectForInfoDictionaryKey(QStringLiteral("List")), QVariant(QVariantList{7ULL}));
        }
    }
}

// As the desktops read the installed entries from their folder's database.
TEST_F(InfoPlist, AChangeUpdatesTheInstalledDesktopEntrysDatabase)
{
    const QString applications = environment.folder("XDG_DATA_HOME") + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile entry(applications + QStringLiteral("/" LABMATCH_APP_ID ".desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Labmatch\nExec=labmatch %F\nMimeType=application/x-cxf;\n");
    entry.close();
    write("", false);
    EXPECT_TRUE(KPExtras::setLSUIElementInInfoPlist(true));
    QFile cache(applications + QStringLiteral("/mimeinfo.cache"));
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cache.readAll().contains("application/x-cxf=" LABMATCH_APP_ID ".desktop;"));
}

TEST_F(InfoPlist, AFileThatCannotBeChangedOrReadAnswersFalse)
{
    write("<key>LSUIElement</key><false/>", false);
    const QByteArray before = stored();
    Bundle::setWritableTest([](const QString&) { return false; });
    {
        LogCapture log;
        EXPECT_FALSE(KPExtras::setLSUIElementInInfoPlist(true));
        EXPECT_TRUE(log.lines.isEmpty());
        EXPECT_EQ(stored(), before);
    }
    Bundle::setWritableTest({});
    for (const QByteArray& broken : {QByteArray("<plist><dict><key>x</key>"), QByteArray(), QByteArray("bplist00\x01")}) {
        writeRaw(broken);
        LogCapture log;
        EXPECT_FALSE(KPExtras::setLSUIElementInInfoPlist(true));
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].startsWith("Error reading Info.plist file: " + path)) << log.lines[0].toStdString();
        EXPECT_EQ(stored(), broken) << "a broken file is left as it was";
        EXPECT_EQ(KPExtras::name(), std::nullopt);
    }
}

// The named resource first, with the icon files' extension or as named.
TEST_F(InfoPlist, TheIconIsTheBundlesResource)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(environment.path("named.png"), "PNG"));
    QFile(environment.path("broken.png")).open(QIODevice::WriteOnly); // no image
    for (const QByteArray name : {"named.png", "broken.png", "absent"}) {
        write("<key>CFBundleIconFile</key><string>" + name + "</string>", false);
        const QIcon icon = KPExtras::icon();
        const bool fromFile = name == "named.png";
        EXPECT_EQ(icon.pixmap(8, 8).toImage().pixelColor(4, 4) == QColor(Qt::red), fromFile) << name.constData();
    }
}

TEST_F(InfoPlist, TheNamedVersionTests)
{
    using namespace KPExtras;
    const struct {
        SystemVersion version;
        std::array<bool, 5> exact, orNewer; // Tiger, Leopard, Snow Leopard, Lion, Mountain Lion
    } cases[] = {
        {{10, 6, 8}, {false, false, true, false, false}, {true, true, true, false, false}},
        {{10, 10, 0}, {false, false, false, false, false}, {true, true, true, true, true}},
        {{11, 0, 0}, {false, false, false, false, false}, {true, true, true, true, true}},
        {{10, 4, 11}, {true, false, false, false, false}, {true, false, false, false, false}},
        {{0, 0, 0}, {false, false, false, false, false}, {false, false, false, false, false}},
        {{6, 1, 0}, {false, false, false, false, false}, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SystemVersions::setSource([&] { return c.version; });
        const std::array<bool, 5> exact{isTiger(), isLeopard(), isSnowLeopard(), isLion(), isMountainLion()};
        const std::array<bool, 5> orNewer{isTigerOrNewer(), isLeopardOrNewer(), isSnowLeopardOrNewer(), isLionOrNewer(),
                                          isMountainLionOrNewer()};
        EXPECT_EQ(exact, c.exact) << c.version.major << "." << c.version.minor;
        EXPECT_EQ(orNewer, c.orNewer) << c.version.major << "." << c.version.minor;
    }
    const struct {
        SystemVersion version;
        bool atLeast1066;
    } comparisons[] = {{{10, 6, 6}, true},  {{10, 6, 8}, true},  {{10, 6, 5}, false},
                       {{10, 5, 8}, false}, {{10, 7, 0}, true},  {{11, 0, 0}, true}, {{9, 9, 9}, false}};
    for (const auto& c : comparisons) {
        SystemVersions::setSource([&] { return c.version; });
        EXPECT_EQ(isSystemVersionOrNewer({10, 6, 6}), c.atLeast1066)
            << c.version.major << "." << c.version.minor << "." << c.version.bugfix;
    }
}

TEST(SystemVersion, TheKernelsReleaseText)
{
    const struct {
        const char* release;
        SystemVersion version;
    } cases[] = {{"6.1.0-18-amd64", {6, 1, 0}}, {"5.15", {5, 15, 0}}, {"4", {4, 0, 0}},
                 {"6.8.12+rpt-rpi-v8", {6, 8, 12}}, {"", {}}, {"x6.1", {}}, {"99999999999.1", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(SystemVersions::parseRelease(c.release), c.version) << c.release;
    EXPECT_GT(SystemVersions::running().major, 0) << "this machine's kernel is known";
}

TEST_F(InfoPlist, BecomingAForegroundApplication)
{
    const QByteArray neither = "";
    const QByteArray element = "<key>LSUIElement</key><true/>";
    const QByteArray background = "<key>LSBackgroundOnly</key><true/>";
    const QString already = QStringLiteral("Application is already specified as a foreground app");
    const struct {
        SystemVersion version;
        QByteArray keys;
        int foreground;
        QStringList log;
        bool answer;
    } cases[] = {
        {{10, 4, 11}, element, 0, {"Can only transform LSBackgroundOnly apps in 10.4"}, false},
        {{10, 4, 11}, neither, 1, {already}, true},
        {{10, 4, 11}, background, 1, {}, true},
        {{10, 3, 9}, background, -1, {}, false},
        {{6, 1, 0}, neither, -1, {}, false},
        {{10, 5, 0}, neither, 1, {already}, true},
        {{11, 2, 0}, background, 1, {}, true},
        {{10, 8, 0}, element, 1, {}, true},
    };
    for (const auto& c : cases) {
        write(c.keys, false);
        SystemVersions::setSource([&] { return c.version; });
        gIsForegroundApplication = -1;
        EXPECT_EQ(KPExtras::isForegroundApplication(), c.keys.isEmpty());
        LogCapture log;
        EXPECT_EQ(KPExtras::transformToForegroundApplication(), c.answer) << c.version.major << "." << c.version.minor;
        EXPECT_EQ(gIsForegroundApplication, c.foreground) << c.version.major << "." << c.version.minor;
        EXPECT_EQ(log.lines, c.log) << c.version.major << "." << c.version.minor;
        if (c.foreground >= 0) {
            EXPECT_EQ(KPExtras::isForegroundApplication(), c.foreground == 1);
        }
    }
}

} // namespace

TEST(FrontProcess, OurWindowsAreBroughtForward)
{
    EXPECT_EQ(KPExtras::processSerialNumber(), (ProcessSerialNumber{0, static_cast<std::uint32_t>(::getpid())}));
    for (auto* bring : {&KPExtras::makeFrontProcess, &KPExtras::makeFrontProcessFrontWindowOnly,
                        &KPExtras::makeFrontProcessCausedByUser})
        EXPECT_EQ(bring(), -600) << "no window to bring";
    EXPECT_FALSE(KPExtras::isFrontProcess());
    QMainWindow window;
    window.show();
    EXPECT_EQ(KPExtras::makeFrontProcess(), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return KPExtras::isFrontProcess(); }, 5000));
}

// A member function of a named class, as its frame is written and split; out
// of the anonymous namespace, so that its symbol is exported.
class StackProbe {
public:
    static QStringList callingMethod();
};

Q_NEVER_INLINE QStringList StackProbe::callingMethod()
{
    LogCapture log;
    KPExtras::logStack();
    return log.lines;
}

namespace {

TEST(LogStack, TheCallersFrameInSixLines)
{
    const QStringList lines = StackProbe::callingMethod();
    ASSERT_EQ(lines.size(), 6) << lines.join(u'\n').toStdString();
    const QStringList labels{"Stack = ", "Framework = ", "Memory address = ", "Class caller = ", "Function caller = ",
                             "Line caller = "};
    for (qsizetype i = 0; i < 6; ++i)
        EXPECT_TRUE(lines[i].startsWith(labels[i])) << lines[i].toStdString();
    EXPECT_EQ(lines[0], "Stack = 1");
    EXPECT_EQ(lines[1], "Framework = kpcommon_tests");
    EXPECT_TRUE(lines[2].startsWith("Memory address = 0x")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Class caller = StackProbe");
    EXPECT_EQ(lines[4], "Function caller = callingMethod");
    bool number = false;
    EXPECT_GT(lines[5].sliced(labels[5].size()).toInt(&number), 0);
    EXPECT_TRUE(number) << lines[5].toStdString();
}

TEST(LogStack, AFrameLineSplitsIntoItsSixPieces)
{
    const struct {
        const char* line;
        QStringList values;
    } cases[] = {
        {"1 labmatch-window.so 0x7f3a -[ComparisonWindow recompute] + 42",
         {"1", "labmatch-window.so", "0x7f3a", "ComparisonWindow", "recompute", "42"}},
        {"4 libQt6Core.so.6.4.2 0x2b0 -[QObject::Private emitted:with:] + 7",
         {"4", "libQt6Core.so.6.4.2", "0x2b0", "QObject::Private", "emitted:with:", "7"}},
        {"2 module 0x1f0 plainFunction + 12", {"2", "module", "0x1f0", "(null)", "plainFunction", "12"}},
        {"3 module 0x1f0", {"3", "module", "0x1f0", "(null)", "(null)", "(null)"}},
        {"5 ??? 0x1f0", {"5", "???", "0x1f0", "(null)", "(null)", "(null)"}},
        {"", {"(null)", "(null)", "(null)", "(null)", "(null)", "(null)"}},
    };
    const QStringList labels{"Stack", "Framework", "Memory address", "Class caller", "Function caller", "Line caller"};
    for (const auto& c : cases) {
        LogCapture log;
        KPExtras::logStackFrameLine(QString::fromLatin1(c.line));
        QStringList expected;
        for (qsizetype i = 0; i < 6; ++i)
            expected << labels[i] + " = " + c.values[i];
        EXPECT_EQ(log.lines, expected) << c.line;
    }
}

} // namespace
