#include "Common/FourCharCodes.h"
#include "Common/TextEncodings.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace KPExtras;

namespace {

std::optional<KPStringEncoding> encodingNumbered(qint32 number)
{
    for (const KPStringEncoding& encoding : allAvailableEncodings())
        if (encoding.number == number)
            return encoding;
    return std::nullopt;
}

TEST(TextEncodings, ListsTheEncodingsWithTheirRegisteredNumbers)
{
    const struct {
        qint32 mibEnum;
        const char* name;
    } registered[] = {{106, "UTF-8"}, {4, "ISO-8859-1"}, {2027, "macintosh"}, {2252, "windows-1252"}, {5, "ISO-8859-2"}, {1015, "UTF-16"}, {3006, "UTF-16,version=1"}};
    for (const auto& r : registered) {
        const std::optional<KPStringEncoding> encoding = encodingNumbered(r.mibEnum);
        ASSERT_TRUE(encoding) << r.mibEnum;
        EXPECT_EQ(encoding->localizedName, QString::fromLatin1(r.name));
        EXPECT_EQ(numberFromLocalizedStringEncodingName(encoding->localizedName), r.mibEnum);
    }
}

TEST(TextEncodings, EveryEncodingHasANameAndANumberOfItsOwn)
{
    QSet<qint32> numbers;
    for (const KPStringEncoding& encoding : allAvailableEncodings()) {
        EXPECT_FALSE(encoding.localizedName.isEmpty());
        EXPECT_EQ(numberFromLocalizedStringEncodingName(encoding.localizedName), encoding.number);
        EXPECT_GT(encoding.number, 0) << encoding.localizedName.toStdString();
        EXPECT_FALSE(numbers.contains(encoding.number)) << encoding.localizedName.toStdString();
        numbers.insert(encoding.number);
    }
}

// The numbers are kept in the tree, not taken from where ICU lists the
// converter: these must never change.
TEST(TextEncodings, ConvertersBeyondTheRegistryKeepTheirNumbers)
{
    const struct {
        const char* converter;
        qint32 number;
    } kept[] = {
        {"UTF-8", 106},
        {"UTF16_PlatformEndian", 3000},
        {"IMAP-mailbox-name", 3008},
        {"macos-6_2-10.4", 3050},
        {"ISCII,version=0", 3067},
        {"ebcdic-xml-us", 3129},
        // Names no table lists, as a later ICU may bring: numbered from the
        // name alone.
        {"x-future-converter", 1829599037},
        {"x-future-converter-2", 1385511011},
    };
    for (const auto& k : kept)
        EXPECT_EQ(encodingNumber(k.converter), k.number) << k.converter;
}

TEST(TextEncodings, AnUnknownNameHasNumberZero)
{
    EXPECT_EQ(numberFromLocalizedStringEncodingName(QStringLiteral("no such encoding")), 0);
    EXPECT_EQ(numberFromLocalizedStringEncodingName(QString()), 0);
}

TEST(TextEncodings, MacOSRomanBytes)
{
    EXPECT_EQ(macOSRomanBytes(QStringLiteral("caf\u00E9 \u2026")), QByteArray("caf\x8E \xC9"));
    EXPECT_EQ(macOSRomanBytes(QString()), QByteArray());
    EXPECT_EQ(macOSRomanBytes(QStringLiteral("\u0416")), std::nullopt); // Cyrillic has none
    EXPECT_EQ(macOSRomanBytes(QStringLiteral("\U0001F600")), std::nullopt);
    QByteArray everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte.append(char(byte));
    const QString decoded = stringFromMacOSRomanBytes(everyByte);
    EXPECT_EQ(decoded.size(), 256);
    EXPECT_EQ(macOSRomanBytes(decoded), everyByte);
}

TEST(FourCharCodes, TheFirstCharacterIsTheMostSignificantByte)
{
    const struct {
        const char* text;
        std::uint32_t code;
    } cases[] = {
        {"TEXT", 0x54455854},
        {"8BIM", 0x3842494D},
        {"ab c", 0x61622063},
        {"caf\xC3\xA9", 0x6361668E}, // é is one Mac OS Roman byte
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(fourCharCode(text), c.code) << c.text;
        EXPECT_EQ(initWithFourCharCode(c.code), text) << c.text;
    }
    EXPECT_EQ(initWithFourCharCode(0).size(), 4);
}

TEST(FourCharCodes, AnythingButFourMacOSRomanCharactersIsUnknown)
{
    for (const char* text : {"abc", "abcde", "", "ab\xD0\x96" "c", "a\xF0\x9F\x98\x80"})
        EXPECT_EQ(fourCharCode(QString::fromUtf8(text)), 0x3F3F3F3Fu) << text;
}

TEST(FourCharCodes, ObfuscationIsItsOwnInverse)
{
    const struct {
        const char* text;
        const char* key;
    } cases[] = {{"secret", "k"}, {"a longer text than the key", "key"}, {"caf\xC3\xA9", "\xE2\x80\xA6!"}, {"", "key"}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString key = QString::fromUtf8(c.key);
        const std::optional<QString> obfuscated = obfuscatedMacOSRomanStringEncodedWithKey(text, key);
        ASSERT_TRUE(obfuscated) << c.text;
        EXPECT_EQ(obfuscated->size(), text.size());
        EXPECT_TRUE(text.isEmpty() || *obfuscated != text) << c.text;
        EXPECT_EQ(obfuscatedMacOSRomanStringEncodedWithKey(*obfuscated, key), text) << c.text;
    }
    // Each byte meets the key byte of its place: 'a' ^ 'a' is 0, 'a' ^ 'b' is 3.
    EXPECT_EQ(obfuscatedMacOSRomanStringEncodedWithKey(QStringLiteral("aaa"), QStringLiteral("ab")),
              QString::fromLatin1("\x00\x03\x00", 3));
}

TEST(FourCharCodes, ObfuscationOfWhatMacOSRomanCannotHold)
{
    EXPECT_EQ(obfuscatedMacOSRomanStringEncodedWithKey(QStringLiteral("text"), QString()), QStringLiteral("text"));
    EXPECT_EQ(obfuscatedMacOSRomanStringEncodedWithKey(QStringLiteral("\u0416"), QString()), QStringLiteral("\u0416"));
    EXPECT_EQ(obfuscatedMacOSRomanStringEncodedWithKey(QStringLiteral("\u0416x"), QStringLiteral("k")), std::nullopt);
    EXPECT_EQ(obfuscatedMacOSRomanStringEncodedWithKey(QStringLiteral("x"), QStringLiteral("\u0416")), std::nullopt);
}

} // namespace
