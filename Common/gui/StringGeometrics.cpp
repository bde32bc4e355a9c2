#include "Common/gui/StringGeometrics.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <memory>

int gNSStringGeometricsTypesetterBehavior = kTypesetterLatestBehavior;

namespace {

constexpr float kUnlimited = std::numeric_limits<float>::max();

// Qt keeps line widths in 26.6 fixed point; a wider layout, such as the
// unlimited one, is laid out at the widest width it can hold.
constexpr double kWidestLayout = 8388607.0;

double layoutWidth(float width) { return width > 0 ? std::min<double>(width, kWidestLayout) : 0; }

// A private copy of the text laid out in the width: the container's whole
// width holds text, so the copy has no document margin. Qt's layout does not
// hyphenate.
std::unique_ptr<QTextDocument> laidOutCopy(const QTextDocument& text, float width)
{
    std::unique_ptr<QTextDocument> copy(text.clone());
    copy->setDocumentMargin(0);
    copy->setTextWidth(layoutWidth(width));
    copy->documentLayout()->documentSize(); // lays out the whole text
    return copy;
}

// The empty line after a trailing line break: the text's last line, when it
// holds nothing.
bool isExtraLine(const QTextBlock& block, int line)
{
    const QTextLayout& lines = *block.layout();
    return !block.next().isValid() && line == lines.lineCount() - 1 && lines.lineAt(line).textLength() == 0;
}

// What the lines take, each the width of its text and the height it advances
// by, up to the first line that does not fit in the height.
QSizeF usedSize(const QTextDocument& laidOut, double height)
{
    QRectF used;
    for (QTextBlock block = laidOut.begin(); block.isValid(); block = block.next()) {
        const QTextLayout& lines = *block.layout();
        for (int i = 0; i < lines.lineCount(); ++i) {
            const QTextLine line = lines.lineAt(i);
            const QRectF text = line.naturalTextRect().translated(lines.position());
            const QRectF taken(text.x(), text.y(), text.width(), line.height());
            if (taken.bottom() > height)
                return used.size();
            if (!isExtraLine(block, i))
                used |= taken;
        }
    }
    return used.size();
}

} // namespace

namespace Geometrics {

QSizeF sizeForWidth(const QTextDocument& receiver, float width, float height)
{
    if (receiver.isEmpty())
        return {0, 0};
    // Qt has a single typesetter, so the behaviour asked for changes nothing
    // in the layout; it is consumed all the same.
    const QSizeF size = usedSize(*laidOutCopy(receiver, width), height);
    gNSStringGeometricsTypesetterBehavior = kTypesetterLatestBehavior;
    return size;
}

float heightForWidth(const QTextDocument& receiver, float width)
{
    return static_cast<float>(sizeForWidth(receiver, width, kUnlimited).height());
}

float widthForHeight(const QTextDocument& receiver, float height)
{
    return static_cast<float>(sizeForWidth(receiver, kUnlimited, height).width());
}

QSizeF sizeForWidth(const QString& receiver, float width, float height, const KPTextAttributes& attributes)
{
    return sizeForWidth(*KPMakeAttributedString(receiver, attributes), width, height);
}

float heightForWidth(const QString& receiver, float width, const KPTextAttributes& attributes)
{
    return static_cast<float>(sizeForWidth(receiver, width, kUnlimited, attributes).height());
}

float widthForHeight(const QString& receiver, float height, const KPTextAttributes& attributes)
{
    return static_cast<float>(sizeForWidth(receiver, kUnlimited, height, attributes).width());
}

QSizeF sizeForWidth(const QString& receiver, float width, float height, const std::optional<QFont>& font)
{
    if (!font) {
        qWarning("[%s %s]: Error: cannot compute size with nil font", "QString", "sizeForWidth:height:font:");
        return {0, 0};
    }
    KPTextAttributes attributes;
    attributes.character.setFont(*font);
    return sizeForWidth(receiver, width, height, attributes);
}

float heightForWidth(const QString& receiver, float width, const std::optional<QFont>& font)
{
    return static_cast<float>(sizeForWidth(receiver, width, kUnlimited, font).height());
}

float widthForHeight(const QString& receiver, float height, const std::optional<QFont>& font)
{
    return static_cast<float>(sizeForWidth(receiver, kUnlimited, height, font).width());
}

} // namespace Geometrics
