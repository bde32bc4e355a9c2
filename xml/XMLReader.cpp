#include "xml/XMLReader.h"

#include "xml/XMLLineJoining.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringEncoder>

#include <expat.h>

#include <algorithm>
#include <memory>

const QString kXMLReaderTextNodeKey = QStringLiteral("text");

namespace {

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<XML_ParserStruct, ParserFree>;

// Expat copies what it is given into a buffer of its own and counts lines and
// columns over every call but a final one: so a document reaches it in one final
// call, sliced only beyond what a call can take (an int of bytes).
constexpr qsizetype kLargestSlice = qsizetype(1) << 30;

bool isList(const QVariant& value) { return value.typeId() == QMetaType::QVariantList; }

// The list or dictionary a QVariant holds, in place: appending to a copy and
// storing it back would make reading quadratic in the number of siblings.
QVariantList& listIn(QVariant& value) { return *static_cast<QVariantList*>(value.data()); }
QVariantMap& dictionaryIn(QVariant& value) { return *static_cast<QVariantMap*>(value.data()); }

QVariant emptyDictionary() { return QVariant(QVariantMap()); }

QVariant holding(QString text)
{
    QVariant value(QMetaType::fromType<QString>());
    *static_cast<QString*>(value.data()) = std::move(text);
    return value;
}

// The map's entry under the key, added as an invalid QVariant when absent: one
// search, and the value is then moved in (QMap::insert and operator[] copy).
QVariantMap::iterator entryFor(QVariantMap& map, const QString& key)
{
    const QVariantMap::iterator atOrAfter = map.lowerBound(key);
    if (atOrAfter != map.end() && !(key < atOrAfter.key()))
        return atOrAfter;
    return map.insert(atOrAfter, key, QVariant());
}

void store(QVariantMap& map, const QString& key, QVariant&& value) { entryFor(map, key).value() = std::move(value); }

// Puts a new element's dictionary into its parent's entry under the element's
// name: as the entry itself when the name is new there, else as the new last
// value of the list the entry is or becomes.
QVariantMap& addElement(QVariant& entry)
{
    if (!entry.isValid()) {
        entry = emptyDictionary();
        return dictionaryIn(entry);
    }
    if (!isList(entry)) {
        QVariant list{QVariantList()};
        listIn(list).append(std::move(entry));
        entry = std::move(list);
    }
    QVariantList& list = listIn(entry);
    list.append(emptyDictionary());
    return dictionaryIn(list.last());
}

std::string_view asciiTrimmed(std::string_view text)
{
    constexpr std::string_view kAsciiSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kAsciiSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kAsciiSpace) - first + 1);
}

XMLReaderError errorAt(XML_Parser parser, QString message, XMLReaderError::Kind kind = XMLReaderError::Kind::Syntax)
{
    return {std::move(message), qint64(XML_GetCurrentLineNumber(parser)), qint64(XML_GetCurrentColumnNumber(parser)),
            kind};
}

// Writes the UTF-8 of text that arrives in pieces straight into the parser's own
// buffer, so that a document given as text exists only once more, as UTF-8.
class UTF8Feed {
public:
    UTF8Feed(XML_Parser parser, qsizetype textUnits)
        : parser(parser)
        , capacity(std::min(encoder.requiredSpace(textUnits), kLargestSlice))
    {
    }

    // False once the parser has failed.
    bool append(QStringView text)
    {
        while (parsed && !text.isEmpty()) {
            if (!buffer)
                buffer = static_cast<char*>(XML_GetBuffer(parser, int(capacity)));
            if (!buffer) { // out of memory, which the parser then reports
                parsed = false;
                break;
            }
            const QStringView piece = text.first(std::min(text.size(), unitsFitting(capacity - used)));
            if (piece.isEmpty()) {
                parsed = parseBuffer(XML_FALSE);
                continue;
            }
            used = encoder.appendToBuffer(buffer + used, piece) - buffer;
            text = text.sliced(piece.size());
        }
        return parsed;
    }

