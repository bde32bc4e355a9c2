/*
 * Checks that a document fed to the stream in pieces gives the same reading as one parsed whole,
 * that the size limit binds only the older form, and that reading from a path can be cancelled. A
 * helper appends the pieces in order and then asks the stream for its reading. Outcomes are
 * compared as text summaries, or by looking into the variant for a document or a refusal.
 */
#include "documents/CxfDocumentStream.h"
#include "documents/DocumentOpener.h"
#include "tests/documents/ReadingSummary.h"
#include "tests/support/Fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A false from append ends the feeding early, yet finish is still called, because the reading,
// refusals included, comes from there. The last piece is cut to what is left: 10 bytes in pieces
// of 7 go in as 7 and 3. The piece size must be positive or the loop never advances.
CxfReading readInPieces(const QByteArray& bytes, qsizetype piece, qsizetype largestOlderForm = CxfDocumentStream::kLargestOlderForm)
{
    CxfDocumentStream stream(largestOlderForm);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        if (!stream.append(bytes.constData() + at, std::size_t(std::min(piece, bytes.size() - at))))
            break;
    return stream.finish();
}

// Wherever the pieces break (inside the root, between it and the child that
// tells the form, inside a number), the document reads the same.
TEST(CxfDocumentStream, PiecesReadAsTheWhole)
{
    const QByteArray documents[] = {
        fixtureBytes("batch-a.cxf"),
        fixtureBytes("batch-a.cxf").replace("http://colorexchangeformat.com/v2", "http://colorexchangeformat.com/CxF3-core"),
        fixtureBytes("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf"),
        "<CXF><SampleSet><Sample><Name>G</Name><SampleAttribute><Spectrum><Value Name=\"500\">0.5</Value>"
        "</Spectrum></SampleAttribute></Sample></SampleSet></CXF>",
        fixtureBytes("reference.cxf").chopped(30),
        "<other/>",
        // Faults found in a piece before the last: told once, where they are.
        "<CXF>\n<SampleSet>\n</CxF>\n",
        "<CxF:CxF>\n<CxF:Palette>\n</CxF>\n",
        "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\">\n<Resources>\n</CxF>\n",
        "<other>\n<a>\n</other>\n",
    };
    for (const QByteArray& bytes : documents) {
        const std::string whole = readingSummary(readCXFDocument(bytes));
        if (bytes.endsWith("</CxF>\n") || bytes.endsWith("</other>\n")) {
            EXPECT_EQ(whole, "Invalid XML data: line 3, column 3: mismatched tag|");
        }
        for (const qsizetype piece : {1, 7, 4096})
            EXPECT_EQ(readingSummary(readInPieces(bytes, piece)), whole) << "pieces of " << piece;
    }
}

// Only the older form is held whole, and only up to its limit.
TEST(CxfDocumentStream, OnlyTheOlderFormIsLimitedInSize)
{
    // Just over 2 MiB, so the older document exceeds a limit of 1 MiB but fits in 3 MiB; being an
    // XML comment, it adds no data.
    const QByteArray padding = "<!--" + QByteArray(2 << 20, ' ') + "-->";
    const QByteArray older = fixtureBytes("reference.cxf").replace("<CxF:Palette>", padding + "<CxF:Palette>");
    const QByteArray cxf3 = fixtureBytes("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf")
                                .replace("<cc:Resources>", padding + "<cc:Resources>");
    const qsizetype oneMiB = 1 << 20;

    const CxfReading refused = readInPieces(older, 65536, oneMiB);
    ASSERT_TRUE(std::holds_alternative<CxfRefusal>(refused));
    EXPECT_EQ(std::get<CxfRefusal>(refused).logLine,
              "documents of the older CxF form are read whole and may be at most 1 MiB");
    EXPECT_TRUE(std::get<CxfRefusal>(refused).beep);
    EXPECT_TRUE(std::holds_alternative<CxfDocument>(readInPieces(older, 65536, 3 * oneMiB)));
    EXPECT_EQ(readingSummary(readInPieces(cxf3, 65536, oneMiB)), readingSummary(readCXFDocument(cxf3)));
    EXPECT_EQ(CxfDocumentStream::kLargestOlderForm, 256 * oneMiB);
}

TEST(DocumentOpener, StopsBetweenPiecesWhenCancelled)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("big.cxf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtureBytes("reference.cxf").replace("<CxF:Palette>", "<!--" + QByteArray(1 << 20, ' ') + "--><CxF:Palette>"));
    file.close();

    int asked = 0;
    // True on the third call only: if the reader went on asking after that, the count would pass 3
    // and the check below would fail.
    const CxfReading cancelled = readCXFDocumentAtPath(path, [&asked] { return ++asked == 3; });
    ASSERT_TRUE(std::holds_alternative<CxfRefusal>(cancelled));
    EXPECT_EQ(std::get<CxfRefusal>(cancelled).reason, CxfRefusal::Reason::Cancelled);
    EXPECT_FALSE(std::get<CxfRefusal>(cancelled).beep);
    EXPECT_EQ(asked, 3);
    // The same file reads in full when the answer stays false, so the refusal above came from the
    // cancelling alone.
    EXPECT_TRUE(std::holds_alternative<CxfDocument>(readCXFDocumentAtPath(path, [] { return false; })));
}

} // namespace
