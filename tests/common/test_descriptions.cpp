/*
 * Pins the exact text that errors, notifications and loose QVariant values turn into. Each test
 * walks a table of inputs and expected strings, and names the failing row through SCOPED_TRACE.
 * Two tests compare a returned string, while the notification test reads what reached the log
 * through LogCapture.
 */
#include "Common/ErrorValue.h"
#include "Common/NotificationLog.h"
#include "Common/ObjectDescription.h"

#include "tests/LogCapture.h"

#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

using namespace KPExtras;

namespace {

TEST(DebugDescription, IsTheUserInfoWithDomainAndCodeAsSortedJSON)
{
    // Wrapped as the underlying error in the last row, which must come out as a nested JSON object
    // with its own domain, code and path rather than as a quoted string.
    const ErrorValue cause{QStringLiteral("POSIX"), 2, {{"path", QStringLiteral("/tmp/a.cxf")}}};
    struct Case { const char* what; ErrorValue error; QString description; };
    // The error's own domain and code win over user info keys of the same name: "other" under
    // "domain" gives way to "Labmatch". Upper case sorts before lower case, so
    // NSUnderlyingErrorKey precedes code.
    const Case cases[] = {
        {"no user info", {QStringLiteral("Labmatch"), 4, {}}, R"({"code":4,"domain":"Labmatch"})"},
        {"user info", {QStringLiteral("Labmatch"), -1, {{"reason", QStringLiteral("bad")}, {"line", 3}}},
         R"({"code":-1,"domain":"Labmatch","line":3,"reason":"bad"})"},
        {"user info naming its own domain", {QStringLiteral("Labmatch"), 1, {{"domain", QStringLiteral("other")}}},
         R"({"code":1,"domain":"Labmatch"})"},
        {"underlying error in depth",
         {QStringLiteral("Labmatch"), 1, {{kUnderlyingErrorKey, QVariant::fromValue(cause)}}},
         R"({"NSUnderlyingErrorKey":{"code":2,"domain":"POSIX","path":"/tmp/a.cxf"},"code":1,"domain":"Labmatch"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(debugDescription(c.error), c.description);
    }
}

TEST(KPLogNotification, WritesOneLineForNoneAndFourForOne)
{
    // Declared before the table because the last row holds a pointer to it and prints its address
    // in hex.
    QObject sender;
    sender.setObjectName(QStringLiteral("swatch"));
    struct Case { const char* what; std::optional<Notification> notification; QStringList lines; };
    const Case cases[] = {
        {"none", std::nullopt, {"KPLogNotification(nil)"}},
        {"no object", Notification{QStringLiteral("Opened"), QVariant(), {}},
         {"Notification:", "name = Opened", "object = (null)", "userInfo = {}"}},
        {"object and user info",
         Notification{QStringLiteral("Dropped"), QVariant::fromValue(&sender),
                      {{"files", QVariantList{QUrl(QStringLiteral("file:///tmp/a.cxf"))}}, {"count", 1}}},
         {"Notification:", "name = Dropped", QStringLiteral("object = QObject(%1, name = \"swatch\")").arg(
                                                  QStringLiteral("0x%1").arg(quintptr(&sender), 0, 16)),
          R"(userInfo = {"count":1,"files":["file:///tmp/a.cxf"]})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row keeps the previous row's lines out of the comparison.
        LogCapture log;
        KPLogNotification(c.notification);
        EXPECT_EQ(log.lines, c.lines);
    }
}

TEST(DescriptionOf, TellsNoObjectFromThePlaceholderAndWritesCollectionsAsJSON)
{
    struct Case { const char* what; QVariant value; QString text; };
    // An invalid QVariant and one holding nullptr are different values: "(null)" against "<null>".
    // Inside a collection the latter becomes the JSON null. A string at the top level stays bare,
    // without added quotes or escapes.
    const Case cases[] = {
        {"no object", QVariant(), "(null)"},
        {"placeholder", QVariant::fromValue(nullptr), "<null>"},
        {"string", QStringLiteral("a \"b\""), "a \"b\""},
        {"number", 2.5, "2.5"},
        {"nested", QVariantMap{{"b", QVariantList{true, QVariant::fromValue(nullptr)}}, {"a", QVariantMap{}}},
         R"({"a":{},"b":[true,null]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(descriptionOf(c.value), c.text);
    }
}

} // namespace
