#include "documents/DocumentNumbers.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>

namespace {

// For a decimal number that a float cannot hold: too large, rather than too
// small. Its exponent, or failing that its integer digits, tell which.
bool beyondFloatRange(const char* begin, const char* end)
{
    double magnitude = 0;
    if (std::from_chars(begin, end, magnitude, std::chars_format::general).ec == std::errc())
        return magnitude >= 1.0;
    const char* e = std::find_if(begin, end, [](char c) { return c == 'e' || c == 'E'; });
    if (e != end)
        return e + 1 < end && e[1] != '-';
    return std::any_of(begin, std::find(begin, end, '.'), [](char c) { return c >= '1' && c <= '9'; });
}

} // namespace

std::optional<float> cxfNumber(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return cxfNumberOfUTF8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<float> cxfNumberOfUTF8(std::string_view text, std::size_t* used)
{
    // The C locale's classes, inline: spectra hold tens of thousands of numbers.
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char* const begin = text.data();
    const char* p = begin;
    const char* const end = p + text.size();
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // Digits, or a point and a digit, must follow: no "inf", "nan", second sign
    // or hexadecimal.
    const bool startsWithDigit = p < end && isDigit(*p);
    const bool startsWithPoint = end - p >= 2 && *p == '.' && isDigit(p[1]);
    const bool hexadecimal = end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if ((!startsWithDigit && !startsWithPoint) || hexadecimal)
        return std::nullopt;

    const char* after = nullptr;
    if (const auto value = exactShortDecimal(p, end, &after)) {
        if (used)
            *used = static_cast<std::size_t>(after - begin);
        return negative ? -*value : *value;
    }
    float value = 0;
    const std::from_chars_result read = std::from_chars(p, end, value, std::chars_format::general);
    if (read.ec == std::errc::result_out_of_range) {
        // Too small for a float reads as zero, as rounding to a float gives;
        // too large is no colour value.
        if (beyondFloatRange(p, read.ptr))
            return std::nullopt;
        value = 0;
    }
    if (used)
        *used = static_cast<std::size_t>(read.ptr - begin);
    return negative ? -value : value;
}

std::optional<uint32_t> wavelengthOf(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QByteArray utf8 = text->toUtf8();
    return wavelengthOfUTF8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<uint32_t> wavelengthOfUTF8(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.size() >= 2 && text.substr(text.size() - 2) == "nm")
        text.remove_suffix(2);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    uint32_t value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}
