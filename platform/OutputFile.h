// The one way the program writes a file: a new file beside the target,
// renamed over it only once complete, so that the target is either the old
// file or the whole new one. Refused, before anything is written: a target
// that (after its symbolic links) is one of the input documents (same device
// and inode), or that exists and is not a regular file (a device, a FIFO, a
// socket, a folder), or that is read-only, or a link to nothing. A symbolic
// link to a regular file stays a link: the file it ends at is replaced, from
// its own folder. A replaced file keeps its mode.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

#include <sys/types.h>

class OutputFile {
public:
    struct Refusal {
        QString reason; // "it is a named pipe", for the caller's sentence that names the path
    };
    // The regular file a write to the path replaces (the path itself, or the
    // file its links end at; it need not exist yet), or why it is refused.
    // The inputs are paths of files that must never be replaced.
    static std::variant<QString, Refusal> fileToReplace(const QString& path, const QStringList& inputs = {});

    // The file that will replace the one at the path once committed, or why it
    // cannot. A file that is new gets newFileMode less the umask.
    static std::variant<std::unique_ptr<OutputFile>, QString> open(const QString& path,
                                                                   const QStringList& inputs = {},
                                                                   mode_t newFileMode = 0666);
    // The name of the target that a new file of this name replaces once
    // committed (NAME for NAME.new-XXXXXX, six letters or digits), or none
    // when the name is not one a new file has.
    static std::optional<QString> targetOfNewFileName(const QString& name);

    // Standard output, written as it comes: nothing to refuse or to rename.
    static std::unique_ptr<OutputFile> standardOutput();

    ~OutputFile(); // without a commit the new file goes and the target stays as it was
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    QIODevice& device();
    // Flushes, syncs and renames the new file over the target, once more
    // refused if the target became what open() refuses meanwhile; why it
    // could not (as open() says it), or none.
    std::optional<QString> commit();

private:
    struct State;
    explicit OutputFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
