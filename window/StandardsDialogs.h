// The dialogs of the Standards menu: a standard chosen from those stored, a
// name and tolerance for a new one, who measured a trial and a note on it.
#pragma once

#include "standards/Standard.h"

#include <QString>

#include <optional>

class QWidget;

struct NewStandard {
    QString name;
    float tolerance = 0;
};

struct TrialDetails {
    QString operatorName;
    QString note;
};

// The name of the standard chosen from the list (name, created, tolerance,
// patches); none for Cancel.
std::optional<QString> chooseStandard(const QList<Standard>& standards, const QString& title, QWidget* parent);
// A name, the suggested one first, and a tolerance, the current one first; none for Cancel.
std::optional<NewStandard> askNewStandard(const QString& suggestedName, float tolerance, QWidget* parent);
// The operator, the remembered one first, and a note; none for Cancel.
std::optional<TrialDetails> askTrialDetails(const QString& rememberedOperator, QWidget* parent);
