#include "Common/gui/StringTruncation.h"

#include "Common/StringExtras.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <vector>

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

bool isAtStart(int location) { return location == 0; }

// The copy laid out on one line without a margin while it is shortened; the
// receiver's own layout settings go back before it is answered.
class OneLineCopy {
public:
    explicit OneLineCopy(const QTextDocument& text)
        : copy(text.clone()), margin(text.documentMargin()), option(text.defaultTextOption())
    {
        QTextOption oneLine = option;
        oneLine.setWrapMode(QTextOption::NoWrap);
        copy->setDefaultTextOption(oneLine);
        copy->setDocumentMargin(0);
    }

    double width() const { return copy->idealWidth(); }
    QTextDocument& text() { return *copy; }

    std::shared_ptr<const QTextDocument> finished()
    {
        copy->setDocumentMargin(margin);
        copy->setDefaultTextOption(option);
        return std::shared_ptr<const QTextDocument>(copy.release());
    }

private:
    std::unique_ptr<QTextDocument> copy;
    double margin;
    QTextOption option;
};

// Replaces the character at the given end by the ellipsis and answers a
// cursor just past the ellipsis (at the start) or just before it (at the end).
QTextCursor putEllipsis(QTextDocument& text, bool atStart)
{
    QTextCursor cursor(&text);
    cursor.movePosition(atStart ? QTextCursor::Start : QTextCursor::End);
    cursor.movePosition(atStart ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    cursor.insertText(kEllipsis);
    if (!atStart)
        cursor.movePosition(QTextCursor::PreviousCharacter);
    return cursor;
}

// Deletes the character beside the ellipsis, after it at the start and before
// it at the end; false when there is none.
bool deleteBesideEllipsis(QTextCursor& cursor, bool atStart)
{
    if (atStart ? cursor.atEnd() : cursor.atStart())
        return false;
    cursor.movePosition(atStart ? QTextCursor::NextCharacter : QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return true;
}

} // namespace

namespace KPExtras {

std::shared_ptr<const QTextDocument> truncatedStringForWidth(std::shared_ptr<const QTextDocument> receiver, int width,
                                                             int location)
{
    OneLineCopy copy(*receiver);
    if (copy.width() <= width)
        return receiver;
    const bool atStart = isAtStart(location);
    QTextCursor cursor = putEllipsis(copy.text(), atStart);
    while (copy.width() > width && deleteBesideEllipsis(cursor, atStart)) {
    }
    return copy.finished();
}

QString truncatedStringForWidth(const QString& receiver, const QFont& font, int width, int location)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(receiver) <= width)
        return receiver;
    // One character more replaced or deleted at each step, down to the
    // ellipsis alone.
    const std::vector<qsizetype> boundaries = characterBoundaries(receiver);
    const qsizetype characters = qsizetype(boundaries.size()) - 1;
    QString shortened = kEllipsis;
    for (qsizetype removed = 1; removed <= characters; ++removed) {
        shortened = isAtStart(location) ? kEllipsis + receiver.sliced(boundaries[removed])
                                        : receiver.first(boundaries[characters - removed]) + kEllipsis;
        if (metrics.horizontalAdvance(shortened) <= width)
            break;
    }
    return shortened;
}

} // namespace KPExtras
