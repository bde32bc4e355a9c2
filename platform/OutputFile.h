// The one way the program writes a file: a new file beside the target,
// renamed over it only once complete, so that the target is either the old
// file or the whole new one. Refused, before anything is written: a target
// that (after its symbolic links) is one of the input documents (same device
// and inode), or that exists and is not a regular file (a device, a FIFO, a
// socket, a folder), or that is read-only. A symbolic link to a regular file
// stays a link: the file it ends at is replaced, from its own folder.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

class OutputFile {
public:
    // The file that will replace the one at the path once committed, or why it
    // cannot ("it is a FIFO"), for the caller's sentence that names the path.
    // The inputs are paths of files that must never be replaced.
    static std::variant<std::unique_ptr<OutputFile>, QString> open(const QString& path,
                                                                   const QStringList& inputs = {});
    // Standard output, written as it comes: nothing to refuse or to rename.
    static std::unique_ptr<OutputFile> standardOutput();

    ~OutputFile(); // without a commit the new file goes and the target stays as it was
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    QIODevice& device();
    // Flushes, syncs and renames the new file over the target; why it could
    // not (as open() says it), or none.
    std::optional<QString> commit();

private:
    struct State;
    explicit OutputFile(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
