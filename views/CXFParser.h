// What a swatch and the controller say to each other about a CxF document: the
// swatch hands over the document's text and itself; the controller answers
// with the colour and the caption to show. The controller keeps the document,
// so the swatch asks it which patches there are to choose between.
#pragma once

#include "color/ColorBasics.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// A view that shows a CIELAB colour (D50, 2°) with a caption.
class LabColorReceiver {
public:
    virtual ~LabColorReceiver() = default;
    virtual void setLabColor(ColorTuple lab) = 0;
    virtual void setSwatchLabel(const QString& label) = 0;
};

// The patches of the document a swatch shows, and which of them it shows.
struct PatchChoice {
    QStringList names; // one a patch, in the document's order; "" for an unnamed one
    std::optional<qsizetype> chosen; // 0-based; none for the average of all
};

class CXFParser {
public:
    virtual ~CXFParser() = default;
    // A null or empty text stands for a document that could not be read.
    virtual void parseXML(const QString& text, LabColorReceiver* sender) = 0;
    // Empty names for a sender that holds no document.
    virtual PatchChoice patchChoice(const LabColorReceiver* sender) const = 0;
    // Shows on the sender the patch at a 0-based index, or the average for none.
    virtual void choosePatch(LabColorReceiver* sender, std::optional<qsizetype> patch) = 0;
};

// A document's bytes as text: strict UTF-8, a leading byte-order mark allowed.
// None for bytes that are not UTF-8, rather than text with replaced characters.
std::optional<QString> textOfCXFDocument(const QByteArray& bytes);
