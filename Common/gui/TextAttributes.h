// Styled text. An attributed string is a QTextDocument; the attributes of a
// plain string are a character format (font, colour, ...) and a paragraph
// format (alignment, ...), applied to all of it.
#pragma once

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <memory>

class QTextDocument;

struct KPTextAttributes {
    QTextCharFormat character;
    QTextBlockFormat paragraph;
};

// The string styled with the attributes throughout, without a document margin
// (styled text has none of its own). Line feeds, carriage returns, their
// pairs and paragraph separators end paragraphs.
std::unique_ptr<QTextDocument> KPMakeAttributedString(const QString& string, const KPTextAttributes& attributes);
