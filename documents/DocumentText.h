// The readers' messages in the user's language. They share one translation
// context, the one they have always had, so that translations stay.
#pragma once

#include <QString>

namespace documents_text {

QString tr(const char* text);

} // namespace documents_text
