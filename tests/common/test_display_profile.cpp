/*
 * Checks how the display's ICC profile is chosen: sources are asked in order, the first usable RGB
 * profile wins, and sRGB stands in when none is found. The sources are tested one by one: the file
 * named in the preferences, the X11 root window property and colord over D-Bus. Fake sources count
 * their calls, while the X server and the message bus are real helper processes on private
 * addresses, whose tests are skipped if the program gives no first line. The preference is shared
 * by the process, so each test that sets it must leave it unset for the next.
 */
#include "Common/gui/DisplayProfile.h"
#include "Common/gui/GraphicsColor.h"
#include "Common/gui/LabColorSpaces.h"

#include "ColorTestSupport.h"

#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QMap>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#if defined(LABMATCH_HAVE_XCB)
#include <xcb/xcb.h>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using colortest::DisplayProfilePreference;

namespace {

using Bytes = std::vector<uint8_t>;

// A source that hands out fixed bytes and counts how often it was asked.
struct FakeSource {
    Bytes bytes;
    int asked = 0;

    // The callable holds a pointer to this object, so copies of it still count in the same place.
    // The object must stay where it is for as long as the callable may run.
    KPDisplayProfileSource source()
    {
        return [this] {
            ++asked;
            return bytes;
        };
    }
};

TEST(DisplayProfile, TheFirstSourceWithAUsableProfileWinsAndLaterOnesAreNotAsked)
{
    const Bytes adobe = colortest::adobeRGBProfile();
    const Bytes sRGB = colortest::sRGBProfile();
    const Bytes notAProfile = {'I', 'C', 'C', '?'};
    struct Case {
        const char* name;
        Bytes first, second, third;
        Bytes expected;
        // Expected calls per source. With bytes that are no profile first and Adobe RGB second,
        // the result is {1, 1, 0}: the first is asked and rejected, the second accepted, the third
        // left alone.
        std::array<int, 3> asked;
    };
    const Case cases[] = {
        {"preference first", adobe, sRGB, sRGB, adobe, {1, 0, 0}},
        {"empty sources are passed over", {}, {}, adobe, adobe, {1, 1, 1}},
        {"bytes that are not a profile", notAProfile, adobe, sRGB, adobe, {1, 1, 0}},
        {"a grey profile cannot be a display's", colortest::grayProfile(), {}, adobe, adobe, {1, 1, 1}},
        {"nothing anywhere gives sRGB", {}, notAProfile, {}, KPSRGBICCProfile(), {1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so every count starts at 0.
        FakeSource first{c.first}, second{c.second}, third{c.third};
        EXPECT_EQ(KPFirstUsableDisplayProfile({first.source(), second.source(), third.source()}), c.expected)
            << c.name;
        EXPECT_EQ((std::array{first.asked, second.asked, third.asked}), c.asked) << c.name;
    }
}

TEST(DisplayProfile, TheFallbackIsAnSRGBProfile)
{
    // An empty source list leads straight to the fallback, and opening the bytes proves that they
    // parse as a profile.
    const LCMSProfile profile = KPOpenICCProfile(KPFirstUsableDisplayProfile({}));
    ASSERT_TRUE(profile);
    EXPECT_EQ(cmsGetColorSpace(profile.get()), cmsSigRgbData);
    wchar_t description[64] = {};
    cmsGetProfileInfo(profile.get(), cmsInfoDescription, "en", "US", description, 64);
    EXPECT_EQ(std::wstring(description), L"sRGB built-in");
}

TEST(DisplayProfile, UsableProfilesAreRGBProfilesLittleCMSCanConvertTo)
{
    EXPECT_TRUE(KPIsUsableDisplayProfile(colortest::sRGBProfile()));
    EXPECT_TRUE(KPIsUsableDisplayProfile(colortest::adobeRGBProfile()));
    EXPECT_FALSE(KPIsUsableDisplayProfile(colortest::grayProfile()));
    EXPECT_FALSE(KPIsUsableDisplayProfile({}));
    // These four letters are the signature an ICC header carries at offset 36, but four bytes are
    // far short of the 128-byte header, so the signature alone must not pass.
    EXPECT_FALSE(KPIsUsableDisplayProfile({'a', 'c', 's', 'p'}));
}

TEST(DisplayProfile, ThePreferenceNamesAProfileFile)
{
    // Holds only while no earlier test has left a path in the user defaults.
    EXPECT_TRUE(KPDisplayProfileFromPreference().empty()) << "no preference";
    const Bytes adobe = colortest::adobeRGBProfile();
    {
        // The block ends this object's life before the path is set by hand below.
        const DisplayProfilePreference preference(adobe);
        EXPECT_EQ(KPDisplayProfileFromPreference(), adobe);
        EXPECT_EQ(KPMainDisplayProfile(), adobe);
    }
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("/nonexistent/display.icc"),
                                                   KPDisplayICCProfilePathKey);
    EXPECT_TRUE(KPDisplayProfileFromPreference().empty()) << "a missing file";
    // Removes the hand-set path, since no scoped object does it here.
    UserDefaults::standardUserDefaults().removeObjectForKey(KPDisplayICCProfilePathKey);
}

TEST(DisplayProfile, APreferenceNamingSomethingElseIsPassedOver)
{
    const Bytes text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'};
    const DisplayProfilePreference preference(text);
    // The preference source returns the file's bytes unjudged; it is the choice among sources that
    // rejects them.
    EXPECT_EQ(KPDisplayProfileFromPreference(), text);
    // No particular profile is expected, only a usable one that is not the text.
    const Bytes profile = KPMainDisplayProfile();
    EXPECT_NE(profile, text);
    EXPECT_TRUE(KPIsUsableDisplayProfile(profile));
}

TEST(DisplayProfile, OffTheX11PlatformThereIsNoRootWindowProfile)
{
    // Precondition of the test: on the xcb platform a root window could carry a profile of its
    // own.
    ASSERT_NE(qGuiApp->platformName(), QStringLiteral("xcb"));
    EXPECT_TRUE(KPDisplayProfileFromX11RootWindow().empty());
}

// A helper process of the test, started for it and stopped after it.
class HelperProcess {
public:
    // Blocks until the process writes something. Both users make the program print its address
    // once it accepts connections, so a first line also means it is ready. A missing program or a
    // failed start leaves the line empty, which the tests take as the sign to skip.
    HelperProcess(const QString& program, const QStringList& arguments)
    {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return;
        process_.start(program, arguments);
        if (process_.waitForStarted() && process_.waitForReadyRead())
            firstLine_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    // Asks the process to end, and kills it only if it has not done so within QProcess's default
    // wait. The last wait collects the killed process, so that the QProcess member is not
    // destroyed while its program runs.
    ~HelperProcess()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished())
                process_.kill();
            process_.waitForFinished();
        }
    }
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // What the process wrote first to its standard output; empty when it did not start.
    const QString& firstLine() const { return firstLine_; }

private:
    QProcess process_;
    QString firstLine_;
};

