#include "comparison/BatchComparison.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <vector>

bool BatchComparison::allWithin() const
{
    return std::all_of(rows.cbegin(), rows.cend(), [](const BatchRow& row) { return row.within; });
}

BatchSummary BatchComparison::summary() const
{
    BatchSummary summary;
    double sum = 0;
    QList<double> deltas;
    deltas.reserve(rows.size());
    for (const BatchRow& row : rows) {
        summary.passed += row.within ? 1 : 0;
        sum += row.result.delta_E;
        summary.largestDeltaE = std::max(summary.largestDeltaE, row.result.delta_E);
        deltas << row.result.delta_E;
    }
    summary.count = rows.size();
    summary.meanDeltaE = rows.isEmpty() ? 0 : sum / static_cast<double>(rows.size());
    summary.percentile95DeltaE = nearestRankPercentile(std::move(deltas), 95);
    return summary;
}

double nearestRankPercentile(QList<double> values, double percent)
{
    if (values.isEmpty())
        return 0;
    const auto count = static_cast<double>(values.size());
    const auto rank = std::clamp<qsizetype>(static_cast<qsizetype>(std::ceil(percent * count / 100)), 1, values.size());
    const auto nth = values.begin() + (rank - 1);
    std::nth_element(values.begin(), nth, values.end(), rankedBefore);
    return *nth;
}

namespace {

// The reference's patches by name, each name hashed once into a table made
// for all of them: open addressing, no allocation per name.
class PatchesByName {
public:
    explicit PatchesByName(const QList<CxfPatch>& patches)
        : patches_(patches)
        , slots_(std::bit_ceil(std::size_t(2 * patches.size())), Slot{})
    {
    }

    // False for a name already in.
    bool insert(qsizetype index)
    {
        const QString& name = patches_[index].name;
        const std::size_t hash = qHash(name);
        Slot& slot = slots_[slotOf(name, hash)];
        if (slot.index >= 0)
            return false;
        slot = {hash, index};
        return true;
    }

    std::optional<qsizetype> find(const QString& name) const
    {
        const Slot& slot = slots_[slotOf(name, qHash(name))];
        return slot.index >= 0 ? std::optional(slot.index) : std::nullopt;
    }

private:
    struct Slot {
        std::size_t hash = 0;
        qsizetype index = -1; // none
    };

    // The slot holding the name, or the empty one where it would go.
    std::size_t slotOf(const QString& name, std::size_t hash) const
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.index < 0 || (slot.hash == hash && patches_[slot.index].name == name))
                return at;
        }
    }

    const QList<CxfPatch>& patches_;
    std::vector<Slot> slots_; // at most half full
};

} // namespace

std::optional<QList<qsizetype>> patchesOfTheSameName(const CxfDocument& reference, const CxfDocument& sample)
{
    if (reference.patches.size() < 2 || sample.patches.size() < 2)
        return std::nullopt;
    PatchesByName byName(reference.patches);
    for (qsizetype i = 0; i < reference.patches.size(); ++i) {
        if (reference.patches[i].name.isEmpty())
            continue; // matches nothing, as an unnamed sample patch matches nothing
        if (!byName.insert(i))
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
        if (!found)
            return std::nullopt;
        matches << *found;
    }
    return matches;
}

BatchComparison compareEachPatch(const CxfDocument& reference, std::optional<qsizetype> referencePatch,
                                 const CxfDocument& sample, float tolerance, const DifferenceFormula& formula)
{
    const auto sameName = referencePatch ? std::nullopt : patchesOfTheSameName(reference, sample);
    BatchComparison batch{std::nullopt, {}, tolerance};
    batch.rows.reserve(sample.patches.size());
    if (!sameName)
        batch.referenceColor = colorOfDocument(reference, referencePatch);
    for (qsizetype i = 0; i < sample.patches.size(); ++i) {
        const std::optional<qsizetype> paired = sameName ? std::optional((*sameName)[i]) : std::nullopt;
        const ColorTuple& against = paired ? reference.patches[*paired].lab : batch.referenceColor->lab;
        const ColorTuple& lab = sample.patches[i].lab;
        const ColorComparison result = compareLabColors(against, lab, formula);
        batch.rows << BatchRow{sample.patches[i].name,
                               result,
                               withinTolerance(static_cast<float>(result.delta_E), tolerance),
                               against,
                               lab,
                               paired};
    }
    return batch;
}