    bool finish()
    {
        if (!buffer) // nothing was appended: an empty document
            return parsed && XML_Parse(parser, nullptr, 0, XML_TRUE) == XML_STATUS_OK;
        return parsed && parseBuffer(XML_TRUE);
    }

private:
    qsizetype unitsFitting(qsizetype bytes) const
    {
        qsizetype units = bytes / 3;
        while (units > 0 && encoder.requiredSpace(units) > bytes)
            --units;
        return units;
    }

    bool parseBuffer(XML_Bool isFinal)
    {
        const bool ok = XML_ParseBuffer(parser, int(used), isFinal) == XML_STATUS_OK;
        buffer = nullptr;
        used = 0;
        return ok;
    }

    XML_Parser parser;
    QStringEncoder encoder{QStringEncoder::Utf8}; // keeps a surrogate pair split between slices whole
    qsizetype capacity;
    char* buffer = nullptr;
    qsizetype used = 0;
    bool parsed = true;
};

bool parseJoinedLines(XML_Parser parser, const QString& text)
{
    UTF8Feed feed(parser, text.size());
    joinLines(text, [&](QStringView piece) { return feed.append(piece); });
    return feed.finish();
}

std::optional<QByteArray> contentsOf(const QString& fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QString locationOfResource(const QString& fileName)
{
    const QString resource = QStringLiteral(":/") + fileName;
    if (QFile::exists(resource))
        return resource;
    return QStandardPaths::locate(QStandardPaths::AppDataLocation, fileName);
}

} // namespace

// The handlers receive the parser (XML_UseParserAsHandlerArg); the reader is its user data.
struct XMLReader::Expat {
    static XMLReader& readerOf(void* parser) { return *static_cast<XMLReader*>(XML_GetUserData(static_cast<XML_Parser>(parser))); }

    static void XMLCALL startElement(void* parser, const XML_Char* name, const XML_Char** attributes)
    {
        XMLReader& reader = readerOf(parser);
        if (qsizetype(reader.dictionaryStack.size()) > kMaximumNesting) {
            refuse(static_cast<XML_Parser>(parser), reader);
            return;
        }
        reader.startElement(name, attributes);
    }

    static void XMLCALL endElement(void* parser, const XML_Char*) { readerOf(parser).endElement(); }

    static void XMLCALL characters(void* parser, const XML_Char* piece, int length)
    {
        readerOf(parser).appendCharacters(std::string_view(piece, size_t(length)));
    }

    static void XMLCALL startCDATA(void* parser) { readerOf(parser).insideCDATA = true; }
    static void XMLCALL endCDATA(void* parser) { readerOf(parser).insideCDATA = false; }

    // A stopped parser may still report the end of the element it stopped in;
    // without handlers nothing more reaches the tree.
    static void refuse(XML_Parser parser, XMLReader& reader)
    {
        reader.refusal = errorAt(parser, QStringLiteral("nested deeper than %1 elements").arg(kMaximumNesting),
                                 XMLReaderError::Kind::Nesting);
        XML_SetElementHandler(parser, nullptr, nullptr);
        XML_SetCharacterDataHandler(parser, nullptr);
        XML_StopParser(parser, XML_FALSE);
    }

    // Forced UTF-8 (text re-encoded, or the program's own resources): an
    // encoding declaration in the document cannot make the parser misread bytes
    // that are already UTF-8. A document's own bytes (no encoding given) are read
    // as it declares. Namespace processing stays off, no external entity is
    // ever loaded (no handler for them), and expat's protection against entity
    // expansion stays at its defaults.
    static Parser newParser(XMLReader& reader, const char* encoding = "UTF-8")
    {
        Parser parser(XML_ParserCreate(encoding));
        if (!parser)
            return parser;
        XML_SetUserData(parser.get(), &reader);
        XML_UseParserAsHandlerArg(parser.get());
        XML_SetElementHandler(parser.get(), startElement, endElement);
        XML_SetCharacterDataHandler(parser.get(), characters);
        XML_SetCdataSectionHandler(parser.get(), startCDATA, endCDATA);
        return parser;
    }

