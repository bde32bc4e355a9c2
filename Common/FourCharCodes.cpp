#include "Common/FourCharCodes.h"

#include "Common/TextEncodings.h"

namespace {

constexpr std::uint32_t kUnknownCode = 0x3F3F3F3F; // '????'

} // namespace

namespace KPExtras {

QString initWithFourCharCode(std::uint32_t code)
{
    const char bytes[] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    return stringFromMacOSRomanBytes(QByteArrayView(bytes, 4));
}

std::uint32_t fourCharCode(const QString& receiver)
{
    const std::optional<QByteArray> bytes = macOSRomanBytes(receiver);
    if (!bytes || bytes->size() != 4)
        return kUnknownCode;
    std::uint32_t code = 0;
    for (const char byte : *bytes)
        code = code << 8 | std::uint8_t(byte);
    return code;
}

std::optional<QString> obfuscatedMacOSRomanStringEncodedWithKey(const QString& receiver, const QString& key)
{
    if (key.isEmpty())
        return receiver;
    std::optional<QByteArray> bytes = macOSRomanBytes(receiver);
    const std::optional<QByteArray> keyBytes = macOSRomanBytes(key);
    if (!bytes || !keyBytes)
        return std::nullopt;
    for (qsizetype i = 0; i < bytes->size(); ++i)
        (*bytes)[i] = char((*bytes)[i] ^ (*keyBytes)[i % keyBytes->size()]);
    return stringFromMacOSRomanBytes(*bytes);
}

} // namespace KPExtras
