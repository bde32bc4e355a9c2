#include "documents/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Room for the longest fixed form of a double: 309 integer digits, or a point
// and 324 decimals below the smallest subnormal.
constexpr int kLongestFixed = 400;

template <typename Number>
QString fixedShortest(Number value)
{
    char text[kLongestFixed];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return QString::fromLatin1(text, written.ptr - text);
}

bool isExactlyAFloat(double value)
{
    return std::fabs(value) <= std::numeric_limits<float>::max() &&
           static_cast<double>(static_cast<float>(value)) == value;
}

} // namespace

QString numberText(double value)
{
    return isExactlyAFloat(value) ? fixedShortest(static_cast<float>(value)) : fixedShortest(value);
}

double valueOfNumberText(double value)
{
    if (!std::isfinite(value) || !isExactlyAFloat(value))
        return value;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, static_cast<float>(value));
    double read = value;
    std::from_chars(text, written.ptr, read);
    return read;
}

QString fixedText(double value, int decimals)
{
    QString text = QString::asprintf("%.*f", decimals, value);
    if (text.startsWith(u'-') &&
        std::none_of(text.cbegin() + 1, text.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        text.remove(0, 1);
    return text;
}

QString localeFixedText(double value, int decimals, const QLocale& locale)
{
    const double shown = fixedText(value, decimals).startsWith(u'-') ? value : std::fabs(value);
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(shown, 'f', decimals);
}

QString numbersParting(const QLocale& locale)
{
    return locale.decimalPoint() == QLatin1String(",") ? QStringLiteral("; ") : QStringLiteral(", ");
}
