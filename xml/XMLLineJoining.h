// Takes the line structure out of a document given as text, before it is parsed.
#pragma once

#include <QStringView>

#include <functional>

// Joins the text's lines, each trimmed of white space at both ends, with nothing
// between them where the line break stood in character data (text continued
// over lines runs on) and one space where it stood inside markup (tags, attribute
// values, processing instructions, comments, the DOCTYPE and its internal
// subset), as the break was white space there. Hands take the joined text in
// order, in pieces; stops early when take answers false.
void joinLines(QStringView text, const std::function<bool(QStringView)>& take);
