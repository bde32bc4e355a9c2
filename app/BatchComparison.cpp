#include "app/BatchComparison.h"

#include <QHash>

#include <algorithm>
#include <cstddef>
#include <unordered_map>

bool BatchComparison::allWithin() const
{
    return std::all_of(rows.cbegin(), rows.cend(), [](const BatchRow& row) { return row.within; });
}

BatchSummary BatchComparison::summary() const
{
    BatchSummary summary;
    double sum = 0;
    for (const BatchRow& row : rows) {
        summary.passed += row.within ? 1 : 0;
        sum += row.result.delta_E;
        summary.largestDeltaE = std::max(summary.largestDeltaE, row.result.delta_E);
    }
    summary.count = rows.size();
    summary.meanDeltaE = rows.isEmpty() ? 0 : sum / static_cast<double>(rows.size());
    return summary;
}

std::optional<QList<qsizetype>> patchesOfTheSameName(const CxfDocument& reference, const CxfDocument& sample)
{
    if (reference.patches.size() < 2 || sample.patches.size() < 2)
        return std::nullopt;
    // Each reference name is hashed once, into a table made for all of them.
    std::unordered_map<QString, qsizetype> byName;
    byName.reserve(static_cast<std::size_t>(reference.patches.size()));
    for (qsizetype i = 0; i < reference.patches.size(); ++i) {
        const QString& name = reference.patches[i].name;
        if (name.isEmpty())
            continue; // matches nothing, as an unnamed sample patch matches nothing
        if (!byName.try_emplace(name, i).second)
            return std::nullopt;
    }
    QList<qsizetype> matches;
    matches.reserve(sample.patches.size());
    for (qsizetype i = 0; i < sample.patches.size(); ++i) {
        const QString& name = sample.patches[i].name;
        if (name.isEmpty())
            return std::nullopt;
        // A sample measured from the reference's own chart lists its names in
        // the same order: those pair without a look-up.
        if (i < reference.patches.size() && reference.patches[i].name == name) {
            matches << i;
            continue;
        }
        const auto found = byName.find(name);
        if (found == byName.end())
            return std::nullopt;
        matches << found->second;
    }
    return matches;
}

BatchComparison compareEachPatch(const CxfDocument& reference, std::optional<qsizetype> referencePatch,
                                 const CxfDocument& sample, float tolerance)
{
    const auto sameName = referencePatch ? std::nullopt : patchesOfTheSameName(reference, sample);
    BatchComparison batch{std::nullopt, {}, tolerance};
    batch.rows.reserve(sample.patches.size());
    if (!sameName)
        batch.referenceColor = colorOfDocument(reference, referencePatch);
    for (qsizetype i = 0; i < sample.patches.size(); ++i) {
        const ColorTuple& against = sameName ? reference.patches[(*sameName)[i]].lab : batch.referenceColor->lab;
        const ColorComparison result = compareLabColors(against, sample.patches[i].lab);
        batch.rows << BatchRow{sample.patches[i].name, result,
                               withinTolerance(static_cast<float>(result.delta_E), tolerance)};
    }
    return batch;
}
