// CGATS.17 text for other colour software to read: reserved field names where
// the format has them, names of our own, declared with KEYWORD, for the rest.
// Numbers are written by numberText: plain decimals that read back as the
// same values.
#pragma once

#include "documents/CxfImport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

struct CgatsHeading {
    QString descriptor;
    IlluminantObserver illuminantObserver; // the values' own, told by ILLUMINANT and OBSERVER
    QDateTime created;
};

// What a table holds beyond the heading's own keywords.
struct CgatsLayout {
    QList<std::pair<QString, QString>> ownKeywords; // declared, then given; each value as written
    QStringList ownFields;                          // the fields of our own, declared
    QStringList fields;                             // the data format, in order
};

// A table of `sets` data sets, the values of each as valuesOf gives them,
// written already (cgatsQuoted, numberText).
QString cgatsTable(const CgatsHeading& heading, const CgatsLayout& layout, qsizetype sets,
                   const std::function<QStringList(qsizetype set)>& valuesOf);

// Fields of our own after a table's standard ones, each patch's values of them
// appended, written already.
struct CgatsColumns {
    QStringList fields;
    std::function<void(qsizetype patch, QStringList& values)> appendValues;
};

// SAMPLE_ID (the patch's number from 1), SAMPLE_NAME, LAB_L, LAB_A, LAB_B, then the columns given.
QString cgatsOfPatches(const CxfDocument& document, const CgatsHeading& heading, const CgatsColumns& more = {});

// A CGATS string. It has no escapes: a text holding double quotes goes in
// single ones, one holding both has its double quotes made single. Control
// characters would break the line and show as spaces.
QString cgatsQuoted(QString text);

// L*, a* and b* as three values of a data set.
void appendLabValues(QStringList& values, const ColorTuple& lab);
