// The older CxF form: a palette's colour set of CIELAB values.
#pragma once

#include "color/ColorBasics.h"
#include "documents/Document.h"

#include <QVariant>
#include <QVariantList>

// The older form's tree below its root "CxF:CxF".
CxfReading readColorSetDocument(const QVariant& cxf, const CxfReadingChoice& choice);

// A patch's "CxF:ReflectancePoint" list as a spectrum, allocated with calloc
// for the caller to free; null for an empty list or a failed allocation.
spectral_nm_e* createSpectralFromReflectancePoints(const QVariantList& points);
