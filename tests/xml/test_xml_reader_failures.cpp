// What the reader does with documents it cannot or must not read: the error
// place, and input that must neither crash nor hang it.
#include "tests/xml/TreePrinting.h"
#include "xml/XMLReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Map = QVariantMap;
using testing::HasSubstr;

const XMLReaderError kUntouched{QStringLiteral("untouched"), -1, -1};

void expectSameError(const XMLReaderError& actual, const XMLReaderError& expected)
{
    EXPECT_EQ(actual.message, expected.message);
    EXPECT_EQ(actual.line, expected.line);
    EXPECT_EQ(actual.column, expected.column);
}

QByteArray nested(qsizetype depth, const QByteArray& bottom)
{
    return QByteArray("<a>").repeated(depth) + bottom + QByteArray("</a>").repeated(depth);
}

bool treeContains(const QVariant& value, const QString& needle)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().contains(needle);
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return std::any_of(list.begin(), list.end(), [&](const QVariant& item) { return treeContains(item, needle); });
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto entry = map.begin(); entry != map.end(); ++entry)
            if (entry.key().contains(needle) || treeContains(entry.value(), needle))
                return true;
        return false;
    }
    default:
        return false;
    }
}

TEST(XMLReaderErrorPlace, ReceivesTheParsersMessageLineAndColumn)
{
    XMLReaderError error = kUntouched;
    EXPECT_EQ(XMLReader::dictionaryForXMLData("<a>\n  <b>\n</a>", &error), std::nullopt);
    expectSameError(error, {QStringLiteral("mismatched tag"), 3, 2});
}

TEST(XMLReaderErrorPlace, PlacesAreInTheJoinedText)
{
    XMLReaderError error = kUntouched;
    EXPECT_EQ(XMLReader::dictionaryForXMLString("<a>\n  <b>\n</a>", &error), std::nullopt);
    expectSameError(error, {QStringLiteral("mismatched tag"), 1, 8});
}

TEST(XMLReaderErrorPlace, EmptyTextIsNoDocument)
{
    XMLReaderError error = kUntouched;
    EXPECT_EQ(XMLReader::dictionaryForXMLString(QString(), &error), std::nullopt);
    expectSameError(error, {QStringLiteral("no element found"), 1, 0});
}

TEST(XMLReaderErrorPlace, UntouchedOnSuccess)
{
    XMLReaderError error = kUntouched;
    EXPECT_EQ(XMLReader::dictionaryForXMLString("<a>1</a>", &error), (Map{{"a", "1"}}));
    EXPECT_EQ(XMLReader::dictionaryForXMLData("<a>1</a>", &error), (Map{{"a", "1"}}));
    expectSameError(error, kUntouched);
}

