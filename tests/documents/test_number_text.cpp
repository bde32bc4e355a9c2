// The text of a number in the tables other software reads.
#include "documents/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Plain decimals in all: small values that an exponent without a point would
// hide from Little CMS, a document's 32-bit values with the float's digits,
// values computed in double with the double's, the extremes of both.
TEST(NumberText, PlainDecimalsAsFewAsReadBack)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0009, "0.0009"},
        {0.0005, "0.0005"},
        {-0.0002, "-0.0002"},
        {1e-7, "0.0000001"},
        {17.64167f, "17.64167"},
        {1.076669f, "1.076669"},
        {0.1f, "0.1"},
        {17.64167, "17.64167"},
        {1.0 / 3, "0.3333333333333333"},
        {17.64167f + 1e-12, "17.64167022705178"},
        {100, "100"},
        {-0.0, "-0"},
        {1e20, "100000000000000000000"},
        {std::numeric_limits<float>::max(), "340282346638528859811704183484516925440"},
        {std::numeric_limits<float>::denorm_min(), "0.000000000000000000000000000000000000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = numberText(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_FALSE(text.contains(u'e'));
        const bool asFloat = double(float(c.value)) == c.value;
        if (asFloat)
            EXPECT_EQ(text.toFloat(), float(c.value));
        else
            EXPECT_EQ(text.toDouble(), c.value);
    }
    // Beyond a float's range the double's digits; a whole number far beyond
    // any colour value with all of them, which read back as well.
    const double large = 1e300, tiny = std::numeric_limits<double>::denorm_min();
    EXPECT_EQ(numberText(large).size(), 301);
    EXPECT_EQ(numberText(large).toDouble(), large);
    EXPECT_EQ(numberText(tiny).toDouble(), tiny);
    EXPECT_EQ(numberText(tiny), "0." + QString(323, u'0') + "5");
    EXPECT_EQ(numberText(std::numeric_limits<double>::max()).toDouble(), std::numeric_limits<double>::max());
    EXPECT_EQ(numberText(std::nan("")), "nan");
    EXPECT_EQ(numberText(-std::numeric_limits<double>::infinity()), "-inf");
}

TEST(NumberText, FixedTextShowsNoSignOnAValueThatShowsAsZero)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {-0.0, 4, "0.0000"},     {-0.00004, 4, "0.0000"}, {-0.00005001, 4, "-0.0001"}, {0.00004, 4, "0.0000"},
        {-4.46721, 4, "-4.4672"}, {-0.4, 0, "0"},          {-0.6, 0, "-1"},             {-10.0001, 3, "-10.000"},
        {1234.5, 1, "1234.5"},    {-0.0004, 3, "0.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fixedText(c.value, c.decimals), QString::fromLatin1(c.text));
        // The window's counterpart: the same figures, no group separator, the locale's decimal sign.
        EXPECT_EQ(localeFixedText(c.value, c.decimals, QLocale::c()), QString::fromLatin1(c.text));
        EXPECT_EQ(localeFixedText(c.value, c.decimals, QLocale(QLocale::German, QLocale::Germany)),
                  QString::fromLatin1(c.text).replace(u'.', u','));
    }
}

} // namespace
