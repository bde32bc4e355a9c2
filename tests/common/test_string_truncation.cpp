#include "Common/gui/StringTruncation.h"
#include "Common/gui/TextAttributes.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <gtest/gtest.h>

using namespace KPExtras;

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
const QString kText = QStringLiteral("The quick brown fox jumps over the lazy dog");

class StringTruncation : public testing::Test {
protected:
    // A font every machine that runs the tests has.
    const QFont font{QStringLiteral("DejaVu Sans"), 12};
    const QFontMetricsF metrics{font};

    std::shared_ptr<const QTextDocument> styled(const QString& text) const
    {
        KPTextAttributes attributes;
        attributes.character.setFont(font);
        return KPMakeAttributedString(text, attributes);
    }

    static double oneLineWidth(const QTextDocument& text)
    {
        std::unique_ptr<QTextDocument> copy(text.clone());
        QTextOption oneLine = copy->defaultTextOption();
        oneLine.setWrapMode(QTextOption::NoWrap);
        copy->setDefaultTextOption(oneLine);
        return copy->idealWidth();
    }
};

TEST_F(StringTruncation, ATextThatFitsIsTheReceiverItself)
{
    const QString receiver = kText.toUpper(); // a string of its own, not shared static data
    const int wide = int(metrics.horizontalAdvance(receiver)) + 1;
    EXPECT_EQ(truncatedStringForWidth(receiver, font, wide, 1).constData(), receiver.constData());
    const std::shared_ptr<const QTextDocument> text = styled(receiver);
    EXPECT_EQ(truncatedStringForWidth(text, wide, 0), text);
}

TEST_F(StringTruncation, KeepsTheBeginningOrTheEndNoWiderThanTheWidth)
{
    const double full = metrics.horizontalAdvance(kText);
    const std::shared_ptr<const QTextDocument> text = styled(kText);
    for (const int width : {int(full) - 1, int(full / 2), int(full / 5), 30}) {
        for (const int location : {0, 1, -3}) {
            SCOPED_TRACE(testing::Message() << width << " at " << location);
            const QString shortened = truncatedStringForWidth(kText, font, width, location);
            EXPECT_LE(metrics.horizontalAdvance(shortened), width);
            const std::shared_ptr<const QTextDocument> styledShortened = truncatedStringForWidth(text, width, location);
            ASSERT_NE(styledShortened, text);
            EXPECT_LE(oneLineWidth(*styledShortened), width);
            EXPECT_EQ(styledShortened->toPlainText(), shortened) << "same rule in both forms";
            if (location == 0) {
                EXPECT_TRUE(shortened.startsWith(kEllipsis));
                EXPECT_TRUE(kText.endsWith(shortened.sliced(1)));
            } else {
                EXPECT_TRUE(shortened.endsWith(kEllipsis));
                EXPECT_TRUE(kText.startsWith(shortened.chopped(1)));
            }
            // The longest such text: one character more would not fit.
            const qsizetype kept = shortened.size() - 1;
            const QString longer = location == 0 ? kEllipsis + kText.right(kept + 1) : kText.left(kept + 1) + kEllipsis;
            EXPECT_GT(metrics.horizontalAdvance(longer), width);
        }
    }
    EXPECT_EQ(text->toPlainText(), kText) << "the receiver is left as it was";
}

TEST_F(StringTruncation, TooNarrowForTheEllipsisLeavesTheEllipsisAlone)
{
    for (const int width : {1, 0, -10})
        for (const int location : {0, 1}) {
            EXPECT_EQ(truncatedStringForWidth(kText, font, width, location), kEllipsis);
            EXPECT_EQ(truncatedStringForWidth(styled(kText), width, location)->toPlainText(), kEllipsis);
        }
}

TEST_F(StringTruncation, CharactersAreNeverSplit)
{
    // Decomposed é and a character beyond the BMP are each one character.
    const QString text = QStringLiteral("ae\u0301\U0001F600bcdefghij");
    for (int width = 1; width < metrics.horizontalAdvance(text); width += 3)
        for (const int location : {0, 1}) {
            const QString shortened = truncatedStringForWidth(text, font, width, location);
            const QString kept = location == 0 ? shortened.sliced(1) : shortened.chopped(1);
            EXPECT_FALSE(kept.startsWith(QChar(0x0301)) || kept.startsWith(QChar(0xDE00))) << width;
            EXPECT_FALSE(kept.endsWith(QChar(0xD83D))) << width;
        }
}

TEST_F(StringTruncation, TheCopyKeepsTheStyleAndLayoutOfTheReceiver)
{
    const std::shared_ptr<QTextDocument> text = KPMakeAttributedString(kText, {});
    QTextCursor all(text.get());
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFont(font);
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
    text->setDocumentMargin(3);
    const std::shared_ptr<const QTextDocument> shortened = truncatedStringForWidth(text, 80, 1);
    EXPECT_EQ(shortened->documentMargin(), 3);
    EXPECT_EQ(shortened->defaultTextOption().wrapMode(), text->defaultTextOption().wrapMode());
    QTextCursor last(const_cast<QTextDocument*>(shortened.get()));
    last.movePosition(QTextCursor::End);
    EXPECT_EQ(last.charFormat().fontWeight(), QFont::Bold) << "the ellipsis in the text's style";
}

} // namespace
