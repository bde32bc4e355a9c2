#include "comparison/BatchComparison.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <vector>

bool BatchComparison::noNamePairs() const
{
    return pairing == Pairing::Name && !rows.isEmpty() &&
           std::none_of(rows.cbegin(), rows.cend(), [](const BatchRow& row) { return row.matched; });
}

bool BatchComparison::passes(bool strict) const
{
    if (noNamePairs())
        return false;
    // Counted, not summarised: the verdict needs no ranking of the differences.
    bool unmatched = false;
    for (const BatchRow& row : rows) {
        if (row.matched && !row.within)
            return false;
        unmatched = unmatched || !row.matched;
    }
    return !strict || (!unmatched && missing.isEmpty());
}

BatchSummary BatchComparison::summary() const
{
    BatchSummary summary;
    summary.missing = missing.size();
    double sum = 0;
    QList<double> deltas;
    deltas.reserve(rows.size());
    for (const BatchRow& row : rows) {
        if (!row.matched) {
            ++summary.unmatched;
            continue;
        }
        summary.passed += row.within ? 1 : 0;
        sum += row.result.delta_E;
        summary.largestDeltaE = std::max(summary.largestDeltaE, row.result.delta_E);
        deltas << row.result.delta_E;
    }
    summary.count = deltas.size();
    summary.meanDeltaE = deltas.isEmpty() ? 0 : sum / static_cast<double>(deltas.size());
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

// For each sample patch, the reference patch it pairs with; none for one that pairs with nothing.
struct Pairs {
    QList<std::optional<qsizetype>> partners;
    QList<qsizetype> missing;
    QStringList duplicateNames;
    bool any = false;
};

// The reference patches no partner names.
QList<qsizetype> unpaired(qsizetype count, const QList<std::optional<qsizetype>>& partners,
                          const std::vector<bool>& passedOver)
{
    std::vector<bool> paired(std::size_t(count), false);
    for (const auto& partner : partners)
        if (partner)
            paired[std::size_t(*partner)] = true;
    QList<qsizetype> missing;
    for (qsizetype i = 0; i < count; ++i)
        if (!paired[std::size_t(i)] && !passedOver[std::size_t(i)])
            missing << i;
    return missing;
}

// Names match exactly as the readers trimmed them; an unnamed patch matches
// nothing. Of several reference patches of one name the first serves, and the
// others count neither as paired nor as missing.
Pairs pairsByName(const CxfDocument& reference, const CxfDocument& sample)
{
    Pairs pairs;
    PatchesByName byName(reference.patches);
    std::vector<bool> duplicate(std::size_t(reference.patches.size()), false);
    for (qsizetype i = 0; i < reference.patches.size(); ++i) {
        const QString& name = reference.patches[i].name;
        if (name.isEmpty() || byName.insert(i))
            continue;
        duplicate[std::size_t(i)] = true;
        if (!pairs.duplicateNames.contains(name))
            pairs.duplicateNames << name;
    }
    pairs.partners.reserve(sample.patches.size());
    for (qsizetype i = 0; i < sample.patches.size(); ++i) {
        const QString& name = sample.patches[i].name;
        std::optional<qsizetype> partner;
        // A sample measured from the reference's own chart lists its names in
        // the same order: those pair without a look-up.
        if (name.isEmpty())
            partner = std::nullopt;
        else if (i < reference.patches.size() && reference.patches[i].name == name && !duplicate[std::size_t(i)])
            partner = i;
        else
            partner = byName.find(name);
        pairs.any = pairs.any || partner.has_value();
        pairs.partners << partner;
    }
    pairs.missing = unpaired(reference.patches.size(), pairs.partners, duplicate);
    return pairs;
}

Pairs pairsByOrder(const CxfDocument& reference, const CxfDocument& sample)
{
    Pairs pairs;
    pairs.partners.reserve(sample.patches.size());
    for (qsizetype i = 0; i < sample.patches.size(); ++i)
        pairs.partners << (i < reference.patches.size() ? std::optional(i) : std::nullopt);
    for (qsizetype i = sample.patches.size(); i < reference.patches.size(); ++i)
        pairs.missing << i;
    pairs.any = !reference.patches.isEmpty() && !sample.patches.isEmpty();
    return pairs;
}

BatchRow rowOf(const CxfPatch& patch, const ColorTuple& against, std::optional<qsizetype> partner, float tolerance,
               const DifferenceFormula& formula)
{
    const ColorComparison result = compareLabColors(against, patch.lab, formula);
    return {patch.name, result, withinTolerance(static_cast<float>(result.delta_E), tolerance), against, patch.lab,
            partner};
}

} // namespace

BatchComparison compareEachPatch(const CxfDocument& reference, std::optional<qsizetype> referencePatch,
                                 const CxfDocument& sample, float tolerance, const DifferenceFormula& formula,
                                 std::optional<Pairing> pairing)
{
    BatchComparison batch{std::nullopt, {}, tolerance};
    batch.rows.reserve(sample.patches.size());
    if (referencePatch)
        pairing = Pairing::Reference;
    std::optional<Pairs> pairs;
    if (pairing != Pairing::Reference) {
        // Unasked, a reference of one patch is the one reference colour.
        const bool byName = pairing == Pairing::Name || (!pairing && reference.patches.size() > 1);
        if (byName)
            pairs = pairsByName(reference, sample);
        else if (pairing == Pairing::Order)
            pairs = pairsByOrder(reference, sample);
        if (pairs && (pairs->any || pairing))
            batch.pairing = byName ? Pairing::Name : Pairing::Order;
        else
            pairs.reset();
    }
    if (!pairs) {
        batch.pairing = Pairing::Reference;
        batch.referencePatch = referencePatch;
        batch.referenceColor = colorOfDocument(reference, referencePatch);
        for (const CxfPatch& patch : sample.patches)
            batch.rows << rowOf(patch, batch.referenceColor->lab, std::nullopt, tolerance, formula);
        return batch;
    }
    batch.missing = std::move(pairs->missing);
    for (const qsizetype missing : batch.missing)
        batch.missingNames << reference.patches[missing].name;
    batch.duplicateNames = std::move(pairs->duplicateNames);
    for (qsizetype i = 0; i < sample.patches.size(); ++i) {
        const CxfPatch& patch = sample.patches[i];
        if (const std::optional<qsizetype> partner = pairs->partners[i])
            batch.rows << rowOf(patch, reference.patches[*partner].lab, partner, tolerance, formula);
        else
            batch.rows << BatchRow{patch.name, {}, false, {}, patch.lab, std::nullopt, false};
    }
    return batch;
}

namespace {
constexpr std::pair<const char*, Pairing> kPairings[] = {
    {"name", Pairing::Name}, {"order", Pairing::Order}, {"reference", Pairing::Reference}};
}

QString textOfPairing(Pairing pairing)
{
    for (const auto& [text, value] : kPairings)
        if (value == pairing)
            return QString::fromLatin1(text);
    return QStringLiteral("reference");
}

std::optional<Pairing> pairingFromText(const QString& text)
{
    for (const auto& [name, value] : kPairings)
        if (text == QLatin1String(name))
            return value;
    return std::nullopt;
}
