#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "TestSupport.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int status;
    QString out, err;
};

class CommandLineTest : public testing::Test {
protected:
    CommandLineTest() : defaults(folder.filePath("labmatch.ini"))
    {
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}});
    }

    Outcome run(const QStringList& arguments)
    {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int status = runCommandLine(arguments, outStream, errStream, defaults);
        outStream.flush();
        errStream.flush();
        return {status, out, err};
    }

    // A file in the test's folder holding exactly these bytes.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QByteArray fixtureBytes(const QString& name)
    {
        QFile f(fixturePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir folder;
    UserDefaults defaults;
};

TEST_F(CommandLineTest, ComparesTheTwoSinglePatchFixtures)
{
    const Outcome r = run({"compare", fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    EXPECT_EQ(r.status, 1); // 3.5430 is outside 2.5
    EXPECT_EQ(r.out, QString("Reference: Reference \u2013\u2013 one patch\n"
                             "  D50 L*a*b*: 50.000, 20.000, 30.000\n"
                             "Sample:    Sample \u2013\u2013 one patch\n"
                             "  D50 L*a*b*: 52.000, 22.000, 28.000\n"
                             "ΔE CMC(2:1)      3.5430\n"
                             "ΔL               0.9189\n"
                             "ΔC              -0.2029\n"
                             "ΔH               3.4158\n"
                             "Δh (degrees)    -4.4292\n"
                             "Outside the tolerance of 2.5\n"));
    EXPECT_TRUE(r.err.isEmpty());
}

TEST_F(CommandLineTest, ToleranceFromThePreferenceOrTheOption)
{
    const QStringList files = {fixturePath("reference.cxf"), fixturePath("sample.cxf")};
    EXPECT_EQ(run(QStringList{"compare", "--tolerance", "4"} + files).status, 0);
    EXPECT_EQ(run(QStringList{"compare", "--tolerance=3.5"} + files).status, 1);
    defaults.setFloat(3.6f, PrefKey_delta_E_CMC_tolerance);
    const Outcome within = run(QStringList{"compare"} + files);
    EXPECT_EQ(within.status, 0);
    EXPECT_TRUE(within.out.endsWith("Within the tolerance of 3.6\n")) << within.out.toStdString();
    EXPECT_EQ(run(QStringList{"compare", "--tolerance", "lots"} + files).status, 2);
}

TEST_F(CommandLineTest, JsonAtFullPrecision)
{
    const Outcome r = run({"compare", "--json", fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    EXPECT_EQ(r.status, 1);
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_NEAR(json["delta_E"].toDouble(), 3.543010, 1e-6);
    EXPECT_NEAR(json["delta_L"].toDouble(), 0.918853, 1e-6);
    EXPECT_NEAR(json["delta_C"].toDouble(), -0.202930, 1e-6);
    EXPECT_NEAR(json["delta_H"].toDouble(), 3.415765, 1e-6);
    EXPECT_NEAR(json["delta_H_degrees"].toDouble(), -4.429239, 1e-6);
    EXPECT_EQ(json["tolerance"].toDouble(), 2.5);
    EXPECT_EQ(json["within_tolerance"].toBool(), false);
    EXPECT_EQ(json["reference"].toObject()["L"].toDouble(), 50);
    EXPECT_EQ(json["sample"].toObject()["label"].toString(), QString("Sample \u2013\u2013 one patch"));
}

TEST_F(CommandLineTest, HelpVersionAndUsageErrors)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: labmatch compare"));
    EXPECT_EQ(run({"--version"}).status, 0);
    EXPECT_EQ(run({"compare", fixturePath("reference.cxf")}).status, 2);
    EXPECT_EQ(run({"compare", "--frobnicate", "a", "b"}).status, 2);
    EXPECT_EQ(run({"juggle"}).status, 2);
}

TEST_F(CommandLineTest, ReadsAndWritesThePreferences)
{
    const Outcome registered = run({"defaults", "read", "delta_E_CMC_tolerance"});
    EXPECT_EQ(registered.status, 0);
    EXPECT_EQ(registered.out, "2.5\n");

    EXPECT_EQ(run({"defaults", "write", "delta_E_CMC_tolerance", "3"}).status, 0);
    EXPECT_EQ(run({"defaults", "read", "delta_E_CMC_tolerance"}).out, "3\n");
    EXPECT_EQ(UserDefaults(defaults.filePath()).floatForKey("delta_E_CMC_tolerance"), 3.0f); // stored in the file

    EXPECT_EQ(run({"defaults", "write", "delta_E_CMC_tolerance", "lots"}).status, 2);
    EXPECT_EQ(defaults.floatForKey("delta_E_CMC_tolerance"), 3.0f);
    const Outcome unknown = run({"defaults", "read", "no_such_key"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains("no value for no_such_key"));
    EXPECT_EQ(run({"defaults", "frobnicate"}).status, 2);
}

// Every kind of bad input ends with its message and status 2: no crash, no hang.
TEST_F(CommandLineTest, BadInputGivesItsMessage)
{
    const QString good = fixturePath("sample.cxf");
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    deep += "x";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    struct Case { QString path; QString message; };
    const Case cases[] = {
        {folder.filePath("missing.cxf"), "no such file"},
        {folder.path(), "is a folder"},
        {file("empty.cxf", ""), "Invalid XML data"},
        {file("binary.cxf", QByteArray("\x00\x01\x02\xff\xfe\x89PNG", 10)), "Invalid XML data"},
        {file("latin1.cxf", fixtureBytes("reference.cxf").replace("Reference", "R\xe9" "f\xe9" "rence")), "Invalid XML data"},
        {file("bomb.cxf", "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                          "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
                          "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]><l>&h;&h;&h;&h;&h;&h;&h;&h;</l>"),
         "Invalid XML data"},
        {file("deep.cxf", deep), "Invalid XML data"},
        {file("d65.cxf", fixtureBytes("d65.cxf")), "The Lab colors were not specified with D50 illuminant and 2° observer."},
        {file("cxf3.cxf", fixtureBytes("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf")),
         "No 'CxF' key in XML data"},
        {file("nocolor.cxf", fixtureBytes("reference.cxf").replace("<CxF:Color ", "<CxF:Ignored ").replace("</CxF:Color>", "</CxF:Ignored>")),
         "holds no colors"},
    };
    for (const Case& c : cases) {
        const Outcome r = run({"compare", c.path, good});
        EXPECT_EQ(r.status, 2) << c.path.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// Documents that must read: a byte-order mark, CRLF line ends, an external entity
// (never loaded), and a 50 MB project.
TEST_F(CommandLineTest, UnusualButValidDocumentsRead)
{
    const QByteArray reference = fixtureBytes("reference.cxf");
    const QByteArray withEntity = QByteArray(reference).replace(
        "<CxF:CxF ", "<!DOCTYPE CxF:CxF [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>\n<CxF:CxF ")
                                      .replace("<CxF:Creator>Labmatch test fixture", "<CxF:Creator>&secret;");
    QByteArray big = reference.left(reference.indexOf("<CxF:Color "));
    const QByteArray onePatch = reference.mid(reference.indexOf("<CxF:Color "),
                                              reference.indexOf("</CxF:Color>") + 12 - reference.indexOf("<CxF:Color "));
    while (big.size() < 50 * 1024 * 1024)
        big += onePatch;
    big += "</CxF:ColorSet></CxF:Palette></CxF:CxF>\n";

    const QString cases[] = {
        file("bom.cxf", "\xef\xbb\xbf" + reference),
        file("crlf.cxf", QByteArray(reference).replace("\n", "\r\n")),
        file("entity.cxf", withEntity),
        file("big.cxf", big),
    };
    for (const QString& path : cases) {
        const Outcome r = run({"compare", "--json", path, fixturePath("reference.cxf")});
        EXPECT_EQ(r.status, 0) << path.toStdString() << r.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        EXPECT_EQ(json["reference"].toObject()["L"].toDouble(), 50) << path.toStdString();
        EXPECT_EQ(json["delta_E"].toDouble(), 0);
    }
}

} // namespace
