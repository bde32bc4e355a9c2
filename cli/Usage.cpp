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

QString databaseOption()
{
    return tr("  --database URL        the database: sqlite:PATH, or a lab's PostgreSQL server,\n"
              "                        postgresql://USER@HOST:PORT/NAME (HOST may be a socket\n"
              "                        folder, percent-encoded: %2Frun%2Fpostgresql); a password\n"
              "                        belongs in ~/.pgpass, never in the URL (default: the\n"
              "                        preference database, else\n"
              "                        $XDG_DATA_HOME/labmatch/labmatch.sqlite)\n");
}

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
              "       labmatch report --trial NUMBER [OPTION]... -o REPORT.pdf\n"
              "       labmatch report --standard NAME [OPTION]... -o REPORT.pdf [--] SAMPLE.cxf\n"
              "\n"
              "Writes the comparison as a PDF/A-1b document for a customer: both documents,\n"
              "both colours in sRGB, the result and, for a sample of several patches and none\n"
              "chosen, every patch's comparison, paired as compare --each pairs them, and a\n"
              "summary. No display is needed.\n"
              "\n"
              "  -o, --output FILE     the PDF file to write, replaced only once the report is\n"
              "                        complete; - for standard output\n")
           + tr("  --trial NUMBER        report a recorded trial from its stored figures (the\n"
                "                        files may be gone); no documents then\n"
                "  --standard NAME       compare the one SAMPLE with the standard NAME under its\n"
                "                        own choices, recording nothing\n")
           + databaseOption() + comparing() + pairing()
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
                "report_operator, database (the standards' database URL). The preferences\n"
                "live in ~/.config/labmatch/labmatch.ini.\n"
                "\n"
                "Exit status: 0; 1 when read finds no value for KEY (standard output stays\n"
                "empty); 2 for a value refused, preferences that cannot be saved or a usage\n"
                "error.\n");
}

QString standardHelp()
{
    return tr("Usage: labmatch standard add [OPTION]... [CHOICES] [--] NAME DOCUMENT\n"
              "       labmatch standard list [--json] [--database URL]\n"
              "       labmatch standard show [--json] [--database URL] [--] NAME\n"
              "       labmatch standard remove [--with-trials] [--json] [--database URL] [--] NAME\n"
              "\n"
              "Keeps a product's approved colour as a standard: the document's patches (names,\n"
              "L*a*b* under the primary illuminant, spectra where it holds them), its name and\n"
              "SHA-256, and the choices its trials are judged by. list prints the standards,\n"
              "show one with its patches, remove takes one away (its trials stay, listed under\n"
              "its name, unless --with-trials).\n"
              "\n"
              "  --patch P             keep the document's patch P only (by name or number from\n"
              "                        1): every sample patch is compared with it\n"
              "  --tolerance T         the largest ΔE that matches (default: the formula's\n"
              "                        tolerance preference)\n"
              "  --illuminants LIST    the primary first, then the secondaries: D65/10,A/10\n"
              "  --mi-metric F         the metamerism index's formula (default de76)\n"
              "  --mi-tolerance T      the largest metamerism index that passes\n"
              "  --pairing HOW         name, order or reference, as compare --each pairs\n"
              "  --replace             replace a standard of that name; the old version's\n"
              "                        trials stay linked to it\n"
              "  --with-trials         remove: the standard's trials go too\n"
              "  --json                print what is stored as JSON\n")
           + databaseOption() + help() + '\n' + choices(true)
           + tr("\n"
                "Exit status: 0; 2 for a name taken (without --replace) or unknown, a document\n"
                "that cannot be used, a database that cannot be used or a usage error.\n");
}

