// Reading a CxF document's colour, free of any user interface, so that the
// window and the command line take the same colours from the same documents.
#pragma once

#include "color/ColorBasics.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <variant>

// The colour a document gives (CIELAB, D50, 2°; a project's patches averaged)
// and the caption its swatch shows.
struct CxfColor {
    ColorTuple lab;
    QString label;
};

// Why a document gives no colour, and what the user is told of it.
struct CxfRefusal {
    enum class Reason {
        InvalidXML,
        NoCxF,
        NoPalette,
        NoColorSet,
        NotD50TwoDegree,
        NoColor,
        UnusableValues,
    };
    Reason reason;
    QString logLine;     // empty: nothing is logged
    bool beep = false;
    QString alertTitle;  // empty: no alert
    QString alertMessage;
};

using CxfImport = std::variant<CxfColor, CxfRefusal>;

// A null or empty text is a document that could not be read.
CxfImport importCXFDocument(const QString& text);

// A patch's "CxF:ReflectancePoint" list as a spectrum, allocated with calloc
// for the caller to free; null for an empty list or a failed allocation.
spectral_nm_e* createSpectralFromReflectancePoints(const QVariantList& points);

// A number as the documents write it: optional leading white space and sign,
// decimal digits with an optional point and exponent, read up to the first
// character that cannot continue it and rounded once to a 32-bit float. None for
// text that does not start with a decimal number, and for a float overflow.
std::optional<float> cxfNumber(const QString& text);