TEST(XMLReaderErrorPlace, MayBeAbsent)
{
    EXPECT_EQ(XMLReader::dictionaryForXMLData("<a>", nullptr), std::nullopt);
    EXPECT_EQ(XMLReader::dictionaryForXMLData(nested(100'000, "x"), nullptr), std::nullopt);
}

TEST(XMLReaderInstance, StartsAfreshOnEveryDocument)
{
    XMLReader reader(nullptr);
    EXPECT_EQ(reader.objectWithData("<a><b>left over"), std::nullopt);
    EXPECT_EQ(reader.objectWithData("<c>1</c>"), (Map{{"c", "1"}}));
    EXPECT_EQ(reader.objectWithData("<d>2</d>"), (Map{{"d", "2"}}));
}

struct HostileCase {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, FailsCleanly)
{
    XMLReaderError error = kUntouched;
    EXPECT_EQ(XMLReader::dictionaryForXMLData(GetParam().bytes, &error), std::nullopt);
    EXPECT_NE(error.message, kUntouched.message);
    EXPECT_FALSE(error.message.isEmpty());
}

QByteArray billionLaughs()
{
    QByteArray document = "<!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
    for (int level = 1; level < 10; ++level)
        document += QStringLiteral("<!ENTITY lol%1 \"%2\">")
                        .arg(level)
                        .arg(QStringLiteral("&lol%1;").arg(level - 1).repeated(10))
                        .toUtf8();
    return document + "]><lolz>&lol9;</lolz>";
}

// One large entity referenced over and over: 640 MB of text from 114 kB.
QByteArray quadraticBlowup()
{
    return "<!DOCTYPE a [<!ENTITY big \"" + QByteArray(64 << 10, 'x') + "\">]><a>"
        + QByteArray("&big;").repeated(10'000) + "</a>";
}

template <size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

INSTANTIATE_TEST_SUITE_P(XMLReader, HostileInput, testing::Values(
    HostileCase{"Empty", ""},
    HostileCase{"OnlyWhiteSpace", " \n\t "},
    HostileCase{"BinaryBytes", bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe")},
    HostileCase{"NulInsideText", bytes("<a>x\0y</a>")},
    HostileCase{"TruncatedUTF8Sequence", "<a>\xC3</a>"},
    HostileCase{"OverlongUTF8", "<a>\xC0\xAF</a>"},
    HostileCase{"LoneContinuationByte", "<a>\x80</a>"},
    HostileCase{"EncodedSurrogate", "<a>\xED\xA0\x80</a>"},
    HostileCase{"ByteNeverInUTF8", "<a>\xFF</a>"},
    HostileCase{"Latin1BytesDespiteTheirDeclaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>gr\xFCn</a>"},
    HostileCase{"UnclosedElement", "<a><b>1</b>"},
    HostileCase{"UndefinedEntity", "<a>&nothing;</a>"},
    HostileCase{"BillionLaughs", billionLaughs()},
    HostileCase{"QuadraticBlowup", quadraticBlowup()}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// However an external entity is referenced, the file it names is never read.
TEST(XMLReaderExternalEntities, AreNeverLoaded)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString marker = QStringLiteral("read-from-disk-4f1c");
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return QUrl::fromLocalFile(file.fileName()).toEncoded();
    };
    const QByteArray text = write("text.txt", marker.toUtf8());
    const QByteArray dtd = write("subset.dtd", "<!ENTITY m \"" + marker.toUtf8() + "\">");
    const QByteArray parameterDtd = write("parameter.dtd", "<!ENTITY m \"" + marker.toUtf8() + "\">");

    const QByteArray documents[] = {
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"" + text + "\">]><a>&x;</a>",
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"" + text + "\">]><a b=\"1\">&x;</a>",
        "<!DOCTYPE a SYSTEM \"" + dtd + "\"><a>&m;</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + parameterDtd + "\"> %p;]><a>&m;</a>",
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><a>&x;</a>",
    };
    for (const QByteArray& document : documents) {
        const std::optional<QVariantMap> tree = XMLReader::dictionaryForXMLData(document, nullptr);
        if (tree) {
            EXPECT_FALSE(treeContains(*tree, marker)) << document.constData();
        }
    }
}

TEST(XMLReaderNesting, RefusesDocumentsNestedTooDeeply)
{
    const QByteArray documents[] = {
        nested(XMLReader::kMaximumNesting + 1, "x"),
        nested(XMLReader::kMaximumNesting, "<a/>"), // stopped in the start of an empty element
        nested(100'000, "x"),
    };
    for (const QByteArray& document : documents) {
        XMLReaderError error = kUntouched;
        EXPECT_EQ(XMLReader::dictionaryForXMLData(document, &error), std::nullopt);
        EXPECT_THAT(error.message.toStdString(), HasSubstr("nested deeper than 1000 elements"));
        EXPECT_EQ(error.line, 1);
        EXPECT_EQ(error.column, 3 * XMLReader::kMaximumNesting); // the start tag one level too deep
    }
}

TEST(XMLReaderNesting, ReadsDocumentsAtTheLimit)
{
    const std::optional<QVariantMap> tree =
        XMLReader::dictionaryForXMLString(QString::fromLatin1(nested(XMLReader::kMaximumNesting, "bottom")), nullptr);
    ASSERT_TRUE(tree);
    QStringList path;
    for (qsizetype level = 0; level < XMLReader::kMaximumNesting; ++level)
        path << QStringLiteral("a");
    EXPECT_EQ(XMLReaderNavigation::retrieveForPath(*tree, path.join(u'.')), QVariant("bottom"));
}

// About 50 MB of indented patches under one element, each holding a spectrum as
// text: one list of 370 000 values, which must be built by appending in place.
TEST(XMLReaderLargeDocument, IsReadWhole)
{
    constexpr int kPatches = 370'000;
    const QString spectrum = QStringLiteral("0.123456 ").repeated(12).trimmed();
    QString document = QStringLiteral("<project>\n");
    document.reserve(150 * kPatches);
    for (int i = 0; i < kPatches; ++i)
        document += QStringLiteral("    <patch index=\"") + QString::number(i) + QStringLiteral("\">") + spectrum
            + QStringLiteral("</patch>\n");
    document += QStringLiteral("</project>\n");
    ASSERT_GT(document.toUtf8().size(), 50'000'000);

    const std::optional<QVariantMap> tree = XMLReader::dictionaryForXMLString(document, nullptr);
    ASSERT_TRUE(tree);
    const QVariant patches = XMLReaderNavigation::retrieveForPath(*tree, "project.patch");
    ASSERT_EQ(patches.typeId(), QMetaType::QVariantList);
    EXPECT_EQ(patches.toList().size(), kPatches);
    EXPECT_EQ(XMLReaderNavigation::retrieveForPath(*tree, "project.patch.last"),
        QVariant(Map{{"index", QString::number(kPatches - 1)}, {"text", spectrum}}));
}

} // namespace

namespace {

std::optional<QVariantMap> readInPieces(XMLReader& reader, const QByteArray& bytes, qsizetype piece)
{
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        if (!reader.appendData(bytes.constData() + at, std::min(piece, bytes.size() - at)))
            break;
    return reader.finishData();
}

// A document's own bytes, in any pieces, give the tree and the fault that the
// whole gives; in the encoding the document declares. The reader reads the next
// document afresh.
TEST(XMLReaderPieces, ReadAsTheWhole)
{
    const QByteArray utf16 = QByteArray("\xff\xfe", 2) + QByteArray("<\0a\0>\0\xe9\0<\0/\0a\0>\0", 16);
    const struct {
        QByteArray bytes;
        std::optional<QString> text; // of <a>, none for a fault
        XMLReaderError fault;
    } cases[] = {
        {"<a>x</a>", QStringLiteral("x"), {}},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>", QStringLiteral("\u00e9"), {}},
        {utf16, QStringLiteral("\u00e9"), {}},
        {"<a>\xe9</a>", std::nullopt, {QStringLiteral("not well-formed (invalid token)"), 1, 3}},
        {"<a>\n  <b>\n</a>\n", std::nullopt, {QStringLiteral("mismatched tag"), 3, 2}},
        {nested(1001, "x"), std::nullopt, {}},
    };
    XMLReaderError error;
    XMLReader reader(&error);
    for (const auto& c : cases)
        for (const qsizetype piece : {qsizetype(1), qsizetype(5), c.bytes.size()}) {
            error = kUntouched;
            const std::optional<QVariantMap> tree = readInPieces(reader, c.bytes, piece);
            ASSERT_EQ(tree.has_value(), c.text.has_value()) << c.bytes.toStdString() << " in pieces of " << piece;
            if (tree) {
                EXPECT_EQ(tree->value("a").toString(), *c.text);
            } else if (c.fault.message.isEmpty()) {
                EXPECT_EQ(error.kind, XMLReaderError::Kind::Nesting);
            } else {
                expectSameError(error, c.fault);
            }
        }
}

} // namespace
