// The illuminant and observer as the preferences store them ("D50", "D55",
// "D65", "D75", "A", "C", "F1" … "F12"; "2", "10") and as messages name them
// ("D65", "10°").
#pragma once

#include "color/ColorBasics.h"
#include "color/Reflectance.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>
#include <variant>

std::optional<Illuminant> illuminantFromText(const QString& text);
std::optional<Observer> observerFromText(const QString& text);
// Both or none.
std::optional<IlluminantObserver> illuminantObserverFromTexts(const QString& illuminant, const QString& observer);

QString textOfIlluminant(Illuminant illuminant);
QString textOfObserver(Observer observer);
// "2°" or "10°".
QString displayNameOfObserver(Observer observer);
// "A/10°".
QString displayNameOfIlluminantObserver(IlluminantObserver choice);

// A list of lights as `--illuminants` and the preference `illuminants` give
// it, "D65/10,A/10,F11/10": each once, at least one. What is wrong names the
// item at fault.
struct IlluminantListFault {
    QString item;
    bool repeated = false; // otherwise no ILLUMINANT/OBSERVER
};
std::variant<QList<IlluminantObserver>, IlluminantListFault> illuminantObserversFromText(const QString& text);
// The list's text, "D65/10,A/10".
QString textOfIlluminantObservers(const QList<IlluminantObserver>& lights);
// A colour's values as the swatch, the command line and the report show them,
// "D50 L*a*b*: 50.000, 20.000, 30.000": the white named with its observer once
// it is not the usual D50/2°, "D65/10° L*a*b*: …"; in a locale of decimal
// commas "50,000; 20,000; 30,000".
QString labValuesLine(const ColorTuple& lab, IlluminantObserver white, const QLocale& locale = QLocale::c());
