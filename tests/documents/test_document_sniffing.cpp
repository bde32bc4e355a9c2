// Judging a path by its first bytes, as a drag hovers: only a regular file that
// starts as XML may be a document, whatever its name says.
#include "documents/DocumentOpener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct SniffCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* name;
    QByteArray contents;
    const char* refusal; // none: taken
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its name
// instead of a dump of the struct's bytes.
void PrintTo(const SniffCase& c, std::ostream* os) { *os << c.name; }

class Sniffing : public testing::TestWithParam<SniffCase> {};

TEST_P(Sniffing, JudgesTheFirstBytesNotTheName)
{
    const SniffCase& c = GetParam();
    QTemporaryDir folder;
    // A misleading extension, so that only the contents can decide.
    const QString path = QDir(folder.path()).filePath("colours.cxf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.contents);
    // Closing flushes the buffered bytes; without it the sniffing, which is given only the path,
    // could find the file still empty.
    file.close();
    const std::optional<CxfRefusal> refusal = refusalBySniffing(path);
    if (!c.refusal) {
        // The streamed message is evaluated only when the expectation fails, that is when a
        // refusal exists, so an empty optional is not dereferenced.
        EXPECT_FALSE(refusal) << refusal->logLine.toStdString();
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->reason, CxfRefusal::Reason::Unreadable);
    EXPECT_EQ(refusal->logLine.toStdString(), c.refusal);
}

const QByteArray kXML = "<?xml version=\"1.0\"?><cc:CxF/>";

// Contents with NUL bytes are given a length, since a QByteArray made from a bare literal ends at
// the first NUL. In BinaryBeyondTheHead the 30 bytes of XML and 4096 spaces put the first NUL at
// offset 4126, past the 4096 bytes looked at; NulInTheHead has one at offset 3 and is refused
// although it opens with a tag.
INSTANTIATE_TEST_SUITE_P(
    Contents, Sniffing,
    testing::Values(
        SniffCase{"Plain", kXML, nullptr},
        SniffCase{"WhiteSpaceFirst", " \r\n\t" + kXML, nullptr},
        SniffCase{"Utf8Mark", "\xEF\xBB\xBF\n" + kXML, nullptr},
        SniffCase{"Utf16LittleEndianMark", QByteArray("\xFF\xFE\n\0<\0?\0", 8), nullptr},
        SniffCase{"Utf16BigEndianMark", QByteArray("\xFE\xFF\0 \0<", 6), nullptr},
        SniffCase{"Utf16WithoutMark", QByteArray("<\0?\0x\0", 6), nullptr},
        // What follows the first 4 KiB is not looked at.
        SniffCase{"BinaryBeyondTheHead", kXML + QByteArray(4096, ' ') + QByteArray(64, '\0'), nullptr},
        SniffCase{"Cgats", "CGATS.17\nORIGINATOR \"x\"\n", nullptr},
        SniffCase{"ArgyllText", "CTI3   \n\nDESCRIPTOR \"x\"\n", nullptr},
        SniffCase{"AlmostCgats", "CGATS\n", "is not an XML document"},
        SniffCase{"Empty", "", "is empty"},
        SniffCase{"OnlyWhiteSpace", "  \n", "is not an XML document"},
        SniffCase{"Text", "L* a* b*\n50 0 0\n", "is not an XML document"},
        SniffCase{"Zeros", QByteArray(8192, '\0'), "is not an XML document"},
        SniffCase{"Png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is not an XML document"},
        SniffCase{"NulInTheHead", "<a>" + QByteArray(1, '\0') + "</a>", "is not an XML document"},
        SniffCase{"Utf16MarkThenText", QByteArray("\xFF\xFEL\0*\0", 6), "is not an XML document"}),
    [](const testing::TestParamInfo<SniffCase>& info) { return std::string(info.param.name); });

// Opening a FIFO to read normally blocks until a writer opens it, and none does here, so a sniffer
// that opened the path before asking its type would hang rather than fail.
TEST(Sniffing, WhatIsNotARegularFileIsNotRead)
{
    QTemporaryDir folder;
    const QString fifo = QDir(folder.path()).filePath("pipe.cxf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        const char* refusal;
    } cases[] = {
        {folder.path(), "is a folder, not a CxF document"},
        {fifo, "is a FIFO, not a CxF document"},
        {QDir(folder.path()).filePath("gone.cxf"), "no such file"},
    };
    for (const auto& c : cases) {
        const std::optional<CxfRefusal> refusal = refusalBySniffing(c.path);
        ASSERT_TRUE(refusal) << c.path.toStdString();
        EXPECT_EQ(refusal->logLine.toStdString(), c.refusal);
    }
}

} // namespace
