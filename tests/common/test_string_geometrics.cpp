#include "Common/gui/StringGeometrics.h"
#include "tests/LogCapture.h"

#include <QFontMetricsF>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace Geometrics;

namespace {

constexpr float kUnlimited = std::numeric_limits<float>::max();
const QString kSentence = QStringLiteral("The quick brown fox jumps over the lazy dog");


class StringGeometrics : public testing::Test {
protected:
    // A font every machine that runs the tests has, so that the results do
    // not depend on the desktop's.
    const QFont font{QStringLiteral("DejaVu Sans"), 12};
    const float lineHeight = heightForWidth(QStringLiteral("x"), kUnlimited, font);

    void TearDown() override { gNSStringGeometricsTypesetterBehavior = kTypesetterLatestBehavior; }
};

TEST_F(StringGeometrics, OneLineIsOneLineHighAndAsWideAsItsText)
{
    ASSERT_GE(lineHeight, QFontMetricsF(font).height());
    EXPECT_LT(lineHeight, 1.5 * QFontMetricsF(font).height());
    const QSizeF size = sizeForWidth(kSentence, 1000, kUnlimited, font);
    EXPECT_EQ(size.height(), lineHeight);
    EXPECT_NEAR(size.width(), QFontMetricsF(font).horizontalAdvance(kSentence), 0.5);
    EXPECT_EQ(widthForHeight(kSentence, kUnlimited, font), static_cast<float>(size.width()));
}

TEST_F(StringGeometrics, ATrailingLineBreakAddsNoLineButAnEmptyLineBetweenDoes)
{
    for (const char* ending : {"\n", "\r\n", "\r", "\u2029", "\u2028"}) {
        SCOPED_TRACE(ending);
        EXPECT_EQ(heightForWidth(QStringLiteral("abc") + QString::fromUtf8(ending), kUnlimited, font), lineHeight);
    }
    EXPECT_EQ(heightForWidth(QStringLiteral("abc\ndef"), kUnlimited, font), 2 * lineHeight);
    EXPECT_EQ(heightForWidth(QStringLiteral("abc\n\ndef"), kUnlimited, font), 3 * lineHeight);
    EXPECT_EQ(heightForWidth(QStringLiteral("\nabc"), kUnlimited, font), 2 * lineHeight);
    EXPECT_EQ(heightForWidth(QStringLiteral("\n"), kUnlimited, font), lineHeight);
}

TEST_F(StringGeometrics, WrapsWithinTheWidthAndGrowsAsTheWidthShrinks)
{
    const float natural = widthForHeight(kSentence, kUnlimited, font);
    float previousHeight = 0;
    for (const float width : {natural, natural / 2, natural / 3, natural / 5}) {
        SCOPED_TRACE(width);
        const QSizeF size = sizeForWidth(kSentence, width, kUnlimited, font);
        EXPECT_LE(size.width(), width);
        EXPECT_GE(size.height(), previousHeight);
        EXPECT_EQ(std::fmod(size.height(), lineHeight), 0) << "whole lines";
        previousHeight = size.height();
    }
    EXPECT_GE(previousHeight, 5 * lineHeight);
    // The width taken is the longest line's, not the width offered.
    EXPECT_EQ(widthForHeight(QStringLiteral("much longer line\nshort"), kUnlimited, font),
              widthForHeight(QStringLiteral("much longer line"), kUnlimited, font));
}

TEST_F(StringGeometrics, CountsOnlyTheLinesThatFitInTheHeight)
{
    const float width = widthForHeight(kSentence, kUnlimited, font) / 4;
    ASSERT_GT(heightForWidth(kSentence, width, font), 3 * lineHeight);
    EXPECT_EQ(sizeForWidth(kSentence, width, 2.5f * lineHeight, font).height(), 2 * lineHeight);
    EXPECT_EQ(sizeForWidth(kSentence, width, 2 * lineHeight, font).height(), 2 * lineHeight);
    EXPECT_EQ(sizeForWidth(kSentence, width, 0.5f * lineHeight, font), QSizeF(0, 0));
}

TEST_F(StringGeometrics, AlignmentMovesLinesButDoesNotChangeTheSize)
{
    KPTextAttributes left;
    left.character.setFont(font);
    KPTextAttributes centred = left;
    centred.paragraph.setAlignment(Qt::AlignHCenter);
    const QString text = QStringLiteral("short\nmuch longer line\nmid length");
    const QSizeF size = sizeForWidth(text, 500, kUnlimited, left);
    EXPECT_EQ(sizeForWidth(text, 500, kUnlimited, centred), size);
    EXPECT_EQ(size.height(), 3 * lineHeight);
    EXPECT_EQ(static_cast<float>(size.width()), widthForHeight(QStringLiteral("much longer line"), kUnlimited, font));
}

TEST_F(StringGeometrics, TheFontFormsAreTheAttributesFormsWithTheFontAlone)
{
    KPTextAttributes attributes;
    attributes.character.setFont(font);
    EXPECT_EQ(sizeForWidth(kSentence, 120, kUnlimited, attributes), sizeForWidth(kSentence, 120, kUnlimited, font));
    EXPECT_EQ(heightForWidth(kSentence, 120, attributes), heightForWidth(kSentence, 120, font));
    EXPECT_EQ(widthForHeight(kSentence, kUnlimited, attributes), widthForHeight(kSentence, kUnlimited, font));

    const QFont larger(QStringLiteral("DejaVu Sans"), 24);
    EXPECT_GT(heightForWidth(kSentence, kUnlimited, larger), 1.8f * lineHeight);
    EXPECT_GT(widthForHeight(kSentence, kUnlimited, larger), 1.8f * widthForHeight(kSentence, kUnlimited, font));
}

TEST_F(StringGeometrics, MeasuresACopyAndLeavesTheAttributedStringAsItWas)
{
    KPTextAttributes attributes;
    attributes.character.setFont(font);
    const std::unique_ptr<QTextDocument> text = KPMakeAttributedString(kSentence, attributes);
    text->setTextWidth(37);
    text->setDocumentMargin(9);
    const QSizeF size = sizeForWidth(*text, 1000, kUnlimited);
    EXPECT_EQ(size, sizeForWidth(kSentence, 1000, kUnlimited, font)); // no margin, its own width ignored
    EXPECT_EQ(text->textWidth(), 37);
    EXPECT_EQ(text->documentMargin(), 9);
    EXPECT_EQ(heightForWidth(*text, 1000), static_cast<float>(size.height()));
    EXPECT_EQ(widthForHeight(*text, kUnlimited), static_cast<float>(size.width()));
}

TEST_F(StringGeometrics, AMeasurementConsumesTheTypesetterBehaviourButAnEmptyTextDoesNot)
{
    EXPECT_EQ(gNSStringGeometricsTypesetterBehavior, kTypesetterLatestBehavior);
    gNSStringGeometricsTypesetterBehavior = 1;
    EXPECT_EQ(sizeForWidth(QString(), 100, 100, font), QSizeF(0, 0));
    EXPECT_EQ(gNSStringGeometricsTypesetterBehavior, 1);
    EXPECT_EQ(sizeForWidth(QStringLiteral("abc"), 100, 100, font).height(), lineHeight);
    EXPECT_EQ(gNSStringGeometricsTypesetterBehavior, kTypesetterLatestBehavior);
}

TEST_F(StringGeometrics, NoFontLogsOnceAndMeasuresNothing)
{
    LogCapture log;
    EXPECT_EQ(sizeForWidth(kSentence, 100, 100, std::nullopt), QSizeF(0, 0));
    EXPECT_EQ(heightForWidth(kSentence, 100, std::nullopt), 0);
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], QStringLiteral("[QString sizeForWidth:height:font:]: Error: cannot compute size with nil font"));
}

} // namespace
