// What the report tests share: the program and poppler's tools run as a user
// runs them, and charts of many patches written for a test.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "color/ColorBasics.h"

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Without a display of any kind: the report needs none.
inline QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

inline ProgramRun runCommand(const QString& program, const QStringList& arguments,
                             const QProcessEnvironment& environment = withoutDisplay())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

inline ProgramRun runLabmatch(const QStringList& arguments)
{
    return runCommand(QStringLiteral(LABMATCH_PROGRAM), arguments);
}

// pdftotext's text of the pages (all of them by default), laid out as printed.
inline QString pdfText(const QString& pdf, int first = 0, int last = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (first > 0)
        arguments << QStringLiteral("-f") << QString::number(first) << QStringLiteral("-l") << QString::number(last);
    return runCommand(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-")).out;
}

inline int pdfPageCount(const QString& pdf)
{
    const QString info = runCommand(QStringLiteral("pdfinfo"), {pdf}).out;
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

struct ChartPatch {
    QString name;
    ColorTuple lab;
};

// A document of the older CxF form, D50/2° CIELAB, as the instrument software saves it.
inline bool writeChart(const QString& path, const QString& name, const QList<ChartPatch>& patches)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<CxF:CxF xmlns:CxF=\"http://colorexchangeformat.com/v2\"><CxF:Palette>"
                      "<CxF:ColorSet ColorSetName=\"" +
                      name.toUtf8() +
                      "\"><CxF:CollectionColorSpaceSpecification><CxF:ColorSpaceSpecificationSpectrumTristimulus>"
                      "<CxF:FieldOfView>FieldOfView_2_Degree</CxF:FieldOfView><CxF:IlluminationOptions>"
                      "<CxF:Illuminant>Illuminant_D50</CxF:Illuminant></CxF:IlluminationOptions>"
                      "</CxF:ColorSpaceSpecificationSpectrumTristimulus></CxF:CollectionColorSpaceSpecification>\n";
    for (const ChartPatch& patch : patches)
        text += "<CxF:Color ColorName=\"" + patch.name.toUtf8() + "\"><CxF:ColorSpaceCIELab><CxF:L>" +
                QByteArray::number(patch.lab.c1) + "</CxF:L><CxF:A>" + QByteArray::number(patch.lab.c2) +
                "</CxF:A><CxF:B>" + QByteArray::number(patch.lab.c3) + "</CxF:B></CxF:ColorSpaceCIELab></CxF:Color>\n";
    text += "</CxF:ColorSet></CxF:Palette></CxF:CxF>\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