#if defined(LABMATCH_HAVE_XCB)
TEST(DisplayProfile, TheRootWindowsICCProfilePropertyOfAnXServer)
{
    // With -displayfd 1 the server picks a free display number and writes it to standard output,
    // so parallel runs do not collide. A first line of 99 becomes the display name :99.
    const HelperProcess server(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (server.firstLine().isEmpty())
        GTEST_SKIP() << "Xvfb is not available";
    const std::string display = ":" + server.firstLine().toStdString();
    // xcb_connect does not return null on failure; the error has to be asked for separately.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);

    EXPECT_TRUE(KPDisplayProfileFromX11RootWindow(connection).empty()) << "no property yet";

    const Bytes adobe = colortest::adobeRGBProfile();
    const char name[] = "_ICC_PROFILE";
    // The length leaves out the closing zero: 13 bytes in the array, 12 in the name. The 0 before
    // it asks the server to create the atom if it does not exist yet.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    ASSERT_NE(atom, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Format 8 means the length counts bytes. The request is only queued here, but the server
    // handles one connection's requests in order, so the read below on the same connection sees
    // the new property.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8,
                        static_cast<uint32_t>(adobe.size()), adobe.data());
    // XCB replies are allocated with malloc and belong to the caller.
    std::free(atom);

    const Bytes rootProfile = KPDisplayProfileFromX11RootWindow(connection);
    EXPECT_EQ(rootProfile, adobe);
    xcb_disconnect(connection);

    // The same Lab colour gets that wide-gamut profile's fill, not sRGB's.
    const double lab[4] = {50, 60, 40, 1};
    const auto color = CGColorCreate(CGColorSpaceD50Lab(), lab);
    ASSERT_TRUE(color);
    const auto wide = KPRGBFromLabColor(*color, rootProfile);
    const auto narrow = KPRGBFromLabColor(*color, colortest::sRGBProfile());
    ASSERT_TRUE(wide && narrow);
    // The limit is about 0.078 on a scale of 0 to 1, or 20 steps of an 8-bit channel, well beyond
    // rounding.
    EXPECT_GT(std::abs((*narrow)[0] - (*wide)[0]), 20.0 / 255);
}
#endif

using StringMap = QMap<QString, QString>;

// colord's objects as far as the display-profile lookup reads them.
class FakeColordProfile : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ColorManager.Profile")
    Q_PROPERTY(QString Filename READ filename)
public:
    explicit FakeColordProfile(QString filename) : filename_(std::move(filename)) {}
    QString filename() const { return filename_; }

private:
    QString filename_;
};

// Metadata tells the primary display from the others, and the order of Profiles matters: the test
// expects the first one listed to be used.
class FakeColordDevice : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ColorManager.Device")
    Q_PROPERTY(StringMap Metadata READ metadata)
    Q_PROPERTY(QList<QDBusObjectPath> Profiles READ profiles)
