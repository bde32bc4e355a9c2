// The text encodings ICU converts, and Mac OS Roman, in which four-character
// codes and obfuscated texts are kept.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

struct KPStringEncoding {
    QString localizedName; // the MIME name, else the IANA name, else ICU's converter name
    qint32 number;         // the IANA MIBenum, or a fixed number of this program's beyond the registry
};

namespace KPExtras {

// The number of ICU's converter of that name: the registry's MIBenum, else
// this program's from its table, else one made from the name. None depends
// on where ICU lists the converter.
qint32 encodingNumber(const char* converterName);
// Every converter ICU has, in ICU's order. Computed once.
const QList<KPStringEncoding>& allAvailableEncodings();
// The number of the last encoding of that name; 0 when none has it.
qint32 numberFromLocalizedStringEncodingName(const QString& name);

} // namespace KPExtras

// The text's Mac OS Roman bytes; nothing when a character has none.
std::optional<QByteArray> macOSRomanBytes(const QString& text);
// Every byte has a Mac OS Roman character.
QString stringFromMacOSRomanBytes(QByteArrayView bytes);
