#include "Common/gui/TextAttributes.h"

#include <QTextCursor>
#include <QTextDocument>

std::unique_ptr<QTextDocument> KPMakeAttributedString(const QString& string, const KPTextAttributes& attributes)
{
    auto text = std::make_unique<QTextDocument>();
    text->setDocumentMargin(0);
    // An empty paragraph takes its height from the document's font, not from
    // the character format.
    text->setDefaultFont(attributes.character.font());
    QTextCursor cursor(text.get());
    cursor.setBlockFormat(attributes.paragraph);
    cursor.insertText(string, attributes.character);
    return text;
}
