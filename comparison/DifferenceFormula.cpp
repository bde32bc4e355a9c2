#include "comparison/DifferenceFormula.h"

#include "comparison/PreferenceDefaults.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <vector>

namespace {

// Weights of a formula: finite, above 0, nothing around them.
std::optional<std::vector<double>> weightsFromTexts(const QStringList& texts)
{
    std::vector<double> weights;
    for (const QString& text : texts) {
        bool ok = false;
        const double weight = text.toDouble(&ok); // the C locale's form
        if (!ok || text != text.trimmed() || !std::isfinite(weight) || weight <= 0.0)
            return std::nullopt;
        weights.push_back(weight);
    }
    return weights;
}

QString weightText(double weight) { return QString::number(weight, 'g', QLocale::FloatingPointShortest); }

} // namespace

std::optional<DifferenceFormula> differenceFormulaFromText(const QString& text)
{
    if (text == QLatin1String("de94"))
        return CIE1994Formula{false};
    if (text == QLatin1String("de94t"))
        return CIE1994Formula{true};
    if (text == QLatin1String("de76"))
        return CIE1976Formula{};

    const QStringList fields = text.split(QLatin1Char(':'));
    const QString& name = fields.front();
    const auto weights = weightsFromTexts(fields.mid(1));
    if (!weights)
        return std::nullopt;
    if (name == QLatin1String("cmc")) {
        if (weights->empty())
            return CMCFormula{};
        if (weights->size() == 2)
            return CMCFormula{(*weights)[0], (*weights)[1]};
    } else if (name == QLatin1String("de00")) {
        if (weights->empty())
            return CIEDE2000Formula{};
        if (weights->size() == 3)
            return CIEDE2000Formula{(*weights)[0], (*weights)[1], (*weights)[2]};
    }
    return std::nullopt;
}

QString textOfDifferenceFormula(const DifferenceFormula& formula)
{
    return std::visit(FormulaVisitor{
                          [](const CMCFormula& f) {
                              return QStringLiteral("cmc:%1:%2").arg(weightText(f.l), weightText(f.c));
                          },
                          [](const CIEDE2000Formula& f) {
                              return QStringLiteral("de00:%1:%2:%3")
                                  .arg(weightText(f.kL), weightText(f.kC), weightText(f.kH));
                          },
                          [](const CIE1994Formula& f) {
                              return f.textiles ? QStringLiteral("de94t") : QStringLiteral("de94");
                          },
                          [](const CIE1976Formula&) { return QStringLiteral("de76"); },
                      },
                      formula);
}

QString displayNameOfDifferenceFormula(const DifferenceFormula& formula)
{
    return std::visit(FormulaVisitor{
                          [](const CMCFormula& f) {
                              return QStringLiteral("ΔE CMC(%1:%2)").arg(weightText(f.l), weightText(f.c));
                          },
                          [](const CIEDE2000Formula&) { return QStringLiteral("ΔE00"); },
                          [](const CIE1994Formula& f) {
                              // Its weights differ by application: the name tells which.
                              return f.textiles ? QStringLiteral("ΔE94 (textiles)")
                                                : QStringLiteral("ΔE94 (graphic arts)");
                          },
                          [](const CIE1976Formula&) { return QStringLiteral("ΔE76"); },
                      },
                      formula);
}

QString toleranceKeyOfDifferenceFormula(const DifferenceFormula& formula)
{
    return std::visit(FormulaVisitor{
                          [](const CMCFormula&) { return PrefKey_delta_E_CMC_tolerance; },
                          [](const CIEDE2000Formula&) { return PrefKey_delta_E_CIE2000_tolerance; },
                          [](const CIE1994Formula&) { return PrefKey_delta_E_CIE1994_tolerance; },
                          [](const CIE1976Formula&) { return PrefKey_delta_E_CIE1976_tolerance; },
                      },
                      formula);
}
