// The readers' messages in the user's language. They share one translation
// context, the one they have always had, so that translations stay.
#pragma once

#include <QCoreApplication>

struct DocumentText {
    Q_DECLARE_TR_FUNCTIONS(CxfImport)
};
