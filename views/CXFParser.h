// What a swatch and the controller say to each other about a CxF document: the
// swatch hands over the document's text and itself; the controller answers
// with the colour and the caption to show.
#pragma once

#include "color/ColorBasics.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A view that shows a CIELAB colour (D50, 2°) with a caption.
class LabColorReceiver {
public:
    virtual ~LabColorReceiver() = default;
    virtual void setLabColor(ColorTuple lab) = 0;
    virtual void setSwatchLabel(const QString& label) = 0;
};

class CXFParser {
public:
    virtual ~CXFParser() = default;
    // A null or empty text stands for a document that could not be read.
    virtual void parseXML(const QString& text, LabColorReceiver* sender) = 0;
};

// A document's bytes as text: strict UTF-8, a leading byte-order mark allowed.
// None for bytes that are not UTF-8, rather than text with replaced characters.
std::optional<QString> textOfCXFDocument(const QByteArray& bytes);
