#include "color/ReflectanceLab.h"

#include "color/CIELabLuv.h"

#include <cmath>

bool isUsableLabValue(double value) { return std::isfinite(value) && std::fabs(value) <= 1000; }

std::optional<ColorTuple> labOfXYZ(const ColorTuple& XYZ, IlluminantObserver choice)
{
    if (XYZ.alpha == 0)
        return std::nullopt;
    ColorTuple lab = Lab_from_XYZ_with_white(XYZ, XYZ_of_perfect_diffuser(choice));
    if (!isUsableLabValue(lab.c1) || !isUsableLabValue(lab.c2) || !isUsableLabValue(lab.c3))
        return std::nullopt;
    lab.alpha = 1.0;
    return lab;
}

std::optional<ColorTuple> labOfReflectance(const std::vector<spectral_nm_e>& spectrum, IlluminantObserver choice)
{
    return labOfXYZ(XYZ_from_reflectance_spectrum(choice, spectrum.data(), spectrum.size()), choice);
}

std::optional<ColorTuple> ReflectanceOnGrids::labOf(uint32_t startNm, uint32_t increment, const double* values,
                                                    std::size_t count)
{
    const auto grid = std::make_tuple(startNm, increment, count);
    auto known = _weights.find(grid);
    if (known == _weights.end())
        known = _weights.emplace(grid, weights_for_reflectance_grid(_choice, startNm, increment, count)).first;
    return labOfXYZ(XYZ_from_reflectance_values(known->second, values, count), _choice);
}
