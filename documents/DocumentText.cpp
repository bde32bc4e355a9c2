#include "documents/DocumentText.h"

#include <QCoreApplication>

QString documents_text::tr(const char* text) { return QCoreApplication::translate("CxfImport", text); }
