// What a document holds for the comparison, whichever form it came in (the
// CxF forms and CGATS text alike), and why a document gives nothing.
#pragma once

#include "color/ColorBasics.h"
#include "color/Reflectance.h"
#include "documents/CxfSpectra.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

// The name that marks a document without a user-given one.
inline const QString kUntitledPalette = QStringLiteral("Untitled palette");

// The colour a document gives (CIELAB under the chosen illuminant and observer; a project's patches averaged)
// and the caption its swatch shows.
struct CxfColor {
    ColorTuple lab;
    QString label;
};

// Why a document gives no colour, and what the user is told of it.
struct CxfRefusal {
    enum class Reason {
        InvalidXML,
        InvalidCGATS, // text that starts as CGATS but breaks its rules; logLine says where
        NoCxF,
        NoPalette,
        NoColorSet,
        NotD50TwoDegree, // CIELAB for another illuminant or observer than the chosen ones
        NoColor,
        UnusableValues,
        Unreadable, // not a file that can be read; logLine says why, without the path
        Cancelled,  // nothing is told
    };
    Reason reason;
    QString logLine;     // empty: nothing is logged
    bool beep = false;
    QString alertTitle;  // empty: no alert
    QString alertMessage;
    // What the document holds that makes it unusable ("measured for D65, 2°"),
    // when that can be told; empty otherwise.
    QString holds = {};
    // The illuminant and observer the document's colours are for, when that is
    // what makes it unusable and the program can read under them.
    std::optional<IlluminantObserver> heldWhite = {};
};

// One patch of a document with its CIELAB (under the chosen illuminant and observer) and where that came from.
struct CxfPatch {
    enum class Source : uint8_t {
        Lab,      // the document's own CIELAB values
        Spectrum, // computed from the patch's reflectance spectrum
    };
    QString name; // may be empty
    ColorTuple lab;
    Source source = Source::Lab;
    uint32_t spectrum = CxfSpectra::kNone; // its measured reflectance in the document's spectra
};
// Moved as bytes, so that a list of a million grows in place.
Q_DECLARE_TYPEINFO(CxfPatch, Q_RELOCATABLE_TYPE);

// What a patch's source is called where the user reads it.
QString sourceName(CxfPatch::Source source);

// A measurement condition a document holds, by the names a user chooses it by:
// its Id, and the measurement mode (M0 … M3) when the document gives one.
struct CxfCondition {
    QString id;
    QString mode; // may be empty
    bool operator==(const CxfCondition&) const = default;
};

// The measurement mode that text starts with ("M2", "m2_UVExcluded"), in any
// case, given upper-case ("M2"); empty when it starts with none.
QString measurementModeOf(const QString& text);

// Whether a condition is the one a name chooses: by Id exactly, or by mode in any case.
bool isChosenCondition(const CxfCondition& condition, const QString& name);
// "Id (M2)", or the Id alone.
QString displayNameOfCondition(const CxfCondition& condition);

// What a document tells of how it was measured, in its own words; each may be
// empty. For the report's header, never for the comparison. Of a document with
// several conditions, the one the patches were taken from (a CGATS table's own
// header). Parts are joined with ", "; texts are kept as written, trimmed.
// - instrument: CxF3 the condition's Device, "Manufacturer Model, serial N"
//   (the maker left out where the model starts with it); CGATS INSTRUMENTATION,
//   else TARGET_INSTRUMENT.
// - creator: who or what wrote the document: CxF3 FileInformation Creator,
//   CGATS ORIGINATOR, the older CxF forms' Creator.
// - condition: CxF3 the mode M0 … M3 (or the DeviceIllumination as written
//   when it names none), a DeviceFilter the mode does not tell, "polarized",
//   the geometry ("45/0 annular": the angles without trailing zeros, the
//   configuration in lower-case words; "sphere (specular excluded)") and the
//   CalibrationStandard: "M2, 45/0 annular, XRGA". CGATS MEASUREMENT_CONDITION,
//   MEASUREMENT_SOURCE, "filter F", "polarization P", "backing B". The older
//   CxF forms tell none.
// - measured: CxF3 FileInformation CreationDate, CGATS CREATED, the older CxF
//   forms' CreationDate (Created).
// A CGATS table that tells no instrument or date has the first table's.
struct MeasurementOrigin {
    QString instrument; // the instrument: maker, model, serial number
    QString condition;  // the measurement condition: mode, filter, geometry, backing
    QString measured;   // when it was measured (or the document made)
    QString creator;    // the software (or the party) that wrote the document
    bool operator==(const MeasurementOrigin&) const = default;
};

// What a document holds for the comparison: every patch that gives a colour.
struct CxfDocument {
    enum class Form {
        CxF,   // "CxF:CxF" > "CxF:Palette" > "CxF:ColorSet"
        CxF3,  // ISO 17972, http://colorexchangeformat.com/CxF3-core
        CxF1,  // "CXF" > "SampleSet" > "Sample"
        CGATS, // CGATS.17 text: tables of data sets
    };
    Form form = Form::CxF;
    // The start of the label: the colour set's name, the CxF3 Description, the
    // CxF 1.0 name; "Untitled palette" for a document that names nothing. None
    // only for a colour set without a name.
    std::optional<QString> name;
    // The measurement condition (its Id in a CxF3 document) the patches were
    // taken from, when the document holds several or one was chosen; otherwise empty.
    QString condition;
    // Every measurement condition the document holds, in its order; none for
    // the oldest form, whose one condition has no name.
    QList<CxfCondition> conditions;
    QList<CxfPatch> patches; // never empty
    CxfSpectra spectra;
    // Objects left out: no usable colour, or another measurement condition.
    qsizetype skipped = 0;
    MeasurementOrigin origin;
};

using CxfReading = std::variant<CxfDocument, CxfRefusal>;

// What colours a reading gives: those under the chosen illuminant and observer,
// computed from spectra where the document's CIELAB is for others.
struct CxfReadingChoice {
    IlluminantObserver illuminantObserver; // D50/2° unless chosen
    // The measurement condition by its Id or mode ("M2"); empty: the first
    // that gives a colour.
    QString condition;
};
