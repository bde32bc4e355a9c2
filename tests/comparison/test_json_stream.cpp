// Streamed JSON against QJsonDocument's own text of the same values: numbers
// of every magnitude, the strings JSON must escape, and empty and nested
// containers.
#include "comparison/JsonStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

template <typename Write>
QByteArray streamed(Write write)
{
    QString text;
    {
        QTextStream out(&text);
        JsonStream json(out);
        write(json);
    }
    return text.toUtf8();
}

// Where two texts part, for a readable failure.
std::string firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    return "at " + std::to_string(at) + ":\n" + actual.mid(from, 80).toStdString() + "\nexpected:\n" +
           expected.mid(from, 80).toStdString();
}

TEST(JsonStream, NumbersAsQJsonValueWritesThem)
{
    QList<double> values = {0.0,
                            -0.0,
                            1,
                            -1,
                            0.1,
                            0.5,
                            -0.25,
                            17.64167022705078,
                            17.64167,
                            0.01,
                            0.001,
                            0.00012345,
                            0.0001,
                            0.00001,
                            1e-7,
                            123456.789,
                            1e15 + 0.5,
                            9007199254740992.0, // 2^53
                            9007199254740994.0,
                            -9007199254740992.0,
                            -9007199254740994.0,
                            1e16,
                            1.5e17,
                            1e20,
                            123456789012345680000.0,
                            9.2233720368547758e18,
                            1e300,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::epsilon(),
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    // Values of every magnitude and length of digits, from a fixed seed.
    std::mt19937_64 random(2027);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 22), places(0, 8);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        const double scale = std::pow(10.0, places(random));
        values << value << std::round(value * scale) / scale << double(float(value));
    }
    QJsonArray expected;
    for (const double value : values)
        expected.append(value);
    const QByteArray actual = streamed([&](JsonStream& json) {
        json.beginArray();
        for (const double value : values)
            json.value(value);
        json.endArray();
    });
    const QByteArray wanted = QJsonDocument(expected).toJson(QJsonDocument::Indented);
    EXPECT_EQ(actual, wanted) << firstDifference(actual, wanted);
}

TEST(JsonStream, StringsEscapedAsQJsonDocumentEscapesThem)
{
    const QList<QString> strings = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("quote \" and backslash \\ and slash /"),
        QStringLiteral("tab\tline\nreturn\rback\bfeed\f"),
        QString::fromUtf16(u"\u0001\u001f\u007f nul:") + QChar(0) + QStringLiteral("end"),
        QStringLiteral("Café – Grün ✓ 色"),
        QString::fromUtf16(u"emoji \U0001F3A8 pair"),
        QString::fromUtf16(u"\u2028 line separator, \uFFFD replacement"),
        QString(QChar(0xD800)) + QStringLiteral(" lone high"),
        QStringLiteral("lone low ") + QChar(0xDC00),
        QStringLiteral("high at the end ") + QChar(0xDBFF),
        QString(QChar(0xDC00)) + QChar(0xD800) + QStringLiteral(" reversed pair"),
    };
    QJsonObject expected;
    for (qsizetype i = 0; i < strings.size(); ++i)
        expected.insert(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')), strings[i]);
    const QByteArray actual = streamed([&](JsonStream& json) {
        json.beginObject();
        for (qsizetype i = 0; i < strings.size(); ++i) {
            const QByteArray key = QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
            json.field(QLatin1StringView(key), strings[i]);
        }
        json.endObject();
    });
    const QByteArray wanted = QJsonDocument(expected).toJson(QJsonDocument::Indented);
    EXPECT_EQ(actual, wanted) << firstDifference(actual, wanted);
}

TEST(JsonStream, EmptyAndNestedContainersAsQJsonDocumentLaysThemOut)
{
    const QJsonObject expected{
        {"a_empty_array", QJsonArray()},
        {"b_empty_object", QJsonObject()},
        {"c_nested", QJsonArray{QJsonObject{{"n", QJsonValue::Null}, {"t", true}, {"under", QJsonArray{1.5, false}}},
                                QJsonArray{}, QJsonArray{QJsonArray{QJsonObject{}}}}},
        {"d_int", qint64(-1234567890123)},
    };
    const QByteArray actual = streamed([](JsonStream& json) {
        json.beginObject();
        json.key(QLatin1StringView("a_empty_array"));
        json.beginArray();
        json.endArray();
        json.key(QLatin1StringView("b_empty_object"));
        json.beginObject();
        json.endObject();
        json.key(QLatin1StringView("c_nested"));
        json.beginArray();
        json.beginObject();
        json.key(QLatin1StringView("n"));
        json.null();
        json.field(QLatin1StringView("t"), true);
        json.key(QLatin1StringView("under"));
        json.beginArray();
        json.value(1.5);
        json.value(false);
        json.endArray();
        json.endObject();
        json.beginArray();
        json.endArray();
        json.beginArray();
        json.beginArray();
        json.beginObject();
        json.endObject();
        json.endArray();
        json.endArray();
        json.endArray();
        json.field(QLatin1StringView("d_int"), qint64(-1234567890123));
        json.endObject();
    });
    const QByteArray wanted = QJsonDocument(expected).toJson(QJsonDocument::Indented);
    EXPECT_EQ(actual, wanted) << firstDifference(actual, wanted);
    const QByteArray emptyArray = streamed([](JsonStream& json) {
        json.beginArray();
        json.endArray();
    });
    EXPECT_EQ(emptyArray, QJsonDocument(QJsonArray()).toJson(QJsonDocument::Indented));
}

} // namespace
