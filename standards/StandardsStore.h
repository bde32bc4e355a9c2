// Standards and their trials in a database, for the command line and the
// window alike. Every write is one transaction: a trial is all there or not at
// all, whoever else writes or reads at the same time. Values reach the
// database bound to prepared statements, never spliced into SQL.
#pragma once

#include "standards/Database.h"
#include "standards/Standard.h"
#include "standards/Trial.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// A value, or the message of why the database could not give it.
template <typename T>
using Stored = std::variant<T, QString>;

class StandardsStore {
public:
    explicit StandardsStore(Database& database) : database_(database) {}

    enum class Existing { Refuse, Replace };
    // The standard as stored, with its id and time. A name that is taken is
    // refused, or replaced: the old version stays with its trials, no longer current.
    Stored<Standard> addStandard(Standard standard, Existing existing = Existing::Refuse);
    // The current standards, by name.
    Stored<QList<Standard>> standards() const;
    // The current version of the name; none when there is none.
    Stored<std::optional<Standard>> standard(const QString& name) const;
    // Any version, current or not, by its id.
    Stored<std::optional<Standard>> standardVersion(qint64 id) const;
    // Whether there was one to remove. Its trials stay (listed by its name)
    // unless they go with it.
    enum class Trials { Keep, Remove };
    Stored<bool> removeStandard(const QString& name, Trials trials = Trials::Keep);

    // Every trial in one transaction; their ids, in order. What runs before the
    // commit is a test's seam to stop the program midway.
    Stored<QList<qint64>> recordTrials(const QList<Trial>& trials, const std::function<void()>& beforeCommit = {});
    // The trials judged by any version of the name, newest first, measured in
    // [since, until) where given.
    Stored<QList<TrialRow>> trials(const QString& name, const std::optional<QDateTime>& since = std::nullopt,
                                   const std::optional<QDateTime>& until = std::nullopt) const;
    Stored<std::optional<Trial>> trial(qint64 id) const;
    // Whether a trial of any version of the name records the sample at this
    // path with this content: a folder watched again need not check it again.
    Stored<bool> hasTrialOf(const QString& name, const QString& samplePath, const QString& sampleSha256) const;

private:
    Database& database_;
};

// The time as the database holds it: UTC, ISO 8601 to the millisecond.
QString storedTime(const QDateTime& time);
