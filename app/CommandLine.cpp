#include "app/CommandLine.h"

#include "app/AppDelegate.h"
#include "app/ColorComparison.h"
#include "app/CxfImport.h"
#include "platform/UserDefaults.h"
#include "views/CXFParser.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

constexpr int kExitMatch = 0;
constexpr int kExitMismatch = 1;
constexpr int kExitUnusable = 2;

QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

QString usage()
{
    return tr("Usage: labmatch compare [--json] [--tolerance T] REFERENCE.cxf SAMPLE.cxf\n"
              "       labmatch defaults read KEY | defaults write KEY VALUE\n"
              "       labmatch [REFERENCE.cxf [SAMPLE.cxf]]\n"
              "\n"
              "Compares the CIELAB colour (D50, 2°) of a sample CxF document with that of a\n"
              "reference by CMC(2:1), with its lightness, chroma and hue parts.\n"
              "\n"
              "  --json          print the result as one JSON object, at full precision\n"
              "  --tolerance T   the largest ΔE that matches (default: the preference, 2.5)\n"
              "  --help          show this help\n"
              "  --version       show the version\n"
              "\n"
              "Exit status: 0 within the tolerance, 1 outside it, 2 for a document that\n"
              "cannot be used.\n"
              "\n"
              "The preferences live in ~/.config/labmatch/labmatch.ini; the key\n"
              "delta_E_CMC_tolerance holds the tolerance (2.5 unless set).\n");
}

struct Document {
    QString path;
    CxfColor color;
};

// The document's colour, or a message for standard error.
std::variant<Document, QString> readDocument(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return tr("%1: no such file").arg(path);
    if (info.isDir())
        return tr("%1: is a folder, not a CxF document").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tr("%1: cannot be read: %2").arg(path, file.errorString());
    // Text that is not UTF-8 counts as no text, which is no XML.
    const QString text = textOfCXFDocument(file.readAll()).value_or(QString());
    const CxfImport import = importCXFDocument(text);
    if (const auto* color = std::get_if<CxfColor>(&import))
        return Document{path, *color};
    const CxfRefusal& refusal = std::get<CxfRefusal>(import);
    if (!refusal.alertTitle.isEmpty())
        return QStringLiteral("%1: %2 %3").arg(path, refusal.alertTitle, refusal.alertMessage);
    if (!refusal.logLine.isEmpty())
        return QStringLiteral("%1: %2").arg(path, refusal.logLine);
    return tr("%1: the document holds no colors").arg(path);
}

QString labLine(const ColorTuple& lab)
{
    return QString::asprintf("D50 L*a*b*: %.3f, %.3f, %.3f", lab.c1, lab.c2, lab.c3);
}

QJsonObject jsonOf(const Document& document)
{
    const ColorTuple& lab = document.color.lab;
    return {{"file", document.path}, {"label", document.color.label}, {"L", lab.c1}, {"a", lab.c2}, {"b", lab.c3}};
}

void printText(QTextStream& out, const Document& reference, const Document& sample, const ColorComparison& result,
               float tolerance, bool within)
{
    out << tr("Reference: %1").arg(reference.color.label) << '\n' << "  " << labLine(reference.color.lab) << '\n'
        << tr("Sample:    %1").arg(sample.color.label) << '\n' << "  " << labLine(sample.color.lab) << '\n';
    const auto row = [&out](const QString& name, double value) {
        out << name.leftJustified(14) << QString::asprintf("%9.4f", value) << '\n';
    };
    row(tr("ΔE CMC(2:1)"), result.delta_E);
    row(tr("ΔL"), result.delta_L);
    row(tr("ΔC"), result.delta_C);
    row(tr("ΔH"), result.delta_H);
    row(tr("Δh (degrees)"), result.delta_H_deg);
    out << (within ? tr("Within the tolerance of %1") : tr("Outside the tolerance of %1")).arg(tolerance) << '\n';
}

