#include "comparison/SpectrumSums.h"

std::optional<ColorTuple> SpectrumSums::XYZ(IlluminantObserver light, const std::optional<MeasuredSpectrum>& spectrum)
{
    if (!spectrum || spectrum->values.empty())
        return std::nullopt;
    const auto key = std::tuple(std::size_t(light.illuminant), std::size_t(light.observer), spectrum->startNm,
                                spectrum->increment, spectrum->values.size());
    auto found = weights_.find(key);
    if (found == weights_.end())
        found = weights_
                    .emplace(key, weights_for_reflectance_grid(light, spectrum->startNm, spectrum->increment,
                                                               spectrum->values.size()))
                    .first;
    const ColorTuple XYZ = XYZ_from_reflectance_values(found->second, spectrum->values.data(), spectrum->values.size());
    if (XYZ.alpha == 0)
        return std::nullopt;
    return XYZ;
}
