#include "cli/Usage.h"

#include <QCoreApplication>

namespace cli {

QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

QString usage()
{
    return tr("Usage: labmatch compare [--json] [--tolerance T] [--reference-patch P] [--sample-patch P]\n"
              "                        [CHOICES] REFERENCE.cxf SAMPLE.cxf\n"
              "       labmatch compare --each [--json | --csv | --cgats] [--tolerance T]\n"
              "                        [--reference-patch P] [CHOICES] REFERENCE.cxf SAMPLE.cxf\n"
              "       labmatch report [--tolerance T] [--reference-patch P] [--sample-patch P]\n"
              "                       [CHOICES] -o REPORT.pdf REFERENCE.cxf SAMPLE.cxf\n"
              "       labmatch list [--json | --cgats] [--illuminant I] [--observer O] [--condition NAME]\n"
              "                        DOCUMENT.cxf\n"
              "       labmatch defaults read KEY | defaults write KEY VALUE\n"
              "       labmatch [REFERENCE.cxf [SAMPLE.cxf]]\n"
              "\n"
              "Compares the CIELAB color (D50, 2°) of a sample CxF document with that of a\n"
              "reference by CMC(2:1), with its lightness, chroma and hue parts. A document's\n"
              "color is the average of its patches unless one is chosen. CGATS.17 text\n"
              "(.txt, .ti3, .it8) reads as a document too.\n"
              "\n"
              "  --json                print the result as JSON, at full precision\n"
              "  --tolerance T         the largest ΔE that matches (default: the preference, 2.5)\n"
              "  --reference-patch P   the reference's patch P, by name or by number from 1\n"
              "  --sample-patch P      the sample's patch P, likewise\n"
              "  --each                compare every patch of the sample: with the reference\n"
              "                        patch of the same name when every sample patch's name is\n"
              "                        one reference patch's, otherwise (and with\n"
              "                        --reference-patch) with the reference's color\n"
              "  --csv                 with --each, print the table as CSV, at full precision\n"
              "  --cgats               with --each or list, print CGATS.17 text, at full precision\n"
              "  -o, --output FILE     with report, the PDF file to write (replaced only once\n"
              "                        the report is complete)\n"
              "\n"
              "CHOICES (defaults: the preferences delta_E_formula, illuminant, observer):\n"
              "  --metric F            cmc (2:1), cmc:L:C, de00 (1:1:1), de00:KL:KC:KH, de94,\n"
              "                        de94t (textiles) or de76\n"
              "  --illuminant I        D50, D65, D55, D75 or A, for colours from spectra\n"
              "  --observer O          2 or 10 (degrees)\n"
              "  --condition NAME      the measurement condition by its name or mode (M0 … M3);\n"
              "                        otherwise the first that gives a colour\n"
              "  --help                show this help\n"
              "  --version             show the version\n"
              "\n"
              "report writes the comparison as a PDF/A-1b document for a customer: both\n"
              "documents, both colors in sRGB, the result and, for a sample of several patches\n"
              "and none chosen, every patch's comparison and a summary. Its exit status is\n"
              "compare's (with several patches, --each's).\n"
              "\n"
              "list prints a document's patches: number, name, L*a*b* (D50, 2°) and whether\n"
              "the values are the document's own or computed from a spectrum.\n"
              "\n"
              "Exit status: 0 within the tolerance (with --each: every patch), 1 outside it,\n"
              "2 for a document that cannot be used or a usage error.\n"
              "\n"
              "The preferences live in ~/.config/labmatch/labmatch.ini; the key\n"
              "delta_E_CMC_tolerance holds the tolerance (2.5 unless set) of CMC, and\n"
              "delta_E_CIE2000_tolerance, delta_E_CIE1994_tolerance and\n"
              "delta_E_CIE1976_tolerance those of the other formulas.\n");
}

} // namespace cli