void printJson(QTextStream& out, const Document& reference, const Document& sample, const ColorComparison& result,
               float tolerance, bool within)
{
    const QJsonObject object{
        {"reference", jsonOf(reference)},
        {"sample", jsonOf(sample)},
        {"delta_E", result.delta_E},
        {"delta_L", result.delta_L},
        {"delta_C", result.delta_C},
        {"delta_H", result.delta_H},
        {"delta_H_degrees", result.delta_H_deg},
        {"tolerance", static_cast<double>(tolerance)},
        {"within_tolerance", within},
    };
    out << QJsonDocument(object).toJson(QJsonDocument::Indented);
}

int compare(const QStringList& arguments, QTextStream& out, QTextStream& err, const UserDefaults& defaults)
{
    bool json = false;
    std::optional<float> tolerance;
    QStringList files;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--json")) {
            json = true;
        } else if (argument == QLatin1String("--tolerance") || argument.startsWith(QLatin1String("--tolerance="))) {
            const QString value = argument.contains('=') ? argument.section('=', 1) : arguments.value(++i);
            bool ok = false;
            tolerance = value.toFloat(&ok); // locale-independent
            if (!ok) {
                err << tr("labmatch: the tolerance “%1” is not a number").arg(value) << '\n';
                return kExitUnusable;
            }
        } else if (argument.startsWith(QLatin1String("--")) && argument != QLatin1String("--")) {
            err << tr("labmatch: unknown option %1").arg(argument) << '\n' << usage();
            return kExitUnusable;
        } else if (argument != QLatin1String("--")) {
            files << argument;
        }
    }
    if (files.size() != 2) {
        err << usage();
        return kExitUnusable;
    }

    const auto reference = readDocument(files[0]);
    const auto sample = readDocument(files[1]);
    bool unusable = false;
    for (const auto* document : {&reference, &sample})
        if (const auto* message = std::get_if<QString>(document)) {
            err << "labmatch: " << *message << '\n';
            unusable = true;
        }
    if (unusable)
        return kExitUnusable;

    const Document& ref = std::get<Document>(reference);
    const Document& smp = std::get<Document>(sample);
    const ColorComparison result = compareLabColors(ref.color.lab, smp.color.lab);
    const float limit = tolerance.value_or(defaults.floatForKey(PrefKey_delta_E_CMC_tolerance));
    const bool within = withinTolerance(static_cast<float>(result.delta_E), limit);
    (json ? printJson : printText)(out, ref, smp, result, limit, within);
    return within ? kExitMatch : kExitMismatch;
}

// "read KEY" prints the value the program sees (stored, or the registered
// default); "write KEY VALUE" stores it, where a running window notices it.
int readOrWriteDefault(const QStringList& arguments, QTextStream& out, QTextStream& err, UserDefaults& defaults)
{
    const QString verb = arguments.value(0), key = arguments.value(1);
    if (verb == QLatin1String("read") && arguments.size() == 2) {
        const QVariant value = defaults.objectForKey(key);
        if (!value.isValid()) {
            err << tr("labmatch: no value for %1").arg(key) << '\n';
            return kExitMismatch;
        }
        out << value.toString() << '\n';
        return 0;
    }
    if (verb == QLatin1String("write") && arguments.size() == 3) {
        const QString value = arguments[2];
        bool isNumber = false;
        value.toFloat(&isNumber);
        if (key == PrefKey_delta_E_CMC_tolerance && !isNumber) {
            err << tr("labmatch: the tolerance “%1” is not a number").arg(value) << '\n';
            return kExitUnusable;
        }
        defaults.setObject(value, key);
        return 0;
    }
    err << usage();
    return kExitUnusable;
}

} // namespace

int runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err, UserDefaults& defaults)
{
    const QString& command = arguments.value(0);
    if (command.isEmpty() || command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << usage();
        return 0;
    }
    if (command == QLatin1String("--version")) {
        out << "labmatch " << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    if (command == QLatin1String("compare"))
        return compare(arguments.mid(1), out, err, defaults);
    if (command == QLatin1String("defaults"))
        return readOrWriteDefault(arguments.mid(1), out, err, defaults);
    err << tr("labmatch: unknown command %1").arg(command) << '\n' << usage();
    return kExitUnusable;
}