QString checkHelp()
{
    return tr("Usage: labmatch check [OPTION]... [--] NAME SAMPLE...\n"
              "\n"
              "Compares each sample with the standard NAME under the standard's own choices,\n"
              "prints what compare --each prints, and records a trial of each sample, all in\n"
              "one transaction: its time (UTC), the sample's path and SHA-256, the operator,\n"
              "the host, every patch's figures and the verdict. - reads a sample from\n"
              "standard input. The trials' numbers are told on standard error.\n"
              "\n"
              "  --operator NAME       who measured the samples\n"
              "  --note TEXT           a note kept with each trial\n"
              "  --json                print compare --each --json's table (an array of them\n"
              "                        for several samples)\n")
           + databaseOption() + help()
           + tr("\n"
                "Exit status: compare --each's: 0 when every sample passes, 1 when one fails,\n"
                "2 for a standard or sample that cannot be used, a database that cannot be\n"
                "written (nothing is recorded then) or a usage error.\n");
}

QString watchHelp()
{
    return tr("Usage: labmatch watch [OPTION]... --standard NAME [--] FOLDER\n"
              "\n"
              "A hot folder: each measurement the instrument's software saves into FOLDER is\n"
              "checked against the standard NAME once it is complete (written and closed, or\n"
              "moved in), as check does it, recorded as a trial and announced as one JSON line\n"
              "on standard output: {\"failed\":…,\"file\":…,\"passed\":…,\"patches\":…,\n"
              "\"report\":…,\"standard\":…,\"trial\":…,\"verdict\":\"pass\"}. Files there at\n"
              "the start are checked too, and a replaced file again, unless a trial of the\n"
              "standard records that file with that content already. A file that cannot be\n"
              "checked is told on standard error and skipped. Hidden files, sub-folders and\n"
              "temporary names (~, .tmp, .part) are left alone. SIGINT or SIGTERM stops the\n"
              "watch once the file in hand is done.\n"
              "\n"
              "  --standard NAME       the standard the measurements are checked against\n"
              "  --report-dir DIR      also write each trial's PDF report into DIR (another\n"
              "                        folder), named after the sample: SAMPLE.pdf\n"
              "  --once                check what the folder holds and exit\n"
              "  --operator NAME       who measures, kept with each trial\n")
           + databaseOption() + help()
           + tr("\n"
                "Exit status: with --once the worst of the files': 0 when every file passes (or\n"
                "there is none to check), 1 when one fails, 2 when one cannot be checked; 0 when\n"
                "a watch is stopped; 2 for a standard, folder or database that cannot be used\n"
                "or a usage error.\n");
}

QString trialsHelp()
{
    return tr("Usage: labmatch trials [OPTION]... [--] NAME\n"
              "\n"
              "Lists the trials of the standard NAME (of every version of it), newest first:\n"
              "each trial's number, time (UTC), verdict, patches, fails, mean and largest ΔE\n"
              "and the sample. labmatch report --trial NUMBER writes a trial's report.\n"
              "\n"
              "  --since DATE          trials from DATE (2027-01-31, or a time such as\n"
              "                        2027-01-31T14:30:00Z; UTC unless it says otherwise)\n"
              "  --until DATE          trials up to DATE, that day included\n"
              "  --json                print the trials as JSON\n"
              "  --csv                 print the trials as CSV\n")
           + databaseOption() + help()
           + tr("\n"
                "Exit status: 0; 2 for a name that no standard or trial has, a database that\n"
                "cannot be used or a usage error.\n");
}

QString helpHelp()
{
    return tr("Usage: labmatch help [COMMAND]\n"
              "\n"
              "Shows the help of COMMAND (compare, report, list, standard, check, trials,\n"
              "defaults or help), as\n"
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
              "  standard    keep, list, show or remove the standards\n"
              "  check       compare samples with a standard and record the trials\n"
              "  trials      list a standard's trials\n"
              "  watch       check each measurement saved into a folder against a standard\n"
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
        {"compare", compareHelp},   {"report", reportHelp}, {"list", listHelp},
        {"standard", standardHelp}, {"check", checkHelp},   {"trials", trialsHelp},   {"watch", watchHelp},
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
