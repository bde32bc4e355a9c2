#include "Common/gui/PasteboardExtras.h"

#include "../LogCapture.h"
#include "TemporaryXdgEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct CapturedErrors {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&text, &size);

    ~CapturedErrors()
    {
        std::fclose(stream);
        std::free(text);
    }
    QStringList lines()
    {
        std::fflush(stream);
        return QString::fromUtf8(text, static_cast<qsizetype>(size)).split(u'\n');
    }
};

const QStringList kClearFlags = {
    QStringLiteral("\tData available (not promised)"),
    QStringLiteral("\tNot system translated"),
    QStringLiteral("\tFlavor present in normal flavor check"),
    QStringLiteral("\tData can be saved"),
    QStringLiteral("\tNot sender translated"),
    QStringLiteral("\tNot sender only"),
};

const QString kSixty(60, u'-');

QStringList flavorLines(int index, const char* type, const char* format, const char* osType, const QStringList& flags,
                        int size)
{
    QStringList lines = {kSixty, QStringLiteral("index: %1").arg(index), QStringLiteral("flavorType: \"%1\"").arg(type),
                         QStringLiteral("nsPboardFlavorType: \"%1\"").arg(format),
                         QStringLiteral("osTypeFlavorType: \"%1\"").arg(osType)};
    lines << flags << QStringLiteral("\tdata size: %1").arg(size);
    return lines;
}

} // namespace

TEST(PasteboardLog, TheNameTypesAndItemsBetweenRules)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.cxf"))});
    LogCapture log;
    KPExtras::logPasteboard(Pasteboard(&data));
    const QString rule(80, u'-');
    const QStringList expected = {
        rule,
        QStringLiteral("Pasteboard: drag"),
        QStringLiteral("---------- Types ----------"),
        QStringLiteral("Type: public.file-url"),
        QStringLiteral("Type: public.url"),
        QStringLiteral("Type: Apple URL pasteboard type"),
        QStringLiteral("---------- Items ----------"),
        QStringLiteral("Item: <item 1: file:///tmp/a.cxf>"),
        QStringLiteral("\tUTI: public.file-url"),
        QStringLiteral("\tUTI: public.url"),
        QStringLiteral("\tUTI: Apple URL pasteboard type"),
        rule,
    };
    EXPECT_EQ(log.lines, expected);

    log.lines.clear();
    KPExtras::logPasteboard(Pasteboard::general());
    ASSERT_GE(log.lines.size(), 2);
    EXPECT_EQ(log.lines[1], QStringLiteral("Pasteboard: clipboard"));
}

TEST(PasteboardFlavorDump, TwoFormatsGiveThreeRoundsAndTwoFiles)
{
    const TemporaryXdgEnvironment environment;
    QMimeData data;
    data.setData(QStringLiteral("text/plain"), "hello");
    data.setData(QStringLiteral("application/x-labmatch-test"), QByteArray("\x00\x01\x02", 3));
    CapturedErrors errors;
    EXPECT_EQ(KPExtras::extractPasteboardFlavorDataToDesktopFolder(Pasteboard(&data), errors.stream), 0);
    const QStringList lines = errors.lines();

    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^PasteboardRef: 0x[0-9a-f]+  ItemCount: 1$")).match(lines[0]).hasMatch())
        << lines[0].toStdString();
    QStringList expected = {kSixty, QStringLiteral("Index: 1  item ID: 1")};
    expected << flavorLines(0, "public.plain-text", "text/plain", "TEXT", kClearFlags, 5);
    expected << flavorLines(1, "application/x-labmatch-test", "application/x-labmatch-test", "", kClearFlags, 3);
    expected << kSixty << QStringLiteral("index: 2")
             << QStringLiteral("flavorType: \"com.apple.pasteboardpeeker.requestonly\"")
             << QStringLiteral("nsPboardFlavorType: \"com.apple.pasteboardpeeker.requestonly\"")
             << QStringLiteral("osTypeFlavorType: \"\"") << QStringLiteral("CantGetItemFlavorFlags") << QString();
    EXPECT_EQ(lines.mid(1), expected);

    const QDir dumps(environment.home().filePath(QStringLiteral("Desktop/Pasteboard Flavor Data")));
    const QStringList folders = dumps.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_FALSE(folders[0].contains(u'/') || folders[0].contains(u':'));
    const QDir folder(dumps.filePath(folders[0]));
    EXPECT_EQ(folder.entryList(QDir::Files), (QStringList{QStringLiteral("000"), QStringLiteral("001")}));
    QFile first(folder.filePath(QStringLiteral("000"))), second(folder.filePath(QStringLiteral("001")));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "hello");
    EXPECT_EQ(second.readAll(), QByteArray("\x00\x01\x02", 3));
}

TEST(PasteboardFlavorDump, FlagsAsFarAsTheDataTellsThem)
{
    const TemporaryXdgEnvironment environment;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.cxf"))});
    data.setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    CapturedErrors errors;
    EXPECT_EQ(KPExtras::extractPasteboardFlavorDataToDesktopFolder(Pasteboard(&data), errors.stream), 0);
    const QStringList lines = errors.lines();
    // Round 1 is public.url, carried by the same format as public.file-url before it.
    const qsizetype round1 = lines.indexOf(QStringLiteral("index: 1"));
    ASSERT_GE(round1, 0);
    EXPECT_EQ(lines[round1 + 1], QStringLiteral("flavorType: \"public.url\""));
    EXPECT_EQ(lines[round1 + 5], QStringLiteral("\tSystem translated"));
    EXPECT_EQ(lines[round1 + 7], QStringLiteral("\tData should not be saved"));
    EXPECT_EQ(lines[round1 + 10], QStringLiteral("\tdata size: 17"));
    const qsizetype round0 = lines.indexOf(QStringLiteral("index: 0"));
    EXPECT_EQ(lines[round0 + 5], QStringLiteral("\tNot system translated"));
}

TEST(PasteboardFlavorDump, NoDataOrNoItems)
{
    const TemporaryXdgEnvironment environment;
    {
        CapturedErrors errors;
        EXPECT_EQ(KPExtras::extractPasteboardFlavorDataToDesktopFolder(Pasteboard(nullptr), errors.stream), -50);
        EXPECT_EQ(errors.lines(), (QStringList{QStringLiteral("CantGetPasteboardItemCount"), QString()}));
    }
    {
        QMimeData empty;
        CapturedErrors errors;
        EXPECT_EQ(KPExtras::extractPasteboardFlavorDataToDesktopFolder(Pasteboard(&empty), errors.stream), 0);
        const QStringList lines = errors.lines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("ItemCount: 0")));
    }
    EXPECT_FALSE(environment.home().exists(QStringLiteral("Desktop/Pasteboard Flavor Data")));
}
