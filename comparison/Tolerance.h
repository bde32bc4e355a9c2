// The tolerance as the user gives it: on the command line, in the dialog or
// with `defaults write`.
#pragma once

#include <QString>

#include <optional>

// A finite number of 0 or more, read locale-independently; none for anything else.
std::optional<float> toleranceFromText(const QString& text);