    static XMLReaderError failure(XML_Parser parser, const XMLReader& reader)
    {
        if (!parser)
            return {QString::fromUtf8(XML_ErrorString(XML_ERROR_NO_MEMORY))};
        if (reader.refusal)
            return *reader.refusal;
        return parserError(parser);
    }

    // Runs a new parser, which feed gives the document, and hands over the tree.
    template <typename Feed>
    static std::optional<QVariantMap> parse(XMLReader& reader, const Feed& feed)
    {
        reader.startDocument();
        const Parser parser = newParser(reader);
        const bool parsed = parser && feed(parser.get());
        if (!parsed && reader.errorPointer)
            *reader.errorPointer = failure(parser.get(), reader);
        std::optional<QVariantMap> result;
        if (parsed)
            result = std::move(reader.document);
        reader.startDocument(); // the caller owns the tree; the reader keeps nothing of it
        return result;
    }
};

bool parseInSlices(XML_ParserStruct* parser, const char* bytes, std::size_t length, bool isFinal)
{
    for (;;) {
        const std::size_t slice = std::min(length, std::size_t(kLargestSlice));
        const bool last = slice == length;
        if (XML_Parse(parser, bytes, int(slice), last && isFinal) != XML_STATUS_OK)
            return false;
        if (last)
            return true;
        bytes += slice;
        length -= slice;
    }
}

XMLReaderError parserError(XML_ParserStruct* parser)
{
    const XML_Error code = XML_GetErrorCode(parser);
    const auto kind = code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH ? XMLReaderError::Kind::EntityExpansion
                                                                    : XMLReaderError::Kind::Syntax;
    return errorAt(parser, QString::fromUtf8(XML_ErrorString(code)), kind);
}

XMLReader::XMLReader(XMLReaderError* errorPointer)
    : errorPointer(errorPointer), pieceParser(nullptr, XML_ParserFree)
{
}

XMLReader::~XMLReader() = default;

std::optional<QVariantMap> XMLReader::objectWithData(const QByteArray& data)
{
    return Expat::parse(*this, [&](XML_Parser parser) {
        return parseInSlices(parser, data.constData(), std::size_t(data.size()), true);
    });
}

// A parser that failed is asked nothing more: asked again, expat counts the
// lines up to the fault a second time.
bool XMLReader::appendData(const char* bytes, qsizetype length)
{
    if (pieceFailed)
        return false;
    if (!pieceParser) {
        startDocument();
        pieceParser.reset(Expat::newParser(*this, nullptr).release());
        if (!pieceParser) {
            pieceFailed = true;
            if (errorPointer)
                *errorPointer = Expat::failure(nullptr, *this);
            return false;
        }
    }
    if (length > 0 && !parseInSlices(pieceParser.get(), bytes, std::size_t(length), false)) {
        pieceFailed = true;
        if (errorPointer)
            *errorPointer = Expat::failure(pieceParser.get(), *this);
        return false;
    }
    return true;
}

std::optional<QVariantMap> XMLReader::finishData()
{
    std::optional<QVariantMap> result;
    if (appendData(nullptr, 0)) {
        if (XML_Parse(pieceParser.get(), nullptr, 0, XML_TRUE) == XML_STATUS_OK)
            result = std::move(document);
        else if (errorPointer)
            *errorPointer = Expat::failure(pieceParser.get(), *this);
    }
    pieceParser.reset();
    pieceFailed = false;
    startDocument();
    return result;
}

std::optional<QVariantMap> XMLReader::dictionaryForXMLData(const QByteArray& data, XMLReaderError* error)
{
    return XMLReader(error).objectWithData(data);
}

