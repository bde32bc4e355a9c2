#include "Common/TextEncodings.h"

#include <unicode/ucnv.h>

#include <QHash>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>

namespace {

// The registry's numbers of the encodings ICU names by their IANA names.
const QHash<QByteArray, qint32>& ianaMIBenums()
{
    static const QHash<QByteArray, qint32> numbers{
        {"ANSI_X3.4-1968", 3}, {"ISO_8859-1:1987", 4}, {"ISO_8859-2:1987", 5}, {"ISO_8859-3:1988", 6},
        {"ISO_8859-4:1988", 7}, {"ISO_8859-5:1988", 8}, {"ISO_8859-6:1987", 9}, {"ISO_8859-7:1987", 10},
        {"ISO_8859-8:1988", 11}, {"ISO_8859-9:1989", 12}, {"ISO-8859-10", 13}, {"JIS_Encoding", 16},
        {"Shift_JIS", 17}, {"Extended_UNIX_Code_Packed_Format_for_Japanese", 18}, {"KS_C_5601-1987", 36},
        {"ISO-2022-KR", 37}, {"EUC-KR", 38}, {"ISO-2022-JP", 39}, {"ISO-2022-JP-2", 40}, {"GB_2312-80", 57},
        {"ISO-2022-CN", 104}, {"ISO-2022-CN-EXT", 105}, {"UTF-8", 106}, {"ISO-8859-13", 109},
        {"ISO-8859-14", 110}, {"ISO-8859-15", 111}, {"GBK", 113}, {"gb18030", 114},
        {"SCSU", 1011}, {"UTF-7", 1012}, {"UTF-16BE", 1013}, {"UTF-16LE", 1014}, {"UTF-16", 1015},
        {"CESU-8", 1016}, {"UTF-32", 1017}, {"UTF-32BE", 1018}, {"UTF-32LE", 1019}, {"BOCU-1", 1020},
        {"hp-roman8", 2004}, {"Adobe-Standard-Encoding", 2005}, {"IBM850", 2009}, {"IBM852", 2010},
        {"IBM437", 2011}, {"IBM862", 2013}, {"IBM-Thai", 2016}, {"GB2312", 2025}, {"Big5", 2026},
        {"macintosh", 2027}, {"IBM037", 2028}, {"IBM273", 2030}, {"IBM277", 2033}, {"IBM278", 2034},
        {"IBM280", 2035}, {"IBM284", 2037}, {"IBM285", 2038}, {"IBM290", 2039}, {"IBM297", 2040},
        {"IBM420", 2041}, {"IBM424", 2043}, {"IBM500", 2044}, {"IBM851", 2045}, {"IBM855", 2046},
        {"IBM857", 2047}, {"IBM860", 2048}, {"IBM861", 2049}, {"IBM863", 2050}, {"IBM864", 2051},
        {"IBM865", 2052}, {"IBM868", 2053}, {"IBM869", 2054}, {"IBM870", 2055}, {"IBM871", 2056},
        {"IBM918", 2062}, {"IBM1026", 2063}, {"KOI8-R", 2084}, {"HZ-GB-2312", 2085}, {"IBM866", 2086},
        {"IBM775", 2087}, {"KOI8-U", 2088}, {"IBM00858", 2089}, {"IBM01140", 2091}, {"IBM01141", 2092},
        {"IBM01142", 2093}, {"IBM01143", 2094}, {"IBM01144", 2095}, {"IBM01145", 2096}, {"IBM01146", 2097},
        {"IBM01147", 2098}, {"IBM01148", 2099}, {"IBM01149", 2100}, {"Big5-HKSCS", 2101}, {"IBM1047", 2102},
        {"windows-1250", 2250}, {"windows-1251", 2251}, {"windows-1252", 2252}, {"windows-1253", 2253},
        {"windows-1254", 2254}, {"windows-1255", 2255}, {"windows-1256", 2256}, {"windows-1257", 2257},
        {"windows-1258", 2258}, {"TIS-620", 2259},
    };
    return numbers;
}

// The converters without a registered number, numbered from kFirstUnregistered
// in this order, which stays fixed as ICU grows: a converter is only ever
// appended. One that a later ICU adds before it is listed here gets a number
// made from its name, above kFirstFromName.
constexpr qint32 kFirstUnregistered = 3000;
constexpr qint32 kFirstFromName = 0x10000;
constexpr const char* kUnregistered[] = {
    "UTF16_PlatformEndian", "UTF16_OppositeEndian", "UTF32_PlatformEndian", "UTF32_OppositeEndian",
    "UTF-16BE,version=1", "UTF-16LE,version=1", "UTF-16,version=1", "UTF-16,version=2",
    "IMAP-mailbox-name", "ibm-813_P100-1995", "ibm-916_P100-1995", "iso-8859_11-2001",
    "ibm-942_P12A-1999", "ibm-943_P130-1999", "ibm-33722_P12A_P12A-2009_U2", "ibm-33722_P120-1999",
    "ibm-954_P101-2007", "ibm-1373_P100-2002", "ibm-950_P110-1999", "ibm-5471_P100-2006",
    "ibm-1386_P100-2001", "euc-tw-2014", "ibm-964_P110-1999", "ibm-949_P110-1999", "ibm-949_P11A-1999",
    "ibm-971_P100-1995", "ibm-1363_P110-1997", "windows-949-2000", "windows-874-2000",
    "ibm-1162_P100-1999", "ibm-720_P100-1997", "ibm-737_P100-1997", "ibm-856_P100-1995",
    "ibm-867_P100-1998", "ibm-901_P100-1999", "ibm-902_P100-1999", "ibm-922_P100-1999",
    "ibm-4909_P100-1999", "ibm-1250_P100-1995", "ibm-1251_P100-1995", "ibm-1252_P100-2000",
    "ibm-1253_P100-1995", "ibm-1254_P100-1995", "ibm-1255_P100-1995", "ibm-5351_P100-1998",
    "ibm-1256_P110-1997", "ibm-5352_P100-1998", "ibm-1257_P100-1995", "ibm-5353_P100-1998",
    "ibm-1258_P100-1997", "macos-6_2-10.4", "macos-7_3-10.2", "macos-29-10.2", "macos-35-10.2",
    "ibm-1006_P100-1995", "ibm-1098_P100-1995", "ibm-1124_P100-1996", "ibm-1125_P100-1997",
    "ibm-1129_P100-1997", "ibm-1131_P100-1997", "ibm-1133_P100-1997", "gsm-03.38-2009",
    "ISO_2022,locale=ja,version=3", "ISO_2022,locale=ja,version=4", "ISO_2022,locale=ko,version=1",
    "ISO_2022,locale=zh,version=2", "x11-compound-text", "ISCII,version=0", "ISCII,version=1",
    "ISCII,version=2", "ISCII,version=3", "ISCII,version=4", "ISCII,version=5", "ISCII,version=6",
    "ISCII,version=7", "ISCII,version=8", "LMBCS-1", "ibm-803_P100-1999", "ibm-875_P100-1995",
    "ibm-930_P120-1999", "ibm-933_P110-1995", "ibm-935_P110-1999", "ibm-937_P110-1999",
    "ibm-939_P120-1999", "ibm-1025_P100-1995", "ibm-1097_P100-1995", "ibm-1112_P100-1995",
    "ibm-1122_P100-1999", "ibm-1123_P100-1995", "ibm-1130_P100-1997", "ibm-1132_P100-1998",
    "ibm-1137_P100-1999", "ibm-4517_P100-2005", "ibm-1153_P100-1999", "ibm-1154_P100-1999",
    "ibm-1155_P100-1999", "ibm-1156_P100-1999", "ibm-1157_P100-1999", "ibm-1158_P100-1999",
    "ibm-1160_P100-1999", "ibm-1164_P100-1999", "ibm-1364_P110-2007", "ibm-1371_P100-1999",
    "ibm-1388_P103-2001", "ibm-1390_P110-2003", "ibm-1399_P110-2003", "ibm-5123_P100-1999",
    "ibm-8482_P100-1999", "ibm-16684_P110-2003", "ibm-4899_P100-1998", "ibm-4971_P100-1999",
    "ibm-9067_X100-2005", "ibm-12712_P100-1998", "ibm-16804_X110-1999", "ibm-37_P100-1995,swaplfnl",
    "ibm-1047_P100-1995,swaplfnl", "ibm-1140_P100-1997,swaplfnl", "ibm-1141_P100-1997,swaplfnl",
    "ibm-1142_P100-1997,swaplfnl", "ibm-1143_P100-1997,swaplfnl", "ibm-1144_P100-1997,swaplfnl",
    "ibm-1145_P100-1997,swaplfnl", "ibm-1146_P100-1997,swaplfnl", "ibm-1147_P100-1997,swaplfnl",
    "ibm-1148_P100-1997,swaplfnl", "ibm-1149_P100-1997,swaplfnl", "ibm-1153_P100-1999,swaplfnl",
    "ibm-12712_P100-1998,swaplfnl", "ibm-16804_X110-1999,swaplfnl", "ebcdic-xml-us"
};

// FNV-1a of the name, folded into the positive numbers from kFirstFromName:
// the same in every ICU version, whatever else it lists.
qint32 numberFromName(QByteArrayView name)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    constexpr std::uint32_t span = std::uint32_t(std::numeric_limits<qint32>::max()) - std::uint32_t(kFirstFromName);
    return kFirstFromName + qint32(hash % span);
}

struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

Converter openConverter(const char* name)
{
    UErrorCode error = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &error));
    return U_SUCCESS(error) ? std::move(converter) : Converter();
}

// The MIME or IANA name, where the converter has one, is the name people
// know; the others go by ICU's converter name, which is ICU's display name
// for most of them and, unlike that, tells every converter apart.
QString displayName(const char* converterName)
{
    for (const char* standard : {"MIME", "IANA"}) {
        UErrorCode error = U_ZERO_ERROR;
        if (const char* name = ucnv_getStandardName(converterName, standard, &error); name && U_SUCCESS(error))
            return QString::fromLatin1(name);
    }
    return QString::fromLatin1(converterName);
}

QList<KPStringEncoding> availableEncodings()
{
    QList<KPStringEncoding> encodings;
    const int32_t count = ucnv_countAvailable();
    for (int32_t i = 0; i < count; ++i) {
        const char* name = ucnv_getAvailableName(i);
        encodings.append({displayName(name), KPExtras::encodingNumber(name)});
    }
    return encodings;
}

// Mac OS Roman, stopping at a character it cannot represent instead of
// putting a substitute in its place.
Converter macOSRoman()
{
    Converter converter = openConverter("macintosh");
    if (!converter)
        return converter;
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    return converter;
}

} // namespace

