// What a file holds, told by its SHA-256: a trial or a standard names the
// document it came from by it.
#pragma once

#include <QString>

#include <variant>

// The file's SHA-256 in hex (index 0), or why it cannot be read, naming it (index 1).
std::variant<QString, QString> sha256OfFile(const QString& path);
