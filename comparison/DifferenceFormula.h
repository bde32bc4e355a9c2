// The colour-difference formula a user works to: as the preferences store it
// ("cmc:2:1", "de00:1:1:1", "de94", "de94t", "de76"), as the window names it,
// and which tolerance preference goes with it. The default is CMC(2:1).
#pragma once

#include <QString>

#include <optional>
#include <variant>

struct CMCFormula {
    double l = 2.0;
    double c = 1.0;
    bool operator==(const CMCFormula&) const = default;
};

struct CIEDE2000Formula {
    double kL = 1.0;
    double kC = 1.0;
    double kH = 1.0;
    bool operator==(const CIEDE2000Formula&) const = default;
};

struct CIE1994Formula {
    bool textiles = false; // graphic arts otherwise
    bool operator==(const CIE1994Formula&) const = default;
};

struct CIE1976Formula {
    bool operator==(const CIE1976Formula&) const = default;
};

using DifferenceFormula = std::variant<CMCFormula, CIEDE2000Formula, CIE1994Formula, CIE1976Formula>;

// A visitor of a formula made of one lambda per kind.
template <typename... Ts>
struct FormulaVisitor : Ts... {
    using Ts::operator()...;
};
// Clang before 17 deduces no aggregate's arguments by itself.
template <typename... Ts>
FormulaVisitor(Ts...) -> FormulaVisitor<Ts...>;

// "cmc:L:C" and "de00:KL:KC:KH" with finite positive weights in the C locale's
// form, "cmc" and "de00" alone for 2:1 and 1:1:1, "de94", "de94t", "de76";
// none for anything else.
std::optional<DifferenceFormula> differenceFormulaFromText(const QString& text);
// The preference's text, which reads back as the same formula.
QString textOfDifferenceFormula(const DifferenceFormula& formula);
// "ΔE CMC(2:1)", "ΔE00", "ΔE94 (graphic arts)", "ΔE94 (textiles)", "ΔE76".
QString displayNameOfDifferenceFormula(const DifferenceFormula& formula);
// The preference key of the largest difference that still matches under the formula.
QString toleranceKeyOfDifferenceFormula(const DifferenceFormula& formula);
