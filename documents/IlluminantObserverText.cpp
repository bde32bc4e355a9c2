#include "documents/IlluminantObserverText.h"

#include "documents/NumberText.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<Illuminant, const char*>, kIlluminantCount> kIlluminants = {{
    {Illuminant::D50, "D50"}, {Illuminant::D55, "D55"}, {Illuminant::D65, "D65"}, {Illuminant::D75, "D75"},
    {Illuminant::A, "A"},     {Illuminant::C, "C"},     {Illuminant::F1, "F1"},   {Illuminant::F2, "F2"},
    {Illuminant::F3, "F3"},   {Illuminant::F4, "F4"},   {Illuminant::F5, "F5"},   {Illuminant::F6, "F6"},
    {Illuminant::F7, "F7"},   {Illuminant::F8, "F8"},   {Illuminant::F9, "F9"},   {Illuminant::F10, "F10"},
    {Illuminant::F11, "F11"}, {Illuminant::F12, "F12"},
}};

} // namespace

std::optional<Illuminant> illuminantFromText(const QString& text)
{
    for (const auto& [illuminant, name] : kIlluminants)
        if (text == QLatin1String(name))
            return illuminant;
    return std::nullopt;
}

std::optional<Observer> observerFromText(const QString& text)
{
    if (text == QLatin1String("2"))
        return Observer::CIE1931_2deg;
    if (text == QLatin1String("10"))
        return Observer::CIE1964_10deg;
    return std::nullopt;
}

std::optional<IlluminantObserver> illuminantObserverFromTexts(const QString& illuminant, const QString& observer)
{
    const auto i = illuminantFromText(illuminant);
    const auto o = observerFromText(observer);
    if (!i || !o)
        return std::nullopt;
    return IlluminantObserver{*i, *o};
}

QString textOfIlluminant(Illuminant illuminant)
{
    for (const auto& [known, name] : kIlluminants)
        if (known == illuminant)
            return QLatin1String(name);
    return {};
}

QString textOfObserver(Observer observer)
{
    return observer == Observer::CIE1964_10deg ? QStringLiteral("10") : QStringLiteral("2");
}

QString displayNameOfObserver(Observer observer) { return textOfObserver(observer) + QStringLiteral("°"); }

QString displayNameOfIlluminantObserver(IlluminantObserver choice)
{
    return textOfIlluminant(choice.illuminant) + QLatin1Char('/') + displayNameOfObserver(choice.observer);
}

std::variant<QList<IlluminantObserver>, IlluminantListFault> illuminantObserversFromText(const QString& text)
{
    QList<IlluminantObserver> lights;
    for (const QString& item : text.split(QLatin1Char(','))) {
        const qsizetype slash = item.indexOf(QLatin1Char('/'));
        const auto light =
            slash < 0 ? std::nullopt
                      : illuminantObserverFromTexts(item.left(slash).trimmed(), item.mid(slash + 1).trimmed());
        if (!light)
            return IlluminantListFault{item, false};
        if (lights.contains(*light))
            return IlluminantListFault{item.trimmed(), true};
        lights << *light;
    }
    return lights;
}

QString textOfIlluminantObservers(const QList<IlluminantObserver>& lights)
{
    QStringList items;
    for (const IlluminantObserver& light : lights)
        items << textOfIlluminant(light.illuminant) + QLatin1Char('/') + textOfObserver(light.observer);
    return items.join(QLatin1Char(','));
}

QString labValuesLine(const ColorTuple& lab, IlluminantObserver white, const QLocale& locale)
{
    const QString parting = numbersParting(locale);
    const QString values = QStringLiteral(" L*a*b*: ") + localeFixedText(lab.c1, 3, locale) + parting
                           + localeFixedText(lab.c2, 3, locale) + parting + localeFixedText(lab.c3, 3, locale);
    if (white == IlluminantObserver{})
        return QStringLiteral("D50") + values;
    return displayNameOfIlluminantObserver(white) + values;
}
