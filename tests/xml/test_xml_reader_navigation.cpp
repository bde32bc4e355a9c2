// Dotted-path lookup through dictionaries and lists.
#include "tests/xml/TreePrinting.h"
#include "xml/XMLReader.h"

#include <gtest/gtest.h>

namespace {

using Map = QVariantMap;
using List = QVariantList;

// Checks how XMLReaderNavigation::retrieveForPath walks a dotted path through nested maps and
// lists. One small document is read once by tree(), and each PathCase pairs a path into it with
// the value that must come back, where an invalid QVariant stands for nothing found. Two further
// tests build their maps by hand, for an empty list and for empty keys, which that tree does not
// hold.
struct PathCase {
    const char* name;
    const char* path;
    QVariant expected; // invalid: none
};

const QVariant kNone;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PathCase; a failure then shows the path instead of raw bytes.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.path; }

// <a b="1"><c>2</c><c>3</c><d e="4"/><d e="5"/></a>
const QVariantMap& tree()
{
    // Read on first use and shared by the cases. The document must stay well-formed, as the
    // optional is dereferenced unchecked.
    static const QVariantMap kTree = *XMLReader::dictionaryForXMLString(
        R"(<a b="1"><c>2</c><c>3</c><d e="4"/><d e="5"/></a>)", nullptr);
    return kTree;
}

class RetrieveForPath : public testing::TestWithParam<PathCase> {};

TEST_P(RetrieveForPath, OnTheReadTree)
{
    EXPECT_EQ(XMLReaderNavigation::retrieveForPath(tree(), GetParam().path), GetParam().expected);
}

// Below a list, a step is read as a leading number, and as 0 when it has none: "1st" gives 1, and
// "a.d.e" gives the whole first dictionary. 4294967297 and -4294967295 would both become 1 if cut
// to 32 bits and wrongly find "3".
INSTANTIATE_TEST_SUITE_P(XMLReaderNavigation, RetrieveForPath, testing::Values(
    PathCase{"IndexIntoAList", "a.c.1", "3"},
    PathCase{"LastOfAList", "a.c.last", "3"},
    PathCase{"IndexPastTheEnd", "a.c.2", kNone},
    PathCase{"NegativeIndex", "a.c.-1", kNone},
    PathCase{"KeyWithoutANumberIsIndexZero", "a.c.x", "2"},
    PathCase{"NothingBelowAString", "a.b.z", kNone},
    PathCase{"AttributeOfTheRoot", "a.b", "1"},
    PathCase{"LeadingWhiteSpaceAndSign", "a.c. \t+1", "3"},
    PathCase{"DigitsThenOtherCharacters", "a.c.1st", "3"},
    PathCase{"BeyondIntIsNotWrapped", "a.c.4294967297", kNone},
    PathCase{"BelowIntIsNotWrapped", "a.c.-4294967295", kNone},
    PathCase{"NothingBelowTheLastString", "a.c.last.z", kNone},
    PathCase{"LastIsAnOrdinaryKeyInADictionary", "a.last", kNone},
    PathCase{"IntoTheLastDictionary", "a.d.last.e", "5"},
    PathCase{"IntoTheFirstDictionary", "a.d.0.e", "4"},
    PathCase{"NameOfAListElementReadsAsIndexZero", "a.d.e", Map{{"e", "4"}}},
    PathCase{"AbsentFirstKey", "z.c", kNone},
    PathCase{"EmptyLastKey", "a.", kNone},
    PathCase{"EmptyPath", "", kNone},
    PathCase{"WholeElement", "a", Map{{"b", "1"}, {"c", List{"2", "3"}}, {"d", List{Map{{"e", "4"}}, Map{{"e", "5"}}}}}}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(XMLReaderNavigationLists, EmptyListHasNoLastOrFirst)
{
    // With no elements, index 0 is already past the end and "last" has nothing to name.
    const QVariantMap receiver{{"a", List{}}};
    EXPECT_EQ(XMLReaderNavigation::retrieveForPath(receiver, "a.last"), kNone);
    EXPECT_EQ(XMLReaderNavigation::retrieveForPath(receiver, "a.0"), kNone);
}

TEST(XMLReaderNavigationKeys, EmptyKeysAreKeys)
{
    // The path "." splits into two empty keys: the first reaches the inner map, the second its
    // value.
    const QVariantMap receiver{{"", Map{{"", "found"}}}};
    EXPECT_EQ(XMLReaderNavigation::retrieveForPath(receiver, "."), QVariant("found"));
}

} // namespace
