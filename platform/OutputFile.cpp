#include "platform/OutputFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

// Interim: QSaveFile without the refusals.
struct OutputFile::State {
    std::unique_ptr<QFileDevice> file;
    QString path;
    bool standardOutput = false;
};

OutputFile::OutputFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
OutputFile::~OutputFile() = default;

std::variant<std::unique_ptr<OutputFile>, QString> OutputFile::open(const QString& path, const QStringList&)
{
    auto state = std::make_unique<State>();
    state->path = path;
    state->file = std::make_unique<QSaveFile>(path);
    if (!state->file->open(QIODevice::WriteOnly))
        return state->file->errorString();
    return std::unique_ptr<OutputFile>(new OutputFile(std::move(state)));
}

std::unique_ptr<OutputFile> OutputFile::standardOutput()
{
    auto state = std::make_unique<State>();
    state->standardOutput = true;
    auto file = std::make_unique<QFile>();
    file->open(stdout, QIODevice::WriteOnly);
    state->file = std::move(file);
    return std::unique_ptr<OutputFile>(new OutputFile(std::move(state)));
}

QIODevice& OutputFile::device() { return *state_->file; }

std::optional<QString> OutputFile::commit()
{
    if (state_->standardOutput)
        return state_->file->flush() ? std::nullopt : std::optional(state_->file->errorString());
    auto* save = static_cast<QSaveFile*>(state_->file.get());
    if (!save->commit())
        return save->errorString();
    return std::nullopt;
}
