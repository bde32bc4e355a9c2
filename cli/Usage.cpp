#include "cli/Usage.h"

#include <QCoreApplication>

namespace cli {

namespace {

// The choices every command that reads colours takes; the formula only where colours are compared.
QString choices(bool withFormula)
{
    QString text = withFormula ? tr("CHOICES (defaults: the preferences delta_E_formula, illuminant, observer):\n")
                               : tr("CHOICES (defaults: the preferences illuminant, observer):\n");
    if (withFormula)
        text += tr("  --metric F            the formula: cmc (2:1), cmc:L:C, de00 (1:1:1),\n"
                   "                        de00:KL:KC:KH, de94, de94t (textiles) or de76;\n"
                   "                        CMC(2:1) unless the preference says otherwise\n");
    text += tr("  --illuminant I        D50, D65, D55, D75, A, C or F1 … F12, for colours from\n"
               "                        spectra\n"
               "  --observer O          2 or 10 (degrees)\n"
               "  --condition NAME      the measurement condition by its name or mode (M0 … M3);\n"
               "                        otherwise the first that gives a colour\n");
    return text;
}

// What compare and report share: the tolerance, the patches chosen and the pairing.
QString comparing()
{
    return tr("  --tolerance T         the largest ΔE that matches (default: the formula's\n"
              "                        tolerance preference, see below)\n"
              "  --reference-patch P   the reference's patch P, by name or by number from 1\n"
              "  --sample-patch P      the sample's patch P, likewise\n"
              "  --illuminants LIST    several at once, such as D65/10,A/10,F11/10: the first is\n"
              "                        the primary (no --illuminant or --observer with it), the\n"
              "                        others compared again from the spectra, with the\n"
              "                        metamerism index from the primary; a patch passes only\n"
              "                        when it passes under all (not with --cgats)\n"
              "  --mi-metric F         the metamerism index's formula (default de76, ΔE*ab)\n"
              "  --mi-tolerance T      the largest metamerism index that passes\n");
}

QString pairing()
{
    return tr("  --pairing HOW         name (whenever names pair, the default), order (the i-th\n"
              "                        with the i-th) or reference (each with the reference's\n"
              "                        colour, as --reference-patch implies)\n"
              "  --strict              an unmatched or missing patch fails too\n");
}

QString help() { return tr("  -h, --help            show this help\n"); }

QString toleranceKeys()
{
    return tr("The tolerance is the chosen formula's preference: delta_E_CMC_tolerance (2.5\n"
              "unless set), delta_E_CIE2000_tolerance (2), delta_E_CIE1994_tolerance (2) or\n"
              "delta_E_CIE1976_tolerance (5), in ~/.config/labmatch/labmatch.ini.\n");
}

QString compareHelp()
{
    return tr("Usage: labmatch compare [OPTION]... [CHOICES] [--] REFERENCE.cxf SAMPLE.cxf\n"
              "       labmatch compare --each [OPTION]... [CHOICES] [--]\n"
              "                        REFERENCE.cxf SAMPLE.cxf\n"
              "\n"
              "Compares the CIELAB colour of the sample with that of the reference: ΔE with\n"
              "its lightness, chroma and hue parts, within the tolerance or outside it. A\n"
              "document's colour is the average of its patches unless one is chosen.\n"
              "\n")
           + comparing()
           + tr("  --json                print the result as JSON, at full precision\n"
                "  --each                compare every patch of the sample: with the reference\n"
                "                        patch of the same name whenever names pair (a patch\n"
                "                        without one is unmatched, a reference patch without one\n"
                "                        missing), otherwise with the reference's colour; it\n"
                "                        takes no --sample-patch\n"
                "With --each only:\n")
           + pairing()
           + tr("  --csv                 print the table as CSV, at full precision\n"
                "  --cgats               print the table as CGATS.17 text, at full precision\n"
                "  (--json, --csv and --cgats: one at a time)\n")
           + help() + '\n' + choices(true) + '\n' + toleranceKeys()
           + tr("\n"
                "Exit status: 0 within the tolerance (with --each: every paired patch), 1 outside\n"
                "it, 2 for a document that cannot be used or a usage error.\n");
}

QString reportHelp()
{
    return tr("Usage: labmatch report [OPTION]... [CHOICES] -o REPORT.pdf [--]\n"
              "                       REFERENCE.cxf SAMPLE.cxf\n"
              "\n"
              "Writes the comparison as a PDF/A-1b document for a customer: both documents,\n"
              "both colours in sRGB, the result and, for a sample of several patches and none\n"
              "chosen, every patch's comparison, paired as compare --each pairs them, and a\n"
              "summary. No display is needed.\n"
              "\n"
              "  -o, --output FILE     the PDF file to write, replaced only once the report is\n"
              "                        complete; - for standard output\n")
           + comparing() + pairing()
           + tr("  --title TEXT          the report's title (default: Color Comparison Report)\n"
                "  --job TEXT            the job, the customer, the operator and a note, printed\n"
                "  --customer TEXT       under the title where given\n"
                "  --operator TEXT\n"
                "  --note TEXT\n"
                "  --language LANG       the report's language: en (the default, with full\n"
                "                        stops) or de (German, with decimal commas)\n"
                "  --indices LIST        columns of the reference's and the sample's whiteness,\n"
                "                        tint, yellowness-e313 and yellowness-d1925 (yellowness:\n"
                "                        both), as list --indices computes them\n")
           + help() + '\n' + choices(true) + '\n' + toleranceKeys()
           + tr("\n"
                "Exit status: compare's (with several patches, --each's): 0 within the\n"
                "tolerance, 1 outside it, 2 for a document that cannot be used, a report that\n"
                "cannot be written or a usage error.\n");
}

QString listHelp()
{
    return tr("Usage: labmatch list [--json | --cgats] [CHOICES] [--] DOCUMENT.cxf\n"
              "\n"
              "Prints a document's patches: number, name, L*a*b* and whether the values are\n"
              "the document's own or computed from a spectrum, then what the document is.\n"
              "\n"
              "  --json                print the patches as JSON, at full precision\n"
              "  --cgats               print the patches as CGATS.17 text, at full precision\n"
              "  --indices LIST        columns of whiteness, tint, yellowness-e313 and\n"
              "                        yellowness-d1925 (yellowness: both), each under its own\n"
              "                        illuminant: whiteness and tint D65, E313 D65 (or C with\n"
              "                        --illuminant C), D1925 C/2°, with the observer chosen\n")
           + help() + '\n' + choices(false)
           + tr("\n"
                "Exit status: 0, or 2 for a document that cannot be used or a usage error.\n");
}

QString defaultsHelp()
{
    return tr("Usage: labmatch defaults read KEY\n"
              "       labmatch defaults write KEY VALUE\n"
              "\n"
              "read prints the value the program sees for KEY: the stored one, or the\n"
              "default. write stores VALUE under KEY, where a running window notices it; a\n"
              "value the key cannot take is refused. After read or write every argument is\n"
              "KEY or VALUE as given, even one that begins with -.\n"
              "\n")
           + help()
           + tr("\n"
                "Keys with a default: delta_E_formula (cmc:2:1), illuminant (D50), observer (2),\n"
                "delta_E_CMC_tolerance (2.5), delta_E_CIE2000_tolerance (2),\n"
                "delta_E_CIE1994_tolerance (2), delta_E_CIE1976_tolerance (5). Others:\n"
                "DisplayICCProfilePath, report_title, report_job, report_customer,\n"
                "report_operator. The preferences live in ~/.config/labmatch/labmatch.ini.\n"
                "\n"
                "Exit status: 0; 1 when read finds no value for KEY (standard output stays\n"
                "empty); 2 for a value refused, preferences that cannot be saved or a usage\n"
                "error.\n");
}

QString helpHelp()
{
    return tr("Usage: labmatch help [COMMAND]\n"
              "\n"
              "Shows the help of COMMAND (compare, report, list, defaults or help), as\n"
              "labmatch COMMAND --help does; without one, what labmatch --help shows.\n"
              "\n")
           + help()
           + tr("\n"
                "Exit status: 0, or 2 for a command that does not exist or a usage error.\n");
}

} // namespace

QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

QString overview()
{
    return tr("Usage: labmatch COMMAND [OPTION]... [--] DOCUMENT...\n"
              "       labmatch [--] [REFERENCE.cxf [SAMPLE.cxf]]\n"
              "\n"
              "Compares the CIELAB colour of a sample CxF document with that of a reference\n"
              "by a colour-difference formula, with its lightness, chroma and hue parts: by\n"
              "default the preference's (delta_E_formula), CMC(2:1) unless set. CGATS.17 text\n"
              "(.txt, .ti3, .it8) reads as a document too. Without a command the window opens,\n"
              "showing the documents given.\n"
              "\n"
              "Commands:\n"
              "  compare     compare two documents' colours, or every patch of a sample\n"
              "  report      write the comparison as a PDF report for a customer\n"
              "  list        print a document's patches\n"
              "  defaults    read or write a preference\n"
              "  help        show a command's help\n"
              "\n"
              "  -h, --help  show this help\n"
              "  --version   show the version\n"
              "  --          end the options: what follows is a document, even if it begins\n"
              "              with -\n"
              "\n"
              "labmatch help COMMAND (or labmatch COMMAND --help) shows a command's options.\n"
              "\n"
              "Exit status: 0 within the tolerance, 1 outside it, 2 for a document that cannot\n"
              "be used or a usage error; the window, 2 also without a display.\n");
}

std::optional<QString> helpOf(const QString& command)
{
    const std::pair<const char*, QString (*)()> helps[] = {
        {"compare", compareHelp}, {"report", reportHelp}, {"list", listHelp},
        {"defaults", defaultsHelp}, {"help", helpHelp},
    };
    for (const auto& [name, text] : helps)
        if (command == QLatin1String(name))
            return text();
    return std::nullopt;
}

QString usageError(const QString& command, const QString& what)
{
    const QString program = command.isEmpty() ? QStringLiteral("labmatch") : QStringLiteral("labmatch ") + command;
    return QStringLiteral("labmatch: ") + (command.isEmpty() ? QString() : command + QStringLiteral(": ")) + what +
           '\n' + tr("Try '%1 --help'.").arg(program) + '\n';
}

} // namespace cli
