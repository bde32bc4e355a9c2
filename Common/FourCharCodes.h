// KPExtras on strings kept as Mac OS Roman bytes: four-character codes and
// the repeating-key XOR that obfuscates a text.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace KPExtras {

// The code's four bytes, most significant first, as Mac OS Roman characters.
QString initWithFourCharCode(std::uint32_t code);
// The receiver's four Mac OS Roman bytes, the first the most significant;
// '????' unless the receiver is exactly four Mac OS Roman characters.
std::uint32_t fourCharCode(const QString& receiver);

// Each Mac OS Roman byte of the receiver XORed with the key's bytes in turn,
// read back as Mac OS Roman; applied twice it gives the text back. An empty
// key leaves the text as it is; nothing when the text or the key has a
// character Mac OS Roman lacks.
std::optional<QString> obfuscatedMacOSRomanStringEncodedWithKey(const QString& receiver, const QString& key);

} // namespace KPExtras
