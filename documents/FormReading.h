// The kit every form's reader uses: the reader's interface, a document's
// patches as they are read, how messages name objects, and the refusals all
// forms share.
#pragma once

#include "documents/Document.h"
#include "xml/XMLReader.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

// One form's reader, given a document's bytes in pieces from its first, in the
// encoding the document declares (UTF-8 when it declares none).
class FormReader {
public:
    virtual ~FormReader() = default;
    // False once the document is known to give nothing; finish then tells why.
    virtual bool append(const char* bytes, std::size_t length) = 0;
    // The last bytes (none, or all that was not appended), then what the document gives.
    virtual CxfReading finish(const char* bytes, std::size_t length) = 0;
};

// The refusals all forms share: colours measured for other conditions than
// the chosen ones (with what the document holds, where that can be told), and
// values that give no colour at all.
CxfRefusal notChosenIlluminantObserver(IlluminantObserver choice, const QString& holds = {},
                                      std::optional<IlluminantObserver> held = std::nullopt);
CxfRefusal unusableValues(const QString& message);
CxfRefusal invalidXML(const XMLReaderError& error);
// For a chosen condition that none of a document's is; none when one is, or none is chosen.
std::optional<CxfRefusal> unknownCondition(const QList<CxfCondition>& conditions, const QString& chosen);

// An object's colour and the measurement condition it was taken under.
struct ObjectColor {
    // Values a reader holds in the document's spectrum values, on their grid.
    struct HeldSpectrum {
        SpectrumValues::Span span;
        uint32_t startNm;
        uint32_t increment;
    };
    CxfPatch patch;
    QString condition;
    std::variant<std::monostate, HeldSpectrum, MeasuredSpectrum> spectrum = {};
};

// Why an object gives no colour. Values measured for another illuminant or
// observer are told apart: a document holding only those gets the alert that
// says so.
struct NoColor {
    QString reason;
    bool otherConditions = false;
};

using ObjectReading = std::variant<ObjectColor, NoColor>;

// The patches of one measurement condition, the first that gives a colour:
// averaging M0 with M2 measurements, or targets with what was measured of
// them, would mix conditions. The others count as skipped. A document without
// a name is an untitled palette. Objects are added one by one, so that a
// million of them are never all held as readings.
class DocumentPatches {
public:
    // Held spectra lie in values, which the document then shares.
    DocumentPatches(CxfDocument::Form form, const QString& name, std::size_t objects, const CxfReadingChoice& choice,
                    std::shared_ptr<SpectrumValues> values = std::make_shared<SpectrumValues>());
    // The patches a reader made as it read, one per object in order, whose
    // colours are then added in that order: each is kept in its own or an
    // earlier place, so that a million patches are never held twice. Their
    // spectra are the reader's, given before finish.
    DocumentPatches(CxfDocument::Form form, const QString& name, QList<CxfPatch> patches,
                    const CxfReadingChoice& choice);
    const QString& nameOf(qsizetype object) const { return document_.patches[object].name; }
    void setSpectra(CxfSpectra spectra) { document_.spectra = std::move(spectra); }

    void add(ObjectReading object);
    // An object of another condition than the one taken, which the reader tells apart itself.
    void passOver();
    // The condition the patches are taken from, once one of them gave a colour.
    const std::optional<QString>& takenCondition() const { return chosen_; }
    void setOrigin(MeasurementOrigin origin) { document_.origin = std::move(origin); }
    // What the document holds; a chosen condition that is none of them refuses the document.
    void setConditions(QList<CxfCondition> conditions);
    CxfReading finish();

private:
    CxfDocument document_;
    std::optional<qsizetype> written_; // in place: the patches kept so far
    CxfReadingChoice choice_;
    std::optional<NoColor> firstFailure_;
    bool onlyOtherConditions_ = true;
    std::optional<QString> chosen_;
    bool severalConditions_ = false;
};

// The parts of one of a document's origin fields that it tells, joined with ", ".
QString originParts(std::initializer_list<QString> parts);

// How messages name an object: “its name”, or its place.
QString quotedName(const QString& name);
QString objectName(const QString& name, qsizetype index);
