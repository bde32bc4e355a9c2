#include "views/CXFParser.h"

#include <QStringDecoder>

std::optional<QString> textOfCXFDocument(const QByteArray& bytes)
{
    // The decoder drops a leading byte-order mark by default.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}
