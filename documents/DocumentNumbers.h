// Numbers as the documents write them: colour values and wavelengths.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// A number as the documents write it: optional leading white space and sign,
// decimal digits with an optional point and exponent, read up to the first
// character that cannot continue it and rounded once to a 32-bit float. None for
// text that does not start with a decimal number, and for a float overflow.
std::optional<float> cxfNumber(const QString& text);

// cxfNumber on UTF-8, telling how many bytes the number took (white space before it included).
std::optional<float> cxfNumberOfUTF8(std::string_view text, std::size_t* used = nullptr);

// A plain decimal ("0.0421", "95") whose digits a float holds exactly, read with
// one division of exact floats, which rounds as from_chars does; none for any
// other number (an exponent, more digits), which from_chars reads.
inline std::optional<float> exactShortDecimal(const char* p, const char* end, const char** after)
{
    constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    constexpr uint64_t kExactInFloat = uint64_t(1) << 24;
    constexpr std::ptrdiff_t kLongest = 19; // digits that cannot overflow 64 bits
    const auto digitsFrom = [end](const char*& at, uint64_t& digits) {
        const char* const first = at;
        for (; at < end && unsigned(*at - '0') <= 9; ++at)
            digits = digits * 10 + unsigned(*at - '0');
        return at - first;
    };
    uint64_t digits = 0;
    std::ptrdiff_t count = digitsFrom(p, digits);
    std::ptrdiff_t decimals = 0;
    if (p < end && *p == '.') {
        ++p;
        decimals = digitsFrom(p, digits);
        count += decimals;
    }
    if ((p < end && (*p == 'e' || *p == 'E')) || count > kLongest || digits > kExactInFloat || decimals > 10)
        return std::nullopt;
    *after = p;
    return float(digits) / kPowersOfTen[decimals];
}

// A whole number of nanometres, "nm" allowed after it.
std::optional<uint32_t> wavelengthOf(const std::optional<QString>& text);
std::optional<uint32_t> wavelengthOfUTF8(std::string_view text);
