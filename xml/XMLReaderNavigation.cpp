#include "xml/XMLReader.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// A key read as a 32-bit integer from its start: optional white space, optional
// sign, decimal digits; a key that does not start with a number reads as 0, one
// beyond the range of int reads as its nearest end.
int leadingInteger(QStringView key)
{
    qsizetype i = 0;
    while (i < key.size() && key[i].isSpace())
        ++i;
    const bool negative = i < key.size() && key[i] == u'-';
    if (i < key.size() && (key[i] == u'-' || key[i] == u'+'))
        ++i;
    constexpr qint64 kBeyondInt = qint64(std::numeric_limits<int>::max()) + 2;
    qint64 magnitude = 0;
    for (; i < key.size() && key[i] >= u'0' && key[i] <= u'9'; ++i)
        magnitude = std::min(magnitude * 10 + (key[i].unicode() - u'0'), kBeyondInt);
    const qint64 value = negative ? -magnitude : magnitude;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const QVariant* elementOf(const QVariantList& list, const QString& key)
{
    if (key == QLatin1StringView("last"))
        return list.isEmpty() ? nullptr : &list.last();
    const int index = leadingInteger(key);
    return index >= 0 && index < list.size() ? &list[index] : nullptr;
}

const QVariant* entryOf(const QVariantMap& dictionary, const QString& key)
{
    const auto entry = dictionary.constFind(key);
    return entry == dictionary.cend() ? nullptr : &entry.value();
}

// One step down the tree; below a string (or anything else) there is nothing.
const QVariant* stepInto(const QVariant& current, const QString& key)
{
    switch (current.typeId()) {
    case QMetaType::QVariantList:
        return elementOf(*static_cast<const QVariantList*>(current.constData()), key);
    case QMetaType::QVariantMap:
        return entryOf(*static_cast<const QVariantMap*>(current.constData()), key);
    default:
        return nullptr;
    }
}

} // namespace

QVariant XMLReaderNavigation::retrieveForPath(const QVariantMap& receiver, const QString& path)
{
    const QStringList keys = path.split(u'.');
    const QVariant* current = entryOf(receiver, keys.front());
    for (qsizetype i = 1; current && i < keys.size(); ++i)
        current = stepInto(*current, keys[i]);
    return current ? *current : QVariant();
}
