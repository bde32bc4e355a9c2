#include "comparison/WhiteIndices.h"

#include "color/CIELabLuv.h"
#include "color/WhitenessYellowness.h"
#include "comparison/SpectrumSums.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>

namespace {

struct IndexText {
    Q_DECLARE_TR_FUNCTIONS(WhiteIndices)
};

struct Named {
    WhiteIndex index;
    const char* option;
    const char* key;
    const char* heading;
};

constexpr std::array<Named, 4> kIndices = {{
    {WhiteIndex::Whiteness, "whiteness", "whiteness", "W"},
    {WhiteIndex::Tint, "tint", "tint", "T"},
    {WhiteIndex::YellownessE313, "yellowness-e313", "yellowness_E313", "YI E313"},
    {WhiteIndex::YellownessD1925, "yellowness-d1925", "yellowness_D1925", "YI D1925"},
}};

const Named& namedOf(WhiteIndex index)
{
    for (const Named& named : kIndices)
        if (named.index == index)
            return named;
    return kIndices.front();
}

} // namespace

std::variant<QList<WhiteIndex>, QString> whiteIndicesFromText(const QString& text)
{
    QList<WhiteIndex> indices;
    const auto add = [&indices](WhiteIndex index) {
        if (!indices.contains(index))
            indices << index;
    };
    for (const QString& word : text.split(QLatin1Char(','))) {
        const QString name = word.trimmed();
        if (name == QLatin1String("yellowness")) {
            add(WhiteIndex::YellownessE313);
            add(WhiteIndex::YellownessD1925);
            continue;
        }
        bool known = false;
        for (const Named& named : kIndices)
            if (name == QLatin1String(named.option)) {
                add(named.index);
                known = true;
            }
        if (!known)
            return IndexText::tr("unknown index “%1”; accepted: whiteness, tint, yellowness, yellowness-e313, yellowness-d1925")
                .arg(name);
    }
    return indices;
}

QString textOfWhiteIndices(const QList<WhiteIndex>& indices)
{
    QStringList words;
    for (const WhiteIndex index : indices)
        words << QLatin1String(namedOf(index).option);
    return words.join(QLatin1Char(','));
}

QList<WhiteIndex> allWhiteIndices()
{
    QList<WhiteIndex> all;
    for (const Named& named : kIndices)
        all << named.index;
    return all;
}

QString headingOfWhiteIndex(WhiteIndex index) { return QString::fromUtf8(namedOf(index).heading); }
QString keyOfWhiteIndex(WhiteIndex index) { return QString::fromLatin1(namedOf(index).key); }

IlluminantObserver conditionOfWhiteIndex(WhiteIndex index, IlluminantObserver chosen)
{
    switch (index) {
    case WhiteIndex::YellownessD1925: return {Illuminant::C, Observer::CIE1931_2deg};
    case WhiteIndex::YellownessE313:
        return {chosen.illuminant == Illuminant::C ? Illuminant::C : Illuminant::D65, chosen.observer};
    default: return {Illuminant::D65, chosen.observer};
    }
}

namespace {

// A patch's XYZ under a condition: from its spectrum, or from its CIELAB read
// under that very condition.
class PatchTristimulus {
public:
    explicit PatchTristimulus(const CxfDocument& document, IlluminantObserver readUnder)
        : document_(document), readUnder_(readUnder)
    {
    }

    std::optional<ColorTuple> XYZ(const CxfPatch& patch, IlluminantObserver condition)
    {
        if (const auto XYZ = sums_.XYZ(condition, document_.spectra.at(patch.spectrum)))
            return XYZ;
        if (condition == readUnder_)
            return XYZ_from_Lab_with_white(patch.lab, XYZ_of_perfect_diffuser(condition));
        return std::nullopt;
    }

private:
    const CxfDocument& document_;
    IlluminantObserver readUnder_;
    SpectrumSums sums_;
};

// The perfect diffuser's chromaticity under D65 as CIE 15:2004 prints it for
// the whiteness formula, which its worked figures use.
Chromaticity whitenessWhite(Observer observer)
{
    return observer == Observer::CIE1964_10deg ? Chromaticity{0.3138, 0.3310} : Chromaticity{0.3127, 0.3290};
}

} // namespace

QList<QList<std::optional<double>>> whiteIndicesOfPatches(const CxfDocument& document,
                                                         const QList<WhiteIndex>& indices, IlluminantObserver chosen)
{
    PatchTristimulus tristimulus(document, chosen);
    QList<QList<std::optional<double>>> rows;
    rows.reserve(document.patches.size());
    for (const CxfPatch& patch : document.patches) {
        QList<std::optional<double>>& values = rows.emplace_back();
        for (const WhiteIndex index : indices) {
            const IlluminantObserver condition = conditionOfWhiteIndex(index, chosen);
            const auto XYZ = tristimulus.XYZ(patch, condition);
            if (!XYZ) {
                values << std::nullopt;
                continue;
            }
            switch (index) {
            case WhiteIndex::Whiteness:
            case WhiteIndex::Tint: {
                const WhitenessTint wt =
                    cie_whiteness_tint(*XYZ, whitenessWhite(condition.observer), condition.observer);
                values << (index == WhiteIndex::Whiteness ? wt.whiteness : wt.tint);
                break;
            }
            case WhiteIndex::YellownessE313: values << yellowness_ASTM_E313(*XYZ, condition); break;
            case WhiteIndex::YellownessD1925: values << yellowness_ASTM_D1925(*XYZ); break;
            }
        }
    }
    return rows;
}
