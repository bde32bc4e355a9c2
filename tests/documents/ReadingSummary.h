// A document's reading as one text, so that two readings compare at a glance.
#pragma once

#include "documents/CxfImport.h"

#include <string>

// The name, the skipped count, every patch and what the document tells of
// its origin, or what a refusal tells.
// Without the places of faults, bad XML is only "Invalid XML data": where
// expat reports a fault can depend on where its input breaks (junk after the
// root element, say).
inline std::string readingSummary(const CxfReading& reading, bool placesOfFaults = true)
{
    if (const auto* refusal = std::get_if<CxfRefusal>(&reading)) {
        if (!placesOfFaults && refusal->reason == CxfRefusal::Reason::InvalidXML &&
            refusal->logLine.startsWith(QLatin1String("Invalid XML data")))
            return "Invalid XML data";
        return (refusal->logLine + '|' + refusal->alertMessage).toStdString();
    }
    const CxfDocument& document = std::get<CxfDocument>(reading);
    QString text = document.name.value_or(QString()) + QString::number(document.skipped);
    for (const CxfPatch& patch : document.patches)
        text += QStringLiteral("|%1 %2 %3 %4").arg(patch.name).arg(patch.lab.c1).arg(patch.lab.c2).arg(patch.lab.c3);
    if (const MeasurementOrigin& origin = document.origin; origin != MeasurementOrigin{})
        text += QStringLiteral("|origin %1; %2; %3").arg(origin.instrument, origin.condition, origin.measured);
    return text.toStdString();
}
