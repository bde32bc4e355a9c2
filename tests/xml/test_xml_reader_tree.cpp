// The shape of the tree the reader builds, through both entry points, and the
// joining of lines that only the text entry point does.
#include "tests/xml/TreePrinting.h"
#include "xml/XMLReader.h"

#include <gtest/gtest.h>

namespace {

using Map = QVariantMap;
using List = QVariantList;

// Compares the nested maps, lists and strings that XMLReader builds with trees written out by
// hand. Each TreeCase holds a document and its expected tree, and fromText() and fromBytes() feed
// it to the string and the byte entry point. The TreeShape cases go through both and must agree,
// while the LineJoining cases go through the string one alone, because the byte one keeps line
// breaks. Single tests at the end cover very long lines, kept line breaks and a byte order mark.
struct TreeCase {
    const char* name;
    const char* document; // UTF-8
    QVariantMap expected;
};

// Makes a failure show the document itself, not the bytes of the struct.
void PrintTo(const TreeCase& c, std::ostream* out) { *out << c.document; }

// The result becomes part of the test's name, so within a suite each case needs a unique name of
// letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<TreeCase>& info) { return info.param.name; }

// Decodes to UTF-16 first, so the reader gets characters and any encoding the document declares
// has no bytes left to describe.
std::optional<QVariantMap> fromText(const char* document)
{
    return XMLReader::dictionaryForXMLString(QString::fromUtf8(document), nullptr);
}

// Hands over the bytes as they stand. The length is taken up to the first NUL, so a document here
// cannot contain one.
std::optional<QVariantMap> fromBytes(const char* document)
{
    return XMLReader::dictionaryForXMLData(QByteArray(document), nullptr);
}

// Documents on one line: both entry points read them alike.
class TreeShape : public testing::TestWithParam<TreeCase> {};

TEST_P(TreeShape, FromText) { EXPECT_EQ(fromText(GetParam().document), GetParam().expected); }
TEST_P(TreeShape, FromBytes) { EXPECT_EQ(fromBytes(GetParam().document), GetParam().expected); }

// Text gathers until some element ends, and goes to that one: in "<a>x<b>y</b>z</a>", b ends with
// "xy" and a with "z". A second child of one name, or a child named like an attribute, turns the
// value into a list. An empty element is taken out again but the list stays, so
// "<a><c>1</c><c/></a>" leaves c as a list of one. In "<a><b/></a>" removing b leaves a empty too,
// and the whole tree is empty.
INSTANTIATE_TEST_SUITE_P(XMLReader, TreeShape, testing::Values(
    TreeCase{"AttributeAndRepeatedChildren", R"(<a b="1"><c>2</c><c>3</c></a>)",
        Map{{"a", Map{{"b", "1"}, {"c", List{"2", "3"}}}}}},
    TreeCase{"FurtherRepeatsAppend", "<a><c>1</c><c>2</c><c>3</c></a>",
        Map{{"a", Map{{"c", List{"1", "2", "3"}}}}}},
    TreeCase{"TextOnlyElementIsItsText", "<a>hello</a>", Map{{"a", "hello"}}},
    TreeCase{"TextBesideAttributes", R"(<a x="1">hello</a>)", Map{{"a", Map{{"x", "1"}, {"text", "hello"}}}}},
    TreeCase{"EmptyElementsLeaveNoTrace", "<a><b/></a>", Map{}},
    TreeCase{"EmptyRepeatRemovesOnlyItself", "<a><c>1</c><c/></a>", Map{{"a", Map{{"c", List{"1"}}}}}},
    TreeCase{"EmptyElementThenOneOfTheSameName", "<a><c/><b>1</b><c>2</c></a>", Map{{"a", Map{{"b", "1"}, {"c", "2"}}}}},
    TreeCase{"EmptyRepeatBetweenOthers", "<a><c>1</c><c></c><c>3</c></a>", Map{{"a", Map{{"c", List{"1", "3"}}}}}},
    TreeCase{"WhiteSpaceOnlyIsNoText", "<a><b> \t </b><c>  7 </c></a>", Map{{"a", Map{{"c", "7"}}}}},
    TreeCase{"TextGoesToTheElementEndingNext", "<a>x<b>y</b>z</a>", Map{{"a", Map{{"b", "xy"}, {"text", "z"}}}}},
    TreeCase{"ChildNamedLikeAnAttribute", R"(<a c="1"><c>2</c></a>)", Map{{"a", Map{{"c", List{"1", "2"}}}}}},
    TreeCase{"EmptyChildNamedLikeAnAttribute", R"(<a c="1"><c/></a>)", Map{{"a", Map{{"c", List{"1"}}}}}},
    TreeCase{"TextReplacesAnAttributeNamedText", R"(<a text="1" b="2">3</a>)",
        Map{{"a", Map{{"b", "2"}, {"text", "3"}}}}},
    TreeCase{"TextReplacesAChildNamedText", "<a><text>1</text>2</a>", Map{{"a", Map{{"text", "2"}}}}},
    TreeCase{"ListsMixStringsAndDictionaries", R"(<a><c>1</c><c d="2"/></a>)",
        Map{{"a", Map{{"c", List{"1", Map{{"d", "2"}}}}}}}},
    TreeCase{"NestedDictionaries", R"(<a><b e="5"><c>1</c></b></a>)", Map{{"a", Map{{"b", Map{{"e", "5"}, {"c", "1"}}}}}}},
    TreeCase{"NamespacePrefixesKeptAsWritten",
        R"(<CxF:CxF xmlns:CxF="http://colorexchangeformat.com/v2"><CxF:Color ColorName="Patch 1"><CxF:L>50.1</CxF:L></CxF:Color></CxF:CxF>)",
        Map{{"CxF:CxF", Map{{"xmlns:CxF", "http://colorexchangeformat.com/v2"},
                            {"CxF:Color", Map{{"ColorName", "Patch 1"}, {"CxF:L", "50.1"}}}}}}},
    TreeCase{"EntityReferenceKeepsTheSpacesBesideIt", "<a>Tom &amp; Jerry</a>", Map{{"a", "Tom & Jerry"}}},
    TreeCase{"InnerWhiteSpaceKeptEndsTrimmed", "<a> x &#65;  &lt;y&gt; </a>", Map{{"a", "x A  <y>"}}},
    TreeCase{"AttributeValuesResolveReferences", R"(<a b="x &amp; y"/>)", Map{{"a", Map{{"b", "x & y"}}}}},
    TreeCase{"CharactersBeyondTheBMP", "<a b=\"\U0001F600\">\U0001D11E</a>", Map{{"a", Map{{"b", "\U0001F600"}, {"text", "\U0001D11E"}}}}},
    TreeCase{"UnicodeWhiteSpaceTrimmed", "<a>\u00A0gr\u00FCn\u2003</a>", Map{{"a", "gr\u00FCn"}}},
    TreeCase{"DeclaredEncodingCannotOverrideUTF8", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>gr\u00FCn</a>",
        Map{{"a", "gr\u00FCn"}}},
    TreeCase{"InternalEntitiesExpand", R"(<!DOCTYPE a [<!ENTITY e "value">]><a>&e;</a>)", Map{{"a", "value"}}},
    TreeCase{"CDATACommentsAndInstructionsAddNothing", "<a>x<![CDATA[y]]><!--c-->z<?p q?></a>", Map{{"a", "xz"}}}),
    caseName);

// A line break is nothing in character data and one space inside markup.
class LineJoining : public testing::TestWithParam<TreeCase> {};

// There is no counterpart for bytes, since these expectations hold only where lines are joined.
TEST_P(LineJoining, FromText) { EXPECT_EQ(fromText(GetParam().document), GetParam().expected); }

// Joining must know whether a break stands in markup or in text. "<a>\n  12\n34</a>" loses both
// breaks and is trimmed to "1234", while the attribute value "one\n      two" becomes "one two".
// The apostrophe in "<!-- it's -->" must not open a literal: the break between 1 and 2 would then
// count as markup and give "1 2" instead of "12". Likewise "]>" inside an entity's literal or a
// comment does not end the DOCTYPE.
INSTANTIATE_TEST_SUITE_P(XMLReader, LineJoining, testing::Values(
    TreeCase{"TextOverLinesRunsOn", "<a>\n  12\n34</a>", Map{{"a", "1234"}}},
    TreeCase{"CarriageReturnsTrimmed", "<a\r\n b=\"1\">\r\n  2\r\n3</a>\r\n", Map{{"a", Map{{"b", "1"}, {"text", "23"}}}}},
    TreeCase{"AttributesOnSeparateLines", "<a\n    b=\"1\"\n    c=\"2\">x</a>",
        Map{{"a", Map{{"b", "1"}, {"c", "2"}, {"text", "x"}}}}},
    TreeCase{"AttributeValueOverLines", "<a b=\"one\n      two\"/>", Map{{"a", Map{{"b", "one two"}}}}},
    TreeCase{"QuotedGreaterThanInATag", "<a b='x>y'\n c=\"2\">1\n2</a>", Map{{"a", Map{{"b", "x>y"}, {"c", "2"}, {"text", "12"}}}}},
    TreeCase{"DeclarationOverLines", "<?xml version=\"1.0\"\n      encoding=\"UTF-8\"?>\n<a>1</a>", Map{{"a", "1"}}},
    TreeCase{"CommentOverLines", "<a>1<!-- one -\n- two -->2</a>", Map{{"a", "12"}}},
    TreeCase{"QuoteInACommentOpensNothing", "<a><!-- it's -->1\n2</a>", Map{{"a", "12"}}},
    TreeCase{"QuoteInACDATASectionOpensNothing", "<a><![CDATA[ \" ]]>1\n2</a>", Map{{"a", "12"}}},
    TreeCase{"DoctypeOverLines", "<!DOCTYPE a [\n  <!ENTITY e\n    \"v\">\n]>\n<a>&e;\n1</a>", Map{{"a", "v1"}}},
    TreeCase{"QuoteInACommentOfTheInternalSubset", "<!DOCTYPE a [<!-- it's -->]>\n<a>1\n2</a>", Map{{"a", "12"}}},
    TreeCase{"InternalSubsetDelimitersInLiteralsAndComments",
        "<!DOCTYPE a [<!ENTITY e \"]>\"><!-- > ] ' -->\n]>\n<a>1\n2</a>", Map{{"a", "12"}}}),
    caseName);

// Lines far longer than any buffer on the way to the parser, in characters of
// one, two, three and four UTF-8 bytes.
TEST(XMLReaderText, PassesLongLinesWhole)
{
    // The four characters take 1 + 2 + 3 + 4 = 10 bytes in UTF-8, so 20,000 repeats make 200,000
    // bytes, and a buffer's end can fall inside a character.
    const QString text = QStringLiteral("x\u00E9\u20AC\U0001F600").repeated(20'000);
    // arg() replaces each %1, so the text stands once in the attribute and on two lines of
    // content. Those two join with nothing between them, hence text + text below.
    const QString document = QStringLiteral("<a b=\"%1\">\n%1\n%1\n</a>").arg(text);
    EXPECT_EQ(XMLReader::dictionaryForXMLString(document, nullptr), (Map{{"a", Map{{"b", text}, {"text", text + text}}}}));
}

TEST(XMLReaderBytes, KeepLineBreaksInsideText)
{
    // Only the ends are trimmed: the outer breaks and the indent go, the inner break stays. The
    // string entry point would join the two lines into "1234".
    EXPECT_EQ(fromBytes("<a>\n  12\n34\n</a>"), (Map{{"a", "12\n34"}}));
}

TEST(XMLReaderBytes, AcceptAUTF8ByteOrderMark)
{
    // The three bytes before the root must neither fail the parse nor turn up in the tree.
    EXPECT_EQ(fromBytes("\xEF\xBB\xBF<a>1</a>"), (Map{{"a", "1"}}));
}

} // namespace
