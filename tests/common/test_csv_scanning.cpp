#include "Common/CSVScanning.h"

#include <gtest/gtest.h>

using namespace KPExtras;

namespace {

using Rows = QList<QStringList>;

struct Case {
    const char* text;
    Rows rows;
};

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(CSVScanning, CommaSeparatedRows)
{
    const Case cases[] = {
        {"", {}},
        {"a,b,c", {{"a", "b", "c"}}},
        {"a,  b", {{"a", "b"}}},
        {"a,\t b", {{"a", "b"}}},
        {"  a ,b ", {{"  a ", "b "}}}, // white space goes only after a comma
        {"\"x,\ny\",z", {{"x,\ny", "z"}}},
        {"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
        {"a,b,", {{"a", "b"}}},         // the trailing empty field is dropped
        {"a,,c", {{"a", "", "c"}}},
        {",a", {{"", "a"}}},
        {"a\n\n\nb", {{"a"}, {"b"}}},   // blank lines give no rows
        {"a\r\n\r\nb\r\n", {{"a"}, {"b"}}},
        {"a\"b,c\"d,e", {{"ab,cd", "e"}}}, // quoting starts and stops mid-field
        {"\"\",x", {{"", "x"}}},
        {"\"\"\"\"", {{"\""}}},
        {"a,\"open\nend", {{"a", "open\nend"}}}, // a text ending inside quotes ends its row
        {"\"a\"\"", {{"a\""}}},
        {",", {{""}}},
        {"\n,\n", {{""}}},
        {"a\u2028b\u2029c\x0B" "d\x0C" "e\u0085f", {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvRows(text(c.text)), c.rows) << c.text;
}

TEST(CSVScanning, RealWorldCommaSeparatedFiles)
{
    const Case cases[] = {
        // A spreadsheet's export: CRLF, quoted line breaks, doubled quotes.
        {"Name,Note,L\r\n"
         "\"Patch 1\",\"two\r\nlines\",52.5\r\n"
         "\"Patch \"\"2\"\"\",,48.25\r\n",
         {{"Name", "Note", "L"}, {"Patch 1", "two\r\nlines", "52.5"}, {"Patch \"2\"", "", "48.25"}}},
        // The scanner keeps a byte-order mark in the first field; file readers strip it.
        {"\xEF\xBB\xBFName,L\nA,1", {{"\uFEFFName", "L"}, {"A", "1"}}},
        // A file without a final line break.
        {"x,y\n1,2", {{"x", "y"}, {"1", "2"}}},
        // Unicode fields pass through whole.
        {"\xC3\xA9t\xC3\xA9,\xF0\x9F\x98\x80", {{"\u00E9t\u00E9", "\U0001F600"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvRows(text(c.text)), c.rows) << c.text;
}

TEST(CSVScanning, TabSeparatedRows)
{
    const Case cases[] = {
        {"", {}},
        {"a\tb", {{"a", "b"}}},
        {"a\t\tb", {{"a", "b"}}},         // a run of tabs is one separator
        {" a \t  b  ", {{"a", "b"}}},     // fields are trimmed
        {"a\t", {{"a", ""}}},
        {"\ta", {{"", "a"}}},
        {"a\n\n\nb", {{"a"}, {"b"}}},
        {"   \nb", {{""}, {"b"}}},         // a line of spaces is one empty field
        {"\na", {{""}, {"a"}}},
        {"a\r\nb\r\n", {{"a"}, {"b"}}},
        {"\"a\tb\"", {{"\"a", "b\""}}},     // no quoting
        {"a,b\tc", {{"a,b", "c"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tsvRows(text(c.text)), c.rows) << c.text;
}

} // namespace
