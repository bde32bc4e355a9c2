// Turns an XML document into a tree of QVariantMap (elements with attributes or
// children, and the document node), QVariantList (elements of one name that
// occur more than once under a parent) and QString (attribute values, element
// text, and text-only elements), and looks values up in it by dotted path.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct XML_ParserStruct;

// The key of an element's text in an element that also has attributes or children.
extern const QString kXMLReaderTextNodeKey; // "text"

// What the parser reported when a document could not be read. Lines count from 1,
// columns from 0, as expat counts them, in the bytes the parser was given: after
// the line joining of dictionaryForXMLString a document is mostly one line.
// Only a syntax fault has a place worth telling: the others are limits reached.
struct XMLReaderError {
    enum class Kind {
        Syntax,
        Nesting,         // deeper than XMLReader::kMaximumNesting
        EntityExpansion, // beyond expat's protection against entity bombs
    };
    QString message;
    qint64 line = 0;
    qint64 column = 0;
    Kind kind = Kind::Syntax;
};

// What a parser that failed reports.
XMLReaderError parserError(XML_ParserStruct* parser);

// Gives an expat parser bytes in calls it can take (an int of bytes each);
// false once it fails or stops.
bool parseInSlices(XML_ParserStruct* parser, const char* bytes, std::size_t length, bool isFinal);

class XMLReader {
public:
    // Deeper documents are refused: destroying a tree of nested QVariants recurses
    // once per level, and CxF documents nest fewer than 20 elements deep.
    static constexpr qsizetype kMaximumNesting = 1000;

    // The error place is written only when parsing fails.
    explicit XMLReader(XMLReaderError* errorPointer);
    ~XMLReader();
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    // The document node, or none when the bytes are not a well-formed UTF-8
    // document (or one nested deeper than kMaximumNesting).
    std::optional<QVariantMap> objectWithData(const QByteArray& data);

    // A document that arrives in pieces, as bytes in the encoding it declares
    // (UTF-8 when it declares none): each piece as it comes, then the tree.
    // False once the document is known to be unreadable; the error place is
    // written then.
    bool appendData(const char* bytes, qsizetype length);
    std::optional<QVariantMap> finishData();

    static std::optional<QVariantMap> dictionaryForXMLData(const QByteArray& data, XMLReaderError* error);
    // Joins the text's lines first (a line break counts as nothing in character
    // data and as one space inside markup), then parses it as UTF-8.
    static std::optional<QVariantMap> dictionaryForXMLString(const QString& text, XMLReaderError* error);
    // A resource "name.xml" of the program's own: Qt resources, then the installed data folder.
    static std::optional<QVariantMap> dictionaryForPath(const QString& resourceName, XMLReaderError* error);

private:
    // An element being read: its dictionary, which lives in the tree, and its
    // parent's entry under its name (the element itself, or a list ending with it).
    // Both stay valid while the element is open: only the top of the stack changes.
    // Its last child's name and entry spare a search when siblings share a name.
    struct OpenElement {
        QVariantMap* node;
        QVariantMap::iterator entryInParent;
        const QString* lastChildName = nullptr;
        QVariantMap::iterator lastChildEntry = {};
    };
    struct Expat; // the handlers and the making of the parser

    // FNV-1a: the strings are short, and std::hash's is a call away.
    struct UTF8Hash {
        using is_transparent = void;
        size_t operator()(std::string_view utf8) const
        {
            size_t hash = 14695981039346656037u;
            for (const char c : utf8)
                hash = (hash ^ uchar(c)) * 1099511628211u;
            return hash;
        }
    };
    struct Strings {
        std::unordered_map<std::string, QString, UTF8Hash, std::equal_to<>> table;
        const std::pair<const std::string, QString>* recent = nullptr;
    };

    void startDocument();
    void startElement(const char* name, const char* const* attributes);
    void endElement();
    void appendCharacters(std::string_view piece);
    QString takeText();
    static const QString& interned(Strings& strings, std::string_view utf8);
    QString attributeValue(const char* value);

    std::vector<OpenElement> dictionaryStack; // from the document node down to the element being read
    std::string textInProgress; // UTF-8, as expat delivers it
    XMLReaderError* errorPointer;
    std::unique_ptr<XML_ParserStruct, void (*)(XML_ParserStruct*)> pieceParser; // while appendData is fed
    bool pieceFailed = false;
    QVariantMap document; // the node at the bottom of the stack
    std::optional<XMLReaderError> refusal; // why the reader stopped the parser
    bool insideCDATA = false;
    // Names and short attribute values recur all through a document: one shared
    // QString for each saves an allocation, and its memory, at every use.
    Strings elementNames;
    Strings attributeNames;
    Strings shortValues;
};

namespace XMLReaderNavigation {
// Steps through dictionaries by key and through lists by index or "last";
// an invalid QVariant when the path leads nowhere.
QVariant retrieveForPath(const QVariantMap& receiver, const QString& path);
} // namespace XMLReaderNavigation
