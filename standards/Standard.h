// A standard as a QC workplace keeps it: the approved colour of a product (the
// patches of the document agreed with the customer) and the choices it is
// judged by. Plain values, the same for the command line and the window.
#pragma once

#include "comparison/BatchComparison.h"
#include "comparison/DifferenceFormula.h"
#include "documents/Document.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What a standard's trials are judged by, agreed with the customer.
struct StandardChoices {
    DifferenceFormula formula;
    float tolerance = 0;
    // The primary first (the patches' L*a*b* are under it), then the secondaries.
    QList<IlluminantObserver> illuminants{IlluminantObserver{}};
    DifferenceFormula indexFormula = CIE1976Formula{};
    std::optional<float> indexTolerance;
    std::optional<Pairing> pairing; // none: by name whenever names pair
    QString condition;              // the measurement condition samples are read under; empty: the first

    IlluminantObserver primary() const { return illuminants.front(); }
    bool operator==(const StandardChoices&) const = default;
};

struct StoredPatch {
    QString name;
    ColorTuple lab; // under the standard's primary illuminant
    CxfPatch::Source source = CxfPatch::Source::Lab;
    std::optional<MeasuredSpectrum> spectrum;
};

struct Standard {
    qint64 id = 0; // of this version; a replaced one keeps its own
    QString name;
    QDateTime created; // UTC
    QString documentName;
    QString documentSha256; // hex
    std::optional<QString> label; // the document's own name, as the swatch's caption starts
    CxfDocument::Form form = CxfDocument::Form::CxF;
    QString documentCondition; // the measurement condition its patches were taken from, where it tells one
    // The patch of the document it is, as the user named it; none: every patch.
    std::optional<QString> chosenPatch;
    MeasurementOrigin origin;
    StandardChoices choices;
    QList<StoredPatch> patches;
};

// The standard's patches as a document, to be compared as the file it came from.
CxfDocument documentOfStandard(const Standard& standard);

// The patches of a document a standard keeps: all, or the one chosen (0-based).
QList<StoredPatch> storedPatchesOf(const CxfDocument& document, std::optional<qsizetype> patch);

// The text forms the database holds: "D50/2,A/10"; "name", "order", "reference".
QString textOfIlluminants(const QList<IlluminantObserver>& lights);
std::optional<QList<IlluminantObserver>> illuminantsFromText(const QString& text);
QString textOfPairing(Pairing pairing);
std::optional<Pairing> pairingFromText(const QString& text);