public:
    FakeColordDevice(StringMap metadata, QList<QDBusObjectPath> profiles)
        : metadata_(std::move(metadata)), profiles_(std::move(profiles))
    {
    }
    StringMap metadata() const { return metadata_; }
    QList<QDBusObjectPath> profiles() const { return profiles_; }

private:
    StringMap metadata_;
    QList<QDBusObjectPath> profiles_;
};

class FakeColordManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ColorManager")
public:
    explicit FakeColordManager(QList<QDBusObjectPath> displays) : displays_(std::move(displays)) {}

public slots:
    // Exported as a D-Bus method through its slot. Any kind but "display" gets an empty list, so a
    // lookup asking for another kind would find no device.
    QList<QDBusObjectPath> GetDevicesByKind(const QString& kind)
    {
        return kind == QLatin1String("display") ? displays_ : QList<QDBusObjectPath>();
    }

private:
    QList<QDBusObjectPath> displays_;
};

QDBusObjectPath objectPath(const char* path) { return QDBusObjectPath(QString::fromLatin1(path)); }

TEST(DisplayProfile, ColordsDefaultProfileOfThePrimaryDisplay)
{
    // Holds the bus socket as well as the profile files. It is declared before the daemon so that
    // it is removed only after the daemon has stopped.
    QTemporaryDir folder;
    // --nofork keeps the daemon as the direct child, which the helper's destructor can then stop.
    // --print-address=1 sends the address to standard output, where it becomes the first line.
    const HelperProcess daemon(QStringLiteral("dbus-daemon"),
                               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                                QStringLiteral("--address=unix:dir=") + folder.path()});
    if (daemon.firstLine().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    // Qt can send a map of strings over D-Bus only after its type is registered, so this comes
    // before any Metadata is read.
    qDBusRegisterMetaType<StringMap>();
    const QString connectionName = QStringLiteral("kp-fake-colord");
    {
        // This handle lives in an inner block because the connection stays open while a
        // QDBusConnection refers to it; disconnectFromBus comes after the block.
        QDBusConnection bus = QDBusConnection::connectToBus(daemon.firstLine(), connectionName);
        ASSERT_TRUE(bus.isConnected());

        const Bytes sRGB = colortest::sRGBProfile();
        const Bytes adobe = colortest::adobeRGBProfile();
        FakeColordProfile secondaryProfile(colortest::writeFile(folder, QStringLiteral("secondary.icc"), sRGB));
        FakeColordProfile primaryDefault(colortest::writeFile(folder, QStringLiteral("primary.icc"), adobe));
        FakeColordProfile primaryOther(colortest::writeFile(folder, QStringLiteral("other.icc"), sRGB));
        FakeColordDevice secondary({{QStringLiteral("OutputPriority"), QStringLiteral("secondary")}},
                                   {objectPath("/org/freedesktop/ColorManager/profiles/secondary")});
        FakeColordDevice primary({{QStringLiteral("OutputPriority"), QStringLiteral("primary")}},
                                 {objectPath("/org/freedesktop/ColorManager/profiles/primary"),
                                  objectPath("/org/freedesktop/ColorManager/profiles/other")});
        // The secondary display is listed first, and both its profile and the primary's second one
        // are sRGB. Only the primary display's first profile gives the Adobe bytes, so a wrong
        // choice of device or profile shows.
        FakeColordManager manager({objectPath("/org/freedesktop/ColorManager/devices/secondary"),
                                   objectPath("/org/freedesktop/ColorManager/devices/primary")});
        const auto properties = QDBusConnection::ExportAllProperties;
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ColorManager"), &manager,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ColorManager/devices/secondary"), &secondary,
                                       properties));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ColorManager/devices/primary"), &primary,
                                       properties));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ColorManager/profiles/secondary"),
                                       &secondaryProfile, properties));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ColorManager/profiles/primary"),
                                       &primaryDefault, properties));
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/ColorManager/profiles/other"), &primaryOther,
                                       properties));

        // The objects are already registered, but nobody owns the service name yet, so calls
        // addressed to it must fail and give no profile.
        EXPECT_TRUE(KPDisplayProfileFromColord(bus).empty()) << "colord not yet on the bus";
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.ColorManager")));
        EXPECT_EQ(KPDisplayProfileFromColord(bus), adobe);
        bus.unregisterService(QStringLiteral("org.freedesktop.ColorManager"));
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

TEST(DisplayProfile, NoBusNoColordProfile)
{
    // A name that was never connected gives a QDBusConnection that is not connected, and the
    // lookup must take that as no profile.
    EXPECT_TRUE(KPDisplayProfileFromColord(QDBusConnection(QStringLiteral("kp-no-such-connection"))).empty());
}

} // namespace

#include "test_display_profile.moc"
