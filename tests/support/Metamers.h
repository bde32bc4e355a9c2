// Metameric pairs for the tests of several illuminants: reflectances on a
// 10 nm grid, 400-700 nm, that give the same tristimulus values under one light
// and different ones under others, and the CGATS text that holds them.
#pragma once

#include "color/Reflectance.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cmath>
#include <utility>

namespace metamers {

inline constexpr uint32_t kFirst = 400, kStep = 10;
inline constexpr std::size_t kBands = 31;
using Curve = std::array<double, kBands>;

inline const IlluminantObserver kD65{Illuminant::D65, Observer::CIE1964_10deg};
inline const IlluminantObserver kA{Illuminant::A, Observer::CIE1964_10deg};
inline const IlluminantObserver kF11{Illuminant::F11, Observer::CIE1964_10deg};

// A curve plus a metameric black for the light: what the light's sums cannot
// see of a bump, the bump less its projection on the three weight vectors.
inline Curve metamerOf(const Curve& curve, IlluminantObserver light)
{
    const ReflectanceGridWeights weights = weights_for_reflectance_grid(light, kFirst, kStep, kBands);
    std::array<std::array<double, kBands>, 3> w{};
    for (std::size_t k = 0; k < kBands; ++k) {
        w[0][k] = weights.perSample[k].c1;
        w[1][k] = weights.perSample[k].c2;
        w[2][k] = weights.perSample[k].c3;
    }
    Curve bump{};
    for (std::size_t k = 0; k < kBands; ++k)
        bump[k] = 0.15 * std::sin(2 * M_PI * double(k) / 12.0);
    // Solve (W Wᵀ) c = W bump by Cramer's rule, then take Wᵀ c away.
    double G[3][3], r[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = 0;
        for (std::size_t k = 0; k < kBands; ++k)
            r[i] += w[i][k] * bump[k];
        for (int j = 0; j < 3; ++j) {
            G[i][j] = 0;
            for (std::size_t k = 0; k < kBands; ++k)
                G[i][j] += w[i][k] * w[j][k];
        }
    }
    const auto det = [](double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    double c[3];
    for (int col = 0; col < 3; ++col) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = j == col ? r[i] : G[i][j];
        c[col] = det(m) / det(G);
    }
    Curve metamer = curve;
    for (std::size_t k = 0; k < kBands; ++k)
        metamer[k] += bump[k] - (c[0] * w[0][k] + c[1] * w[1][k] + c[2] * w[2][k]);
    return metamer;
}

inline QByteArray cgatsOf(const QList<std::pair<QString, Curve>>& patches)
{
    QByteArray text = "CGATS.17\nNUMBER_OF_FIELDS 33\nBEGIN_DATA_FORMAT\nSAMPLE_ID SAMPLE_NAME";
    for (std::size_t k = 0; k < kBands; ++k)
        text += " SPECTRAL_NM_" + QByteArray::number(kFirst + kStep * k);
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + QByteArray::number(patches.size()) + "\nBEGIN_DATA\n";
    for (qsizetype i = 0; i < patches.size(); ++i) {
        text += QByteArray::number(i + 1) + " \"" + patches[i].first.toUtf8() + "\"";
        for (double value : patches[i].second)
            text += ' ' + QByteArray::number(value, 'g', 9);
        text += '\n';
    }
    return text + "END_DATA\n";
}

struct Pair {
    Curve reference, sample;
};

// A ramp and its metamer under D65/10°.
inline Pair metamericPair()
{
    Curve reference{};
    for (std::size_t k = 0; k < kBands; ++k)
        reference[k] = 0.35 + 0.25 * double(k) / (kBands - 1);
    return {reference, metamerOf(reference, kD65)};
}

} // namespace metamers