namespace KPExtras {

qint32 encodingNumber(const char* converterName)
{
    UErrorCode error = U_ZERO_ERROR;
    if (const char* iana = ucnv_getStandardName(converterName, "IANA", &error); iana && U_SUCCESS(error))
        if (const auto found = ianaMIBenums().constFind(iana); found != ianaMIBenums().cend())
            return *found;
    const auto listed = std::find_if(std::begin(kUnregistered), std::end(kUnregistered),
                                     [converterName](const char* name) { return qstrcmp(name, converterName) == 0; });
    if (listed != std::end(kUnregistered))
        return kFirstUnregistered + qint32(listed - std::begin(kUnregistered));
    return numberFromName(converterName);
}

const QList<KPStringEncoding>& allAvailableEncodings()
{
    static const QList<KPStringEncoding> encodings = availableEncodings();
    return encodings;
}

qint32 numberFromLocalizedStringEncodingName(const QString& name)
{
    const QList<KPStringEncoding>& encodings = allAvailableEncodings();
    const auto last = std::find_if(encodings.crbegin(), encodings.crend(),
                                   [&name](const KPStringEncoding& encoding) { return encoding.localizedName == name; });
    return last != encodings.crend() ? last->number : 0;
}

} // namespace KPExtras

std::optional<QByteArray> macOSRomanBytes(const QString& text)
{
    const Converter converter = macOSRoman();
    if (!converter)
        return std::nullopt;
    // Mac OS Roman has one byte for each UTF-16 unit it represents.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), int32_t(bytes.size()),
                                           reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &error);
    if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING)
        return std::nullopt;
    bytes.truncate(length);
    return bytes;
}

QString stringFromMacOSRomanBytes(QByteArrayView bytes)
{
    const Converter converter = macOSRoman();
    if (!converter)
        return QString();
    // Room for two units a byte, though each byte is one BMP character.
    QString text(2 * bytes.size(), Qt::Uninitialized);
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()), int32_t(text.size()),
                                         bytes.data(), int32_t(bytes.size()), &error);
    text.truncate(U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING ? 0 : length);
    return text;
}