// The same as dictionaryForXMLData on the UTF-8 of the joined text, without
// holding the joined text or its UTF-8 in full.
std::optional<QVariantMap> XMLReader::dictionaryForXMLString(const QString& text, XMLReaderError* error)
{
    XMLReader reader(error);
    return Expat::parse(reader, [&](XML_Parser parser) { return parseJoinedLines(parser, text); });
}

std::optional<QVariantMap> XMLReader::dictionaryForPath(const QString& resourceName, XMLReaderError* error)
{
    const std::optional<QByteArray> bytes = contentsOf(locationOfResource(resourceName + QStringLiteral(".xml")));
    if (!bytes)
        return std::nullopt;
    return dictionaryForXMLData(*bytes, error);
}

void XMLReader::startDocument()
{
    document = QVariantMap();
    dictionaryStack.clear();
    dictionaryStack.push_back({&document, {}});
    textInProgress.clear();
    refusal.reset();
    insideCDATA = false;
}

void XMLReader::startElement(const char* name, const char* const* attributes)
{
    OpenElement& parent = dictionaryStack.back();
    const QString& key = interned(elementNames, name);
    if (parent.lastChildName != &key) {
        parent.lastChildEntry = entryFor(*parent.node, key);
        parent.lastChildName = &key;
    }
    QVariantMap& node = addElement(parent.lastChildEntry.value());
    for (const char* const* attribute = attributes; *attribute; attribute += 2)
        store(node, interned(attributeNames, attribute[0]), holding(attributeValue(attribute[1])));
    dictionaryStack.push_back({&node, parent.lastChildEntry});
}

void XMLReader::endElement()
{
    const OpenElement element = dictionaryStack.back();
    dictionaryStack.pop_back();
    OpenElement& parent = dictionaryStack.back();
    QVariant& entry = element.entryInParent.value();
    QString text = takeText();
    if (!text.isEmpty()) {
        if (!element.node->isEmpty())
            store(*element.node, kXMLReaderTextNodeKey, holding(std::move(text)));
        else
            (isList(entry) ? listIn(entry).last() : entry) = holding(std::move(text));
    } else if (element.node->isEmpty()) {
        if (isList(entry)) {
            listIn(entry).removeLast();
        } else {
            parent.node->erase(element.entryInParent);
            parent.lastChildName = nullptr;
        }
    }
}

void XMLReader::appendCharacters(std::string_view piece)
{
    if (!insideCDATA)
        textInProgress.append(piece);
}

// The text collected since the last element end, trimmed at its two ends only:
// white space inside it (beside an entity reference, say) is the document's.
QString XMLReader::takeText()
{
    const std::string_view utf8 = asciiTrimmed(textInProgress);
    QString text = QString::fromUtf8(utf8);
    // Beyond ASCII white space, only a character outside ASCII can be white space at an end.
    if (!utf8.empty() && (uchar(utf8.front()) >= 0x80 || uchar(utf8.back()) >= 0x80))
        text = std::move(text).trimmed();
    textInProgress.clear();
    return text;
}

// Consecutive lookups often ask for the same string (sibling elements of one
// name, their attributes): the last one found is tried first.
const QString& XMLReader::interned(Strings& strings, std::string_view utf8)
{
    if (strings.recent && strings.recent->first == utf8)
        return strings.recent->second;
    auto known = strings.table.find(utf8);
    if (known == strings.table.end())
        known = strings.table.emplace(std::string(utf8), QString::fromUtf8(utf8)).first;
    strings.recent = &*known;
    return known->second;
}

// Short values are mostly numbers and codes that recur all through a document
// (a spectrum's wavelengths in every patch); long ones rarely recur.
QString XMLReader::attributeValue(const char* value)
{
    constexpr size_t kLongestInterned = 8;
    const std::string_view utf8(value);
    return utf8.size() <= kLongestInterned ? interned(shortValues, utf8) : QString::fromUtf8(utf8);
}
