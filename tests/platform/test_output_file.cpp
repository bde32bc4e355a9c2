// The one output writer against what may stand at a target, all of it made in
// a scratch folder: a refusal leaves every node there as it was, and a write
// replaces the file a link ends at without leaving anything beside it.
#include "platform/OutputFile.h"

#include "tests/support/FileNodes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// A scratch folder holding two input documents.
struct Scratch {
    Scratch()
    {
        put(at("reference.cxf"), "the reference");
        put(at("sample.cxf"), "the sample");
    }
    QString at(const QString& name) const { return dir.filePath(name); }
    QStringList inputs() const { return {at("reference.cxf"), at("sample.cxf")}; }
    bool link(const QString& target, const QString& name) const { return QFile::link(target, at(name)); }

    QTemporaryDir dir;
};

bool bindSocket(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = native(path);
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

struct UmaskFor {
    explicit UmaskFor(mode_t mask) : before(::umask(mask)) {}
    ~UmaskFor() { ::umask(before); }
    const mode_t before;
};

// Refused with a reason that matches, and nothing in the scratch folder changed.
void expectRefused(const Scratch& scratch, const QString& target, const QString& reason)
{
    const auto before = nodesUnder(scratch.dir.path());
    const auto opened = OutputFile::open(target, scratch.inputs());
    ASSERT_TRUE(std::holds_alternative<QString>(opened));
    const QString& given = std::get<QString>(opened);
    EXPECT_TRUE(QRegularExpression(reason).match(given).hasMatch()) << given.toStdString();
    EXPECT_EQ(nodesUnder(scratch.dir.path()), before);
}

TEST(OutputFile, RefusesAnInputAndWhatIsNotAWritableRegularFile)
{
    struct Case {
        const char* name;
        std::function<bool(const Scratch&)> make; // makes "out"
        const char* reason;
    };
    const Case cases[] = {
        {"a link to an input", [](const Scratch& s) { return s.link("sample.cxf", "out"); },
         "^it is the input document .*/sample\\.cxf$"},
        {"a chain of two links to an input",
         [](const Scratch& s) { return s.link("reference.cxf", "between") && s.link("between", "out"); },
         "^it is the input document .*/reference\\.cxf$"},
        {"a hard link to an input",
         [](const Scratch& s) { return ::link(native(s.at("sample.cxf")), native(s.at("out"))) == 0; },
         "^it is the input document .*/sample\\.cxf$"},
        {"a named pipe", [](const Scratch& s) { return ::mkfifo(native(s.at("out")), 0600) == 0; },
         "^it is a named pipe$"},
        {"a link to a named pipe",
         [](const Scratch& s) { return ::mkfifo(native(s.at("pipe")), 0600) == 0 && s.link("pipe", "out"); },
         "^it links to .*/pipe, a named pipe$"},
        {"a socket", [](const Scratch& s) { return bindSocket(s.at("out")); }, "^it is a socket$"},
        {"a folder", [](const Scratch& s) { return QDir(s.dir.path()).mkdir("out"); }, "^it is a folder$"},
        {"a link to a folder",
         [](const Scratch& s) { return QDir(s.dir.path()).mkdir("d") && s.link("d", "out"); },
         "^it links to .*/d, a folder$"},
        {"a read-only file",
         [](const Scratch& s) { return put(s.at("out"), "kept") && ::chmod(native(s.at("out")), 0444) == 0; },
         "^it is read-only \\(mode 0444\\)$"},
        {"a link to a read-only file",
         [](const Scratch& s) {
             return put(s.at("kept"), "kept") && ::chmod(native(s.at("kept")), 0400) == 0 && s.link("kept", "out");
         },
         "^it is read-only \\(mode 0400\\)$"},
        {"a link to nothing", [](const Scratch& s) { return s.link("gone", "out"); },
         "^it links to .*/gone, which does not exist$"},
        {"a link to itself", [](const Scratch& s) { return s.link("out", "out"); }, "symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scratch scratch;
        ASSERT_TRUE(c.make(scratch));
        expectRefused(scratch, scratch.at("out"), c.reason);
    }
    const Scratch scratch;
    expectRefused(scratch, scratch.at("reference.cxf"), "^it is the input document .*/reference\\.cxf$");
    expectRefused(scratch, scratch.at("sample.cxf/out"), "Not a directory");
}

// A device is looked at, never opened: ours is a private node of the null
// device in the scratch folder.
TEST(OutputFile, RefusesADeviceWithoutOpeningIt)
{
    const Scratch scratch;
    if (::mknod(native(scratch.at("null")), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        ASSERT_EQ(errno, EPERM) << std::strerror(errno);
        GTEST_SKIP() << "making a device node is not permitted here";
    }
    expectRefused(scratch, scratch.at("null"), "^it is a device$");
    ASSERT_TRUE(scratch.link("null", "out"));
    expectRefused(scratch, scratch.at("out"), "^it links to .*/null, a device$");
}

// /proc/self/fd/N (and so /dev/stdout) is a link the kernel follows to a pipe,
// a socket or a deleted file, none of which realpath can name.
TEST(OutputFile, RefusesADescriptorsLinkToWhatHasNoPath)
{
    const Scratch scratch;
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC | O_NONBLOCK), 0);
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
    const int deleted = ::open(native(scratch.at("deleted")), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(deleted, 0);
    ASSERT_EQ(::write(deleted, "kept", 4), 4);
    ASSERT_EQ(::unlink(native(scratch.at("deleted"))), 0);
    const auto linkOf = [](int fd) { return QStringLiteral("/proc/self/fd/%1").arg(fd); };

    expectRefused(scratch, linkOf(pipe[1]), "^it is a named pipe$");
    expectRefused(scratch, linkOf(sockets[0]), "^it is a socket$");
    expectRefused(scratch, linkOf(deleted), "^it links to a file that has no path$");
    char byte;
    EXPECT_EQ(::read(pipe[0], &byte, 1), -1); // nothing was written into the pipe
    EXPECT_EQ(errno, EAGAIN);
    char kept[8] = {};
    EXPECT_EQ(::pread(deleted, kept, sizeof kept, 0), 4);
    EXPECT_STREQ(kept, "kept");
    for (const int fd : {pipe[0], pipe[1], sockets[0], sockets[1], deleted})
        ::close(fd);
}

// The new file is made beside the file the path ends at and only replaces it
// on commit; without one, everything stays as it was.
TEST(OutputFile, ReplacesTheFileALinkEndsAtOnlyOnCommit)
{
    const UmaskFor privateToOthers(027);
    struct Case {
        const char* name;
        std::function<bool(const Scratch&)> make; // makes what "out" ends at
        QString replaced;                         // that file, below the scratch folder
        mode_t mode;
    };
    const Case cases[] = {
        {"a new file", [](const Scratch&) { return true; }, "out", 0640},
        {"a file that was there",
         [](const Scratch& s) { return put(s.at("out"), "old") && ::chmod(native(s.at("out")), 0604) == 0; }, "out",
         0604},
        {"a link to a file in another folder",
         [](const Scratch& s) {
             return QDir(s.dir.path()).mkdir("elsewhere") && put(s.at("elsewhere/report.pdf"), "old") &&
                    ::chmod(native(s.at("elsewhere/report.pdf")), 0660) == 0 && s.link("elsewhere/report.pdf", "out");
         },
         "elsewhere/report.pdf", 0660},
        {"a chain of two links",
         [](const Scratch& s) {
             return QDir(s.dir.path()).mkdir("elsewhere") && put(s.at("elsewhere/report.pdf"), "old") &&
                    ::chmod(native(s.at("elsewhere/report.pdf")), 0606) == 0 && s.link("elsewhere/report.pdf", "between") &&
                    s.link("between", "out");
         },
         "elsewhere/report.pdf", 0606},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scratch scratch;
        ASSERT_TRUE(c.make(scratch));
        const auto before = nodesUnder(scratch.dir.path());
        const QString replaced = scratch.at(c.replaced);
        const QRegularExpression temporaryName("^" + QRegularExpression::escape(c.replaced) + "\\.new-[A-Za-z0-9]{6}$");
        {
            auto opened = OutputFile::open(scratch.at("out"), scratch.inputs());
            ASSERT_TRUE(std::holds_alternative<std::unique_ptr<OutputFile>>(opened));
            std::get<std::unique_ptr<OutputFile>>(opened)->device().write("abandoned");
            const auto writing = nodesUnder(scratch.dir.path());
            ASSERT_EQ(writing.size(), before.size() + 1);
            const auto isTemporary = [&](const auto& node) { return temporaryName.match(node.first).hasMatch(); };
            EXPECT_EQ(std::count_if(writing.begin(), writing.end(), isTemporary), 1);
        }
        EXPECT_EQ(nodesUnder(scratch.dir.path()), before);

        auto opened = OutputFile::open(scratch.at("out"), scratch.inputs());
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<OutputFile>>(opened));
        OutputFile& file = *std::get<std::unique_ptr<OutputFile>>(opened);
        file.device().write("the new report");
        ASSERT_EQ(file.commit(), std::nullopt);
        EXPECT_EQ(bytesOf(replaced), "the new report");
        EXPECT_EQ(modeOf(replaced) & 07777, c.mode);
        auto after = nodesUnder(scratch.dir.path());
        auto expected = before;
        after.erase(c.replaced);
        expected.erase(c.replaced);
        EXPECT_EQ(after, expected); // the links still links, the inputs as they were, no new file left
    }
}

// What took the target's place while the file was written is not replaced.
TEST(OutputFile, KeepsWhatTookTheTargetsPlaceWhileWriting)
{
    struct Case {
        const char* name;
        std::function<bool(const Scratch&)> swap; // for "out"
        const char* reason;
    };
    const Case cases[] = {
        {"a named pipe",
         [](const Scratch& s) { return ::unlink(native(s.at("out"))) == 0 && ::mkfifo(native(s.at("out")), 0600) == 0; },
         "^it is a named pipe$"},
        {"an input",
         [](const Scratch& s) {
             return ::link(native(s.at("sample.cxf")), native(s.at("hard"))) == 0 &&
                    ::rename(native(s.at("hard")), native(s.at("out"))) == 0;
         },
         "^it is the input document .*/sample\\.cxf$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scratch scratch;
        ASSERT_TRUE(put(scratch.at("out"), "old"));
        auto opened = OutputFile::open(scratch.at("out"), scratch.inputs());
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<OutputFile>>(opened));
        OutputFile& file = *std::get<std::unique_ptr<OutputFile>>(opened);
        file.device().write("the new report");
        ASSERT_TRUE(c.swap(scratch));
        const auto swapped = nodesUnder(scratch.dir.path());
        const std::optional<QString> failure = file.commit();
        ASSERT_TRUE(failure);
        EXPECT_TRUE(QRegularExpression(c.reason).match(*failure).hasMatch()) << failure->toStdString();
        auto expected = swapped;
        EXPECT_EQ(std::erase_if(expected, [](const auto& node) { return node.first.contains(".new-"); }), 1u);
        EXPECT_EQ(nodesUnder(scratch.dir.path()), expected); // the new file is gone, the rest as it was
    }
}

} // namespace
