// Names as the system has them: every byte string comes back as it went, and
// only what is not UTF-8 is escaped.
#include "platform/NativePaths.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* what;
    QByteArray bytes;
    const char* shown; // with each stray byte as \xNN
    bool undecodable;
};

TEST(NativePaths, EveryNameComesBackByteForByte)
{
    const NameCase cases[] = {
        {"ASCII", "plain/name.cxf", "plain/name.cxf", false},
        {"UTF-8 of 2, 3 and 4 bytes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa8", false},
        {"ISO-8859-1", "caf\xe9.cxf", "caf\\xe9.cxf", true},
        {"a byte UTF-8 never has", "out\xff.pdf", "out\\xff.pdf", true},
        {"a stray continuation byte", "a\x80z", "a\\x80z", true},
        {"an overlong NUL", "\xc0\x80", "\\xc0\\x80", true},
        {"an overlong slash", "\xe0\x80\xaf", "\\xe0\\x80\\xaf", true},
        // An encoded surrogate must not read as the escape it would stand for.
        {"an encoded surrogate", "\xed\xb2\x80", "\\xed\\xb2\\x80", true},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", true},
        {"cut short at the end", "name\xe2\x82", "name\\xe2\\x82", true},
        {"cut short before ASCII", "\xf0\x9f" "a", "\\xf0\\x9fa", true},
        {"stray bytes beside valid ones", "\xe9\xc3\xa9\xe9", "\\xe9\xc3\xa9\\xe9", true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = pathFromNative(c.bytes);
        EXPECT_EQ(nativePath(path), c.bytes);
        EXPECT_EQ(hasUndecodableBytes(path), c.undecodable);
        EXPECT_EQ(displayedPath(path), QString::fromUtf8(c.shown));
        // Where each stray byte stood, one U+FFFD.
        EXPECT_EQ(pathWithReplacements(path).count(QChar::ReplacementCharacter), QByteArray(c.shown).count("\\x"));
        if (!c.undecodable) {
            EXPECT_EQ(path, QString::fromUtf8(c.bytes));
        }
    }
}

TEST(NativePaths, AnAbsolutePathKeepsItsBytes)
{
    const QString name = pathFromNative("caf\xe9.cxf");
    EXPECT_EQ(nativePath(absolutePath("/a/./b/../" + name)), QByteArray("/a/caf\xe9.cxf"));
    const QString relative = absolutePath(name);
    EXPECT_TRUE(relative.startsWith('/'));
    EXPECT_TRUE(nativePath(relative).endsWith("/caf\xe9.cxf"));
}

TEST(NativePaths, ArgumentsKeepTheirBytes)
{
    const char* const argv[] = {"labmatch", "list", "caf\xe9.cxf"};
    const QStringList arguments = argumentsFromNative(3, argv);
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments[1], QStringLiteral("list"));
    EXPECT_EQ(nativePath(arguments[2]), QByteArray("caf\xe9.cxf"));
}

} // namespace
