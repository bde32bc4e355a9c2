// What a swatch and the controller say to each other about a CxF document: the
// swatch hands over the document (its path, or the pasteboard's bytes) and
// itself; the controller answers with the colour and the caption to show. The controller keeps the document,
// so the swatch asks it which patches there are to choose between.
#pragma once

#include "color/ColorBasics.h"
#include "color/Reflectance.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// A view that shows a CIELAB colour with a caption.
class LabColorReceiver {
public:
    virtual ~LabColorReceiver() = default;
    // CIELAB judged against the perfect diffuser under the illuminant and observer.
    virtual void setLabColor(ColorTuple lab, IlluminantObserver white) = 0;
    void setLabColor(ColorTuple lab) { setLabColor(lab, {}); } // D50, 2°
    virtual void setSwatchLabel(const QString& label) = 0;
    // A document is being read for the view (true) or no longer is (false).
    virtual void setLoading(bool loading) = 0;
};

// The patches of the document a swatch shows, and which of them it shows.
struct PatchChoice {
    QStringList names; // one a patch, in the document's order; "" for an unnamed one
    std::optional<qsizetype> chosen; // 0-based; none for the average of all
    QList<ColorTuple> labs{}; // one a patch, under the document's white; may be left empty when only the names matter
    // The document's measurement conditions as the user knows them, when it
    // holds more than one; and the one its patches come from, none when each
    // takes the first that gives a colour.
    QStringList conditions{};
    std::optional<qsizetype> condition{};
};

class CXFParser {
public:
    virtual ~CXFParser() = default;
    // CxF data from the pasteboard, as bytes in the encoding the document declares.
    virtual void parseXML(const QByteArray& data, LabColorReceiver* sender) = 0;
    // Why a drag of the file at the path may not be dropped ("is a folder, not
    // a CxF document"), none when it may: the controller judges what the file
    // holds, not its name.
    virtual std::optional<QString> refusalOfDocumentAtPath(const QString& path) const = 0;
    // A document dropped or promised as a file: the controller reads it, maybe
    // after the call returns; a newer document for the same sender wins.
    virtual void parseDocumentAtPath(const QString& path, LabColorReceiver* sender) = 0;
    // Gives up the reading of the sender's document, if one is under way.
    virtual void cancelLoading(LabColorReceiver* sender) = 0;
    // Empty names for a sender that holds no document.
    virtual PatchChoice patchChoice(const LabColorReceiver* sender) const = 0;
    // Shows on the sender the patch at a 0-based index, or the average for none.
    virtual void choosePatch(LabColorReceiver* sender, std::optional<qsizetype> patch) = 0;
    // Reads the sender's document again with its measurement condition at a 0-based index.
    virtual void chooseCondition(LabColorReceiver* sender, qsizetype condition) = 0;
};
