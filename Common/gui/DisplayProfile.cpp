#include "Common/gui/DisplayProfile.h"

#include "Common/gui/ICCProfiles.h"
#include "platform/UserDefaults.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QtGui/qguiapplication_platform.h>

#if defined(LABMATCH_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace {

const QString kColordService = QStringLiteral("org.freedesktop.ColorManager");
const QString kColordPath = QStringLiteral("/org/freedesktop/ColorManager");
const QString kColordDeviceInterface = QStringLiteral("org.freedesktop.ColorManager.Device");
const QString kColordProfileInterface = QStringLiteral("org.freedesktop.ColorManager.Profile");
// A colord that does not answer must not hold up the first swatch for long.
constexpr int kColordTimeoutMs = 2000;

std::vector<uint8_t> contentsOfFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

QList<QVariant> colordCall(const QDBusConnection& bus, const QString& path, const QString& interface,
                           const QString& method, const QList<QVariant>& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kColordService, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kColordTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QList<QVariant>();
}

QVariant colordProperty(const QDBusConnection& bus, const QString& path, const QString& interface,
                        const QString& name)
{
    const QList<QVariant> reply =
        colordCall(bus, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                   {interface, name});
    return reply.isEmpty() ? QVariant() : qvariant_cast<QDBusVariant>(reply.first()).variant();
}

QString primaryDisplayDevice(const QDBusConnection& bus)
{
    const QList<QVariant> reply =
        colordCall(bus, kColordPath, kColordService, QStringLiteral("GetDevicesByKind"), {QStringLiteral("display")});
    const auto devices = reply.isEmpty() ? QList<QDBusObjectPath>() : qdbus_cast<QList<QDBusObjectPath>>(reply.first());
    for (const QDBusObjectPath& device : devices) {
        const auto metadata = qdbus_cast<QMap<QString, QString>>(
            colordProperty(bus, device.path(), kColordDeviceInterface, QStringLiteral("Metadata")));
        if (metadata.value(QStringLiteral("OutputPriority")) == QLatin1String("primary"))
            return device.path();
    }
    return devices.isEmpty() ? QString() : devices.first().path();
}

// colord lists a device's profiles with the default first.
QString defaultProfileFile(const QDBusConnection& bus, const QString& device)
{
    const auto profiles =
        qdbus_cast<QList<QDBusObjectPath>>(colordProperty(bus, device, kColordDeviceInterface, QStringLiteral("Profiles")));
    if (profiles.isEmpty())
        return {};
    return colordProperty(bus, profiles.first().path(), kColordProfileInterface, QStringLiteral("Filename")).toString();
}

} // namespace

std::vector<uint8_t> KPDisplayProfileFromPreference()
{
    return contentsOfFile(UserDefaults::standardUserDefaults().objectForKey(KPDisplayICCProfilePathKey).toString());
}

std::vector<uint8_t> KPDisplayProfileFromX11RootWindow()
{
#if defined(LABMATCH_HAVE_XCB) && QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11)
        return KPDisplayProfileFromX11RootWindow(x11->connection());
#endif
    return {};
}

#if defined(LABMATCH_HAVE_XCB)
std::vector<uint8_t> KPDisplayProfileFromX11RootWindow(xcb_connection_t* connection)
{
    if (!connection || xcb_connection_has_error(connection))
        return {};
    static constexpr char name[] = "_ICC_PROFILE";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr), &std::free);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!atom || atom->atom == XCB_ATOM_NONE || !screen)
        return {};
    // The length counts 32-bit units: ask for the whole property at once.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screen->root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                UINT32_MAX / 4),
                               nullptr),
        &std::free);
    if (!property || property->format != 8)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(xcb_get_property_value(property.get()));
    return {bytes, bytes + xcb_get_property_value_length(property.get())};
}
#endif

std::vector<uint8_t> KPDisplayProfileFromColord() { return KPDisplayProfileFromColord(QDBusConnection::systemBus()); }

std::vector<uint8_t> KPDisplayProfileFromColord(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return {};
    const QString device = primaryDisplayDevice(bus);
    return device.isEmpty() ? std::vector<uint8_t>() : contentsOfFile(defaultProfileFile(bus, device));
}

bool KPIsUsableDisplayProfile(const std::vector<uint8_t>& profile)
{
    const LCMSProfile opened = KPOpenICCProfile(profile);
    return opened && cmsGetColorSpace(opened.get()) == cmsSigRgbData &&
           cmsIsIntentSupported(opened.get(), INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_OUTPUT);
}

std::vector<uint8_t> KPFirstUsableDisplayProfileOrNone(std::initializer_list<KPDisplayProfileSource> sources)
{
    for (const KPDisplayProfileSource& source : sources)
        if (std::vector<uint8_t> profile = source(); KPIsUsableDisplayProfile(profile))
            return profile;
    return {};
}

std::vector<uint8_t> KPFirstUsableDisplayProfile(std::initializer_list<KPDisplayProfileSource> sources)
{
    std::vector<uint8_t> profile = KPFirstUsableDisplayProfileOrNone(sources);
    return profile.empty() ? KPSRGBICCProfile() : profile;
}

std::vector<uint8_t> KPMainDisplayOwnProfile()
{
    return KPFirstUsableDisplayProfileOrNone({[] { return KPDisplayProfileFromPreference(); },
                                              [] { return KPDisplayProfileFromX11RootWindow(); },
                                              [] { return KPDisplayProfileFromColord(); }});
}

std::vector<uint8_t> KPMainDisplayProfile()
{
    std::vector<uint8_t> profile = KPMainDisplayOwnProfile();
    return profile.empty() ? KPSRGBICCProfile() : profile;
}
