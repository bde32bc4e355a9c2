/*
 * Exercises the labmatch command line end to end: arguments go in, and the exit status, standard
 * output and standard error are compared with exact expectations. Most tests run a command inside
 * the test process, against a preference store in a temporary folder, so typed options and stored
 * preferences can be checked together. The rest start the built program through QProcess, where
 * the environment, standard input, file modes or raw argument bytes matter. Inputs are fixture
 * documents or small documents generated on the spot, and expected figures are either literals or
 * recomputed with the library's own colour functions. Status 0 means success or within tolerance,
 * 1 a comparison outside it or a key without a value, and 2 an error.
 */
#include "window/AppDelegate.h"
#include "comparison/ColorComparison.h"
#include "cli/CommandLine.h"
#include "documents/CxfImport.h"
#include "documents/DocumentOpener.h"
#include "comparison/PreferenceDefaults.h"
#include "color/ColorDifference.h"
#include "tests/support/ByteNames.h"
#include "tests/support/CommandRun.h"
#include "tests/LogCapture.h"
#include "tests/support/Fixtures.h"
#include "platform/FileDescriptor.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringEncoder>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/Metamers.h"

#include <cmath>

#include <fcntl.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Fixture for commands run inside the test process. Each test gets its own object, and so a fresh
// folder and a fresh store; a preference written by one test cannot reach another.
class CommandLineTest : public testing::Test {
protected:
    // The store's path lies inside the temporary folder, so the preferences of whoever runs the
    // tests are neither read nor changed. No file exists there until a test stores something,
    // which several tests check.
    CommandLineTest() : defaults(folder.filePath("labmatch.ini"))
    {
        // A registered default answers a read while nothing is stored. 2.5 is chosen to be exact
        // in binary, so the tests can print it and compare it without rounding.
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}});
    }

    // Passes the fixture's own store, so a value set through defaults in a test is what the next
    // command sees, without a reload from disk.
    Outcome run(const QStringList& arguments) { return runCommand(arguments, defaults); }

    // A file in the test's folder holding exactly these bytes.
    QString file(const QString& name, const QByteArray& bytes) { return writtenFile(folder, name, bytes); }

    // Uses EXPECT rather than ASSERT because an ASSERT needs a function returning void. If the
    // open fails, the test is marked failed and goes on with empty bytes.
    QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Returns a copy, so callers may chain replace(), which changes the array in place, without
    // touching the fixture on disk.
    QByteArray fixtureBytes(const QString& name) { return bytesOf(fixturePath(name)); }

    // An old-form document of these patches, measured for D50 and 2°; tabs and
    // line breaks in names kept as character references.
    QString oldForm(const QString& name, const QList<CxfPatch>& patches)
    {
        QString colors;
        // The escaping order matters: toHtmlEscaped first, then tab and line break. The other way
        // round the ampersand of "&#9;" would itself be escaped. Written raw, a tab in an
        // attribute would be turned into a space by the XML parser. Numbers go through arg() with
        // its default of six significant digits, so 123.456789 is written as 123.457, and NAN as a
        // word that is no number.
        for (const CxfPatch& p : patches)
            colors += QStringLiteral("<CxF:Color ColorName=\"%1\"><CxF:ColorSpaceCIELab><CxF:L>%2</CxF:L>"
                                     "<CxF:A>%3</CxF:A><CxF:B>%4</CxF:B></CxF:ColorSpaceCIELab></CxF:Color>")
                          .arg(p.name.toHtmlEscaped().replace('\t', "&#9;").replace('\n', "&#10;"))
                          .arg(p.lab.c1)
                          .arg(p.lab.c2)
                          .arg(p.lab.c3);
        // The finished colours replace the single %1 of the frame. The stated illuminant D50 and
        // the 2 degree field are what the default choices accept, so these documents read without
        // any option.
        return file(name, QStringLiteral(
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<CxF:CxF xmlns:CxF=\"http://colorexchangeformat.com/v2\"><CxF:Palette>"
                              "<CxF:ColorSet ColorSetName=\"Untitled palette\"><CxF:CollectionColorSpaceSpecification>"
                              "<CxF:ColorSpaceSpecificationSpectrumTristimulus><CxF:FieldOfView>FieldOfView_2_Degree"
                              "</CxF:FieldOfView><CxF:IlluminationOptions>"
                              "<CxF:Illuminant>Illuminant_D50</CxF:Illuminant></CxF:IlluminationOptions>"
                              "</CxF:ColorSpaceSpecificationSpectrumTristimulus>"
                              "</CxF:CollectionColorSpaceSpecification>%1</CxF:ColorSet></CxF:Palette></CxF:CxF>\n")
                              .arg(colors)
                              .toUtf8());
    }

    // Runs a command, checks its status and returns its output parsed, whether the top level is an
    // array (list) or an object (compare). Output that is no JSON gives an empty object, whose
    // members then read as zero or empty, so the checks that follow fail where they expect
    // something else.
    QJsonValue json(const QStringList& arguments, int status)
    {
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, status) << arguments.join(' ').toStdString() << '\n' << r.err.toStdString();
        const QJsonDocument document = QJsonDocument::fromJson(r.out.toUtf8());
        return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    }

    // Must stay declared before defaults: members are built in this order, and the store's path is
    // taken from the folder. Destruction runs the other way, so the store goes before the folder
    // is deleted.
    QTemporaryDir folder;
    UserDefaults defaults;
};

const QString kColorPort = QStringLiteral("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf");
// The three patches A1, A2 and A3 of batch-a.cxf, in document order. Generated documents reuse
// these colours under other names or in another order to steer the pairing.
const ColorTuple kBatchA[] = {{50, 10, -10, 1}, {52, 12, -8, 1}, {54, 14, -6, 1}};
// The mean of the three: L (50 + 52 + 54) / 3 = 52, a (10 + 12 + 14) / 3 = 12, b (-10 - 8 - 6) / 3
// = -8. It equals A2, so a comparison of A2 with the average gives exactly 0.
const ColorTuple kBatchAAverage = {52, 12, -8, 1};

TEST_F(CommandLineTest, ComparesTheTwoSinglePatchFixtures)
{
    const Outcome r = run({"compare", fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    EXPECT_EQ(r.status, 1); // 3.5618 is outside 2.5
    // The deltas are the formula's weighted terms, not plain differences: L differs by 2 but ΔL is
    // 0.9189. Their squares add up to the square of ΔE: 0.8444 + 0.0412 + 11.8006 is about 12.686,
    // whose root is 3.5618. Δh is the change of hue angle, about 51.84 - 56.31 degrees, while ΔH
    // is printed positive although the angle falls.
    EXPECT_EQ(r.out, QString("Reference: Reference \u2013\u2013 one patch\n"
                             "  D50 L*a*b*: 50.000, 20.000, 30.000\n"
                             "Sample:    Sample \u2013\u2013 one patch\n"
                             "  D50 L*a*b*: 52.000, 22.000, 28.000\n"
                             "ΔE CMC(2:1)      3.5618\n"
                             "ΔL               0.9189\n"
                             "ΔC              -0.2029\n"
                             "ΔH               3.4352\n"
                             "Δh (degrees)    -4.4672\n"
                             "Outside the tolerance of 2.5\n"));
    // A result outside the tolerance is an answer, told by status 1 and the last line; standard
    // error stays empty for it.
    EXPECT_TRUE(r.err.isEmpty());
}

TEST_F(CommandLineTest, ToleranceFromThePreferenceOrTheOption)
{
    // With ΔE 3.5618 for this pair, a tolerance of 4 passes and 3.5 fails. The two runs also cover
    // both spellings, the value as the next argument and the value after an equals sign.
    const QStringList files = {fixturePath("reference.cxf"), fixturePath("sample.cxf")};
    EXPECT_EQ(run(QStringList{"compare", "--tolerance", "4"} + files).status, 0);
    EXPECT_EQ(run(QStringList{"compare", "--tolerance=3.5"} + files).status, 1);
    // 3.6 has no exact float: widened to double it is 3.5999999…, yet the verdict line must show
    // 3.6. The difference of 3.5618 still lies within it, so the status turns to 0 with no option
    // given.
    defaults.setFloat(3.6f, PrefKey_delta_E_CMC_tolerance);
    const Outcome within = run(QStringList{"compare"} + files);
    EXPECT_EQ(within.status, 0);
    EXPECT_TRUE(within.out.endsWith("Within the tolerance of 3.6\n")) << within.out.toStdString();
    EXPECT_EQ(run(QStringList{"compare", "--tolerance", "lots"} + files).status, 2);
}

TEST_F(CommandLineTest, JsonAtFullPrecision)
{
    // Members derived by the formula are compared to within 1e-6, the precision of the literals.
    // The tolerance 2.5 and the L of 50 are exact in binary and are therefore compared for
    // equality.
    const Outcome r = run({"compare", "--json", fixturePath("reference.cxf"), fixturePath("sample.cxf")});
    EXPECT_EQ(r.status, 1);
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_NEAR(json["delta_E"].toDouble(), 3.561759, 1e-6);
    EXPECT_NEAR(json["delta_L"].toDouble(), 0.918853, 1e-6);
    EXPECT_NEAR(json["delta_C"].toDouble(), -0.202930, 1e-6);
    EXPECT_NEAR(json["delta_H"].toDouble(), 3.435208, 1e-6);
    EXPECT_NEAR(json["delta_H_degrees"].toDouble(), -4.467159, 1e-6);
    EXPECT_EQ(json["tolerance"].toDouble(), 2.5);
    EXPECT_EQ(json["within_tolerance"].toBool(), false);
    EXPECT_EQ(json["reference"].toObject()["L"].toDouble(), 50);
    EXPECT_EQ(json["sample"].toObject()["label"].toString(), QString("Sample \u2013\u2013 one patch"));
}

// Every misuse of every command: one line saying what is wrong, then where its
// help is, and nothing on standard output. A usage error is told before any
// document is looked at.
TEST_F(CommandLineTest, AUsageErrorIsOneLineAndWhereTheHelpIs)
{
    const QString a = fixturePath("batch-a.cxf");
    // Rows that name this file show the order of the checks. If documents were opened before the
    // arguments were judged, they would end with "no such file" instead of the usage error.
    const QString missing = folder.filePath("missing.cxf");
    // The command column decides which help the second line names. For a word that is no command,
    // such as "juggle" or the "lst" given to help, there is no command's help to point to, so it
    // stays empty and the program's own is named.
    const struct {
        QStringList arguments;
        QString what;
        QString command; // whose help the error points to; empty: the program's
    } cases[] = {
        {{"compare", a}, "compare: expected two documents, got one", "compare"},
        {{"compare", a, a, a}, "compare: expected two documents, got three", "compare"},
        {{"compare", "--frobnicate", a, a}, "compare: unknown option '--frobnicate'", "compare"},
        {{"compare", "--frobnicate=1", a, a}, "compare: unknown option '--frobnicate'", "compare"},
        {{"compare", "-x", a, a}, "compare: unknown option '-x'", "compare"},
        {{"compare", "--json=yes", a, a}, "compare: option '--json' takes no value", "compare"},
        {{"compare", a, a, "--reference-patch"}, "compare: option '--reference-patch' needs a value", "compare"},
        {{"compare", "--each", "--sample-patch", "1", a, a},
         "compare: --each compares every sample patch; it takes no --sample-patch", "compare"},
        {{"compare", "--strict", a, a}, "compare: --pairing and --strict are for the table of --each", "compare"},
        {{"compare", "--csv", a, a}, "compare: --csv prints the table of --each", "compare"},
        {{"compare", "--each", "--pairing", "sideways", a, a},
         "compare: unknown pairing “sideways”; accepted: name, order, reference", "compare"},
        {{"compare", "--tolerance", "lots", a, missing},
         "compare: the tolerance “lots” is not a finite number of 0 or more", "compare"},
        {{"compare", "--observer", "5", missing, missing}, "compare: unknown observer “5”; accepted: 2, 10", "compare"},
        {{"list"}, "list: expected one document, got none", "list"},
        {{"list", a, a}, "list: expected one document, got two", "list"},
        {{"list", "--csv", a}, "list: unknown option '--csv'", "list"},
        {{"list", "-o", "out.txt", a}, "list: unknown option '-o'", "list"},
        {{"list", "--json", "--cgats", missing}, "list: --json or --cgats, not both", "list"},
        {{"defaults"}, "defaults: expected read KEY or write KEY VALUE", "defaults"},
        {{"defaults", "frobnicate"}, "defaults: unknown action 'frobnicate'; expected read or write", "defaults"},
        {{"defaults", "read"}, "defaults: read needs a KEY", "defaults"},
        {{"defaults", "read", "observer", "illuminant"}, "defaults: read takes one KEY; 'illuminant' is one too many",
         "defaults"},
        {{"defaults", "write", "observer"}, "defaults: write needs a KEY and a VALUE", "defaults"},
        {{"defaults", "--global", "read", "observer"}, "defaults: unknown option '--global'", "defaults"},
        {{"help", "list", "compare"}, "help: expected one command, got 2", "help"},
        {{"help", "--all"}, "help: unknown option '--all'", "help"},
        {{"help", "lst"}, "unknown command 'lst'; did you mean list?", ""},
        {{"juggle"}, "unknown command 'juggle'", ""},
        {{"comapre", a, a}, "unknown command 'comapre'; did you mean compare?", ""},
        {{"--bogus"}, "unknown option '--bogus'", ""},
    };
    // SCOPED_TRACE adds the arguments to each failure of the row, since the expectations below are
    // the same for the whole table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome r = run(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        const QString program = c.command.isEmpty() ? "labmatch" : "labmatch " + c.command;
        // Splitting at line breaks gives three parts: the message, the hint and an empty one after
        // the last break. Comparing the whole list therefore also proves that nothing else is
        // printed and that the output ends with a line break.
        EXPECT_EQ(r.err.split('\n'), QStringList({"labmatch: " + c.what, "Try '" + program + " --help'.", ""}));
    }
    // A counter-check: a correct option standing where "--bogus" stood is accepted.
    EXPECT_EQ(run({"--version"}).status, 0);
}

TEST_F(CommandLineTest, ReadsAndWritesThePreferences)
{
    // Nothing has been stored yet, so this read is answered from the registered defaults, and a
    // registered value counts as found: status 0.
    const Outcome registered = run({"defaults", "read", "delta_E_CMC_tolerance"});
    EXPECT_EQ(registered.status, 0);
    EXPECT_EQ(registered.out, "2.5\n");

    EXPECT_EQ(run({"defaults", "write", "delta_E_CMC_tolerance", "3"}).status, 0);
    EXPECT_EQ(run({"defaults", "read", "delta_E_CMC_tolerance"}).out, "3\n");
    // A second store opened on the same path sees just what is in the file. Reading through
    // defaults would also succeed if the value had been kept in memory alone.
    EXPECT_EQ(UserDefaults(defaults.filePath()).floatForKey("delta_E_CMC_tolerance"), 3.0f); // stored in the file

    // A refused write must leave the earlier value in place, so the 3 stored above is read back
    // afterwards.
    EXPECT_EQ(run({"defaults", "write", "delta_E_CMC_tolerance", "lots"}).status, 2);
    EXPECT_EQ(defaults.floatForKey("delta_E_CMC_tolerance"), 3.0f);
    // A key with neither a stored nor a registered value is status 1, apart from the 2 of wrong
    // usage, so a script can tell an unset key from its own mistake.
    const Outcome unknown = run({"defaults", "read", "no_such_key"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(unknown.err.contains("no value for no_such_key"));
    EXPECT_EQ(run({"defaults", "frobnicate"}).status, 2);
}

// The window's lists are stored as their options read them, or emptied; what
// no option would take is refused and nothing is stored.
TEST_F(CommandLineTest, TheWindowsListsAreWrittenAsTheirOptionsReadThem)
{
    // The rows share one store and their order counts. The refused lists follow the row that
    // emptied illuminants, so they must leave it empty; "-1" must leave the 0.8 of the row before,
    // and "whiteness,gloss" the two names stored before it. "D65/10,A" is refused as its second
    // entry has no observer, "D65/10,D65/10" as it names a light twice.
    const struct {
        const char* key;
        const char* value;
        int status;
    } cases[] = {
        {"illuminants", "D65/10,A/10,F11/10", 0}, {"illuminants", "", 0},
        {"illuminants", "D65/10,A", 2},           {"illuminants", "D65/10,D65/10", 2},
        {"mi_tolerance", "0.8", 0},               {"mi_tolerance", "-1", 2},
        {"indices", "whiteness,yellowness", 0},   {"indices", "whiteness,gloss", 2},
    };
    for (const auto& c : cases) {
        // Taken before each write, as this is what a refused write has to leave behind.
        const QString before = defaults.objectForKey(c.key).toString();
        const Outcome r = run({"defaults", "write", c.key, c.value});
        EXPECT_EQ(r.status, c.status) << c.key << ' ' << c.value << ' ' << r.err.toStdString();
        // Reads through a newly opened store, so the check is of the file's content and not of
        // what the running store remembers.
        EXPECT_EQ(UserDefaults(defaults.filePath()).objectForKey(c.key).toString(), c.status == 0 ? c.value : before)
            << c.key << ' ' << c.value;
    }
}

// A typed tolerance is a finite number of 0 or more. A stored one that is no
// finite number counts as the default, said once; a stored negative leaves
// every difference outside it.
TEST_F(CommandLineTest, BadTolerancesTypedAndStored)
{
    const QStringList files = {fixturePath("reference.cxf"), fixturePath("sample.cxf")}; // ΔE 3.5618
    // 1e400 is too large for a double. 1e39 fits a double but not a 32-bit float, which ends near
    // 3.4e38, and the tolerance is held as a float; both are refused rather than becoming
    // infinite.
    for (const QString typed : {"nan", "inf", "-inf", "-1", "1e400", "1e39", "abc", ""})
        for (const QStringList& arguments : {QStringList{"compare", "--tolerance", typed} + files,
                                             QStringList{"defaults", "write", PrefKey_delta_E_CMC_tolerance, typed}}) {
            const Outcome r = run(arguments);
            EXPECT_EQ(r.status, 2) << arguments.join(' ').toStdString();
            EXPECT_EQ(r.err, "labmatch: " + arguments[0] + ": the tolerance “" + typed +
                                 "” is not a finite number of 0 or more\nTry 'labmatch " + arguments[0] + " --help'.\n");
            EXPECT_TRUE(r.out.isEmpty());
        }
    // None of the refused writes may have created the store. This has to be checked here, before
    // the loop below stores values itself.
    EXPECT_FALSE(QFileInfo::exists(defaults.filePath()));

    // A value planted in the store directly, past the checks a typed value goes through, with the
    // status and the verdict it leads to.
    struct Stored {
        QString value;
        int status;
        QString verdict;
    };
    // "abc" has to come first of the values that are no finite number, because the one message
    // expected at the end quotes it. "-1" is finite, so it is kept as it stands and shown in the
    // verdict, and no difference can lie within it.
    const Stored cases[] = {
        {"abc", 1, "Outside the tolerance of 2.5"}, {"1e400", 1, "Outside the tolerance of 2.5"},
        {"nan", 1, "Outside the tolerance of 2.5"}, {"-1", 1, "Outside the tolerance of -1"},
        {"4", 0, "Within the tolerance of 4"},
    };
    // Has to exist before the first comparison, as the message is expected during that run. It
    // goes on collecting through all five, which is how a repeated message would be noticed.
    LogCapture log;
    for (const Stored& c : cases) {
        // An empty optional means that the value was stored. ASSERT ends the test here, since a
        // run after a failed store would judge the wrong value.
        ASSERT_EQ(defaults.setObject(c.value, PrefKey_delta_E_CMC_tolerance), std::nullopt);
        const Outcome r = run(QStringList{"compare"} + files);
        EXPECT_EQ(r.status, c.status) << c.value.toStdString();
        EXPECT_TRUE(r.out.endsWith(c.verdict + "\n")) << r.out.toStdString();
    }
    // Three of the stored values are no finite number, yet one line is expected: once "abc" has
    // been reported, "1e400" and "nan" fall back to 2.5 in silence.
    EXPECT_EQ(log.lines, QStringList{"labmatch: the stored delta_E_CMC_tolerance “abc” is not a finite number; 2.5 is used"});
}

TEST_F(CommandLineTest, AChangeThatCannotBeSavedFailsWithItsReason)
{
    const Outcome noKey = run({"defaults", "write", "", "v"});
    EXPECT_EQ(noKey.status, 2);
    // The whole of standard error is this one line, without the hint at the help that a usage
    // error has.
    EXPECT_EQ(noKey.err, "labmatch: a preference key cannot be empty\n");

    ASSERT_TRUE(QDir().mkpath(defaults.filePath())); // a folder in the file's place
    const Outcome folderInPlace = run({"defaults", "write", "delta_E_CMC_tolerance", "3"});
    EXPECT_EQ(folderInPlace.status, 2);
    EXPECT_EQ(folderInPlace.err, "labmatch: cannot save the preferences in " + defaults.filePath() + ": it is a folder\n");
    // The value that could not be saved must not linger in memory either; the read still gives the
    // registered 2.5.
    EXPECT_EQ(run({"defaults", "read", "delta_E_CMC_tolerance"}).out, "2.5\n");
}

// A store whose mode has no write bit is refused with status 2 and left as it
// is, by root and, where the test is root, by another user who may write in
// its folder.
TEST_F(CommandLineTest, AReadOnlyStoreIsRefusedWhoeverWrites)
{
    // The user and group number that Linux systems give to "nobody", an account that owns nothing
    // in the test's folders.
    constexpr uid_t kNobody = 65534;
    QTemporaryDir home;
    const QString configuration = home.filePath(".config");
    ASSERT_TRUE(QDir(home.path()).mkpath(".config/labmatch"));
    // QTemporaryDir makes its folder for the owner alone. Without passage through it the other
    // user would fail to reach the store at all, and the test would see a different refusal.
    for (const QString& path : {home.path(), configuration})
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    // Anyone may create, rename and delete in this folder, so a new file could be put in the
    // store's place. The store's own mode is then the one thing that forbids the change.
    ASSERT_EQ(::chmod(QFile::encodeName(configuration + "/labmatch").constData(), 0777), 0);
    const QString store = configuration + "/labmatch/labmatch.ini";
    const QByteArray contents = "[General]\ndelta_E_CMC_tolerance=2\n";
    writtenFile(home, ".config/labmatch/labmatch.ini", contents);
    // Root may write to a file whatever its mode, so a refusal under root can come only from a
    // look at the mode bits, not from a failing open.
    ASSERT_EQ(::chmod(QFile::encodeName(store).constData(), 0444), 0);
    // The inode and mode taken now are compared after each attempt, to tell a store left alone
    // from one that was replaced.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(store).constData(), &before), 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables lead to the same scratch folder, so the program looks for its store there
    // whichever of them it goes by.
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", configuration);
    for (const bool asAnotherUser : {false, true}) {
        SCOPED_TRACE(asAnotherUser ? "another user" : "the owner");
        if (asAnotherUser && ::geteuid() != 0)
            continue; // only root runs a program as another user
        QProcess program;
        program.setProcessEnvironment(environment);
        if (asAnotherUser)
            program.setChildProcessModifier([] {
                // Runs in the child between fork and exec. The group goes first, because a process
                // that has given up root may no longer change its group. _exit leaves without
                // running the parent's exit handlers in the copy, and 127 differs from the
                // expected 2, so a failed change of user shows up in the exit code.
                if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                    ::_exit(127);
            });
        program.start(QStringLiteral(LABMATCH_PROGRAM), {"defaults", "write", "delta_E_CMC_tolerance", "3"});
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), 2);
        EXPECT_EQ(program.readAllStandardError().toStdString(),
                  ("labmatch: cannot save the preferences in " + store + ": it is read-only (mode 0444)\n").toStdString());
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(store).constData(), &after), 0);
        // Saving by writing a new file and renaming it over the old one would give another inode
        // even with equal contents, so inode, mode and bytes are all compared.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(bytesOf(store), contents);
    }
}

// Every kind of bad input ends with its message and status 2: no crash, no hang,
// and nothing read from a device or a folder (a FIFO is read: see the tests of
// streams). The device is left out where there is no right to make one.
// Columns count characters from 1.
TEST_F(CommandLineTest, BadInputGivesItsMessage)
{
    const QString good = fixturePath("sample.cxf");
    const QByteArray reference = fixtureBytes("reference.cxf");
    // 100000 elements inside one another, a hundred times the limit of 1000. A reader that
    // descends by recursion without a limit could run out of stack on it.
    const QByteArray deep = "<CXF>" + QByteArray("<a>").repeated(100000) + "x" + QByteArray("</a>").repeated(100000) +
                            "</CXF>";
    // Each entity holds ten of the one before: a is 10 characters, b 100, and so on up to h with
    // 100 million. The eight uses of h in the element would expand to 800 million characters from
    // a document of less than a kilobyte.
    const QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">"
                            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                            "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                            "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
                            "<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]><l>&h;&h;&h;&h;&h;&h;&h;&h;</l>";
    const QString device = folder.filePath("zero.cxf"); // what /dev/zero is
    // Making a device takes privileges. Where mknod fails, the row below gets an empty path and
    // the loop passes over it, so the rest of the test still runs for an ordinary user.
    const bool madeDevice = mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    // Two links that point at each other. Opening either one follows the circle until the system
    // gives up with its error for too many links.
    QFile::link(folder.filePath("loop-b.cxf"), folder.filePath("loop-a.cxf"));
    QFile::link(folder.filePath("loop-a.cxf"), folder.filePath("loop-b.cxf"));
    const QString sparse = file("sparse.cxf", "");
    // Extends the empty file to 2 GiB without writing, so it takes next to no disk space and reads
    // as zero bytes. off_t(2) is widened before the shift, because 2 << 30 is one more than a
    // 32-bit int can hold. The first byte is already refused, so the length should cost nothing.
    ASSERT_EQ(truncate(QFile::encodeName(sparse).constData(), off_t(2) << 30), 0);

    const QString unusable = "The specified Lab colors cannot be used for comparison. ";
    struct Case { QString path; QString message; };
    // The binary row gives its length because its first byte is zero and would otherwise end the
    // text. The "\xe9" pieces are split from what follows, as an "f" would be read as another hex
    // digit. In bad-utf8.cxf the stray byte is the 28th character but the 29th byte, since the "é"
    // before it takes two bytes; the message must say 28.
    const Case cases[] = {
        {folder.filePath("missing.cxf"), "no such file"},
        {folder.path(), "is a folder, not a CxF document"},
        {madeDevice ? device : QString(), "is a device, not a CxF document"},
        {folder.filePath("loop-a.cxf"), "too many levels of symbolic links"},
        {sparse, "Invalid XML data: line 1, column 1: not well-formed (invalid token)"},
        {file("empty.cxf", ""), "Invalid XML data: line 1, column 1: no element found"},
        {file("binary.cxf", QByteArray("\x00\x01\x02\xff\xfe\x89PNG", 10)),
         "Invalid XML data: line 1, column 1: not well-formed (invalid token)"},
        // Undeclared, the text must be UTF-8: an ISO-8859-1 "é" is not.
        {file("latin1.cxf", QByteArray(reference).replace("\"Reference\"", "\"R\xe9" "f\xe9" "rence\"")),
         "Invalid XML data: line 18, column 30: not well-formed (invalid token)"},
        {file("bad-utf8.cxf", "<CxF:CxF>\n  <CxF:Palette ok=\"\xc3\xa9\" bad=\"\xc3(\"/>\n</CxF:CxF>"),
         "Invalid XML data: line 2, column 28: not well-formed (invalid token)"},
        {file("bomb.cxf", bomb), "Invalid XML data: entity expansion beyond the limit"},
        {file("deep.cxf", deep), "Invalid XML data: nested deeper than 1000 elements"},
        {file("huge-l.cxf", QByteArray(reference).replace("<CxF:L>50<", "<CxF:L>3.4e38<")),
         unusable + "The CxF:L value “3.4e38” of the color “Reference” lies outside −1000 … 1000."},
        {file("d65.cxf", fixtureBytes("d65.cxf")),
         unusable + "The Lab colors were not specified with D50 illuminant and 2° observer."},
        {file("cxf3-d65.cxf", fixtureBytes("cxf3-default-namespace-unicode-names-synthetic.cxf")),
         unusable + "The Lab colors were not specified with D50 illuminant and 2° observer."},
        {file("other.cxf", "<?xml version=\"1.0\"?><Palette/>"), "No 'CxF' key in XML data"},
        {file("nocolor.cxf", QByteArray(reference).replace("<CxF:Color ", "<CxF:Ignored ").replace("</CxF:Color>", "</CxF:Ignored>")),
         "the document holds no colors"},
    };
    for (const Case& c : cases) {
        if (c.path.isEmpty())
            continue;
        const QString expected = "labmatch: " + c.path + ": " + c.message + "\n";
        // The bad document is tried first, alone, and second in a table. The message has to be the
        // same in all three, so it cannot depend on the command or on the document's place.
        for (const QStringList& arguments : {QStringList{"compare", c.path, good}, QStringList{"list", c.path},
                                             QStringList{"compare", "--each", "--csv", good, c.path}}) {
            const Outcome r = run(arguments);
            EXPECT_EQ(r.status, 2) << arguments.join(' ').toStdString();
            // Converted to std::string so that a failure prints readable text for the whole
            // message, path included.
            EXPECT_EQ(r.err.toStdString(), expected.toStdString());
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
}

// The documents are read at once; what is wrong with them is told in their
// order, the first told first however long it takes to find.
TEST_F(CommandLineTest, TwoBadDocumentsAreToldInTheirOrder)
{
    // The lone "<" makes the document ill-formed at its very end, so the parser goes through
    // 400000 elements before it finds the error, while a missing file fails at once.
    const QString slow = file("slow.cxf", "<CxF:CxF>" + QByteArray("<CxF:Palette/>").repeated(400000) + "<");
    const QString missing = folder.filePath("missing.cxf");
    // Both orders are run. With the slow document first, a report written as soon as a fault is
    // found would name the missing one first and fail the test.
    for (const auto& [first, second] : {std::pair{slow, missing}, std::pair{missing, slow}}) {
        const Outcome r = run({"compare", first, second});
        EXPECT_EQ(r.status, 2);
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << r.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith("labmatch: " + first + ": ")) << r.err.toStdString();
        EXPECT_TRUE(lines[1].startsWith("labmatch: " + second + ": ")) << r.err.toStdString();
    }
}

// The encodings XML allows read alike: UTF-16 in either byte order with its
// byte-order mark, and a declared ISO-8859-1. Each form, and an older-form
// document whose prefix is bound to the CxF3 namespace.
TEST_F(CommandLineTest, EveryEncodingXMLAllowsReadsAlike)
{
    // Only the encoding named in the XML declaration is changed here; the bytes themselves are
    // converted separately. Both must agree, or the reader would be told one encoding and given
    // another.
    const auto declared = [](const QByteArray& utf8, const char* encoding) {
        return QString::fromUtf8(utf8).replace("encoding=\"UTF-8\"", QStringLiteral("encoding=\"%1\"").arg(encoding));
    };
    // The byte-order mark is asked for explicitly, as it is what tells a reader which of the two
    // byte orders follows.
    const auto encoded = [](const QString& text, QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    const QByteArray accented = fixtureBytes("batch-a.cxf").replace("Batch A", "Lot \xc3\xa9t\xc3\xa9");
    const QByteArray cxf1 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CXF><Name>Gr\xc3\xa9y</Name><SampleSet>"
                            "<Sample><Name>G</Name><SampleAttribute><Spectrum><Value Name=\"500\">0.5</Value>"
                            "<Value Name=\"510\">0.5</Value></Spectrum></SampleAttribute></Sample></SampleSet></CXF>";
    const QByteArray boundToCxF3 = fixtureBytes("reference.cxf").replace("http://colorexchangeformat.com/v2",
                                                                        "http://colorexchangeformat.com/CxF3-core");
    // The last document is changed to claim D50, because a D65 document is refused under the
    // default choices and could not be listed at all.
    const QByteArray documents[] = {
        accented,
        cxf1,
        boundToCxF3,
        fixtureBytes("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf"),
        fixtureBytes("cxf3-default-namespace-unicode-names-synthetic.cxf").replace("D65", "D50"),
    };
    for (const QByteArray& utf8 : documents) {
        // The UTF-8 form sets the expectation for the others. If it does not read, ASSERT ends the
        // test, since comparing failures with one another would prove nothing.
        const Outcome expected = run({"list", file("utf8.cxf", utf8)});
        ASSERT_EQ(expected.status, 0) << expected.err.toStdString();
        QList<QByteArray> others = {encoded(declared(utf8, "UTF-16"), QStringConverter::Utf16LE),
                                    encoded(declared(utf8, "UTF-16"), QStringConverter::Utf16BE)};
        const QString text = QString::fromUtf8(utf8);
        // ISO-8859-1 covers the characters below 0x100. A document with any other character is
        // left out of that form, as the conversion would replace it and the listing would rightly
        // differ.
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; }))
            others << declared(utf8, "ISO-8859-1").toLatin1();
        for (const QByteArray& bytes : others) {
            const Outcome r = run({"list", file("other.cxf", bytes)});
            EXPECT_EQ(r.status, 0) << r.err.toStdString();
            // The forms lie in files of other names, so equal output also requires that the
            // listing does not show the path.
            EXPECT_EQ(r.out.toStdString(), expected.out.toStdString());
        }
    }
}

// Documents that must read: a byte-order mark, CRLF line ends, an external entity
// (never loaded), and a 50 MB project.
TEST_F(CommandLineTest, UnusualButValidDocumentsRead)
{
    const QByteArray reference = fixtureBytes("reference.cxf");
    // The document type is put in front of the first "<CxF:CxF ", the root element, and the
    // creator's text is made to use the entity. A parser that insisted on loading it, or refused
    // it, would not give the status 0 asked for below.
    const QByteArray withEntity = QByteArray(reference).replace(
        "<CxF:CxF ", "<!DOCTYPE CxF:CxF [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>\n<CxF:CxF ")
                                      .replace("<CxF:Creator>Labmatch test fixture", "<CxF:Creator>&secret;");
    // Splits the fixture into what stands before its colour and the colour itself. The 12 is the
    // length of "</CxF:Color>", so the piece ends after the closing tag.
    QByteArray big = reference.left(reference.indexOf("<CxF:Color "));
    const QByteArray onePatch = reference.mid(reference.indexOf("<CxF:Color "),
                                              reference.indexOf("</CxF:Color>") + 12 - reference.indexOf("<CxF:Color "));
    // Repeats that one patch up to 50 MiB. As all patches are equal, their average is still L 50
    // and the difference from the fixture exactly 0, just as for the small documents.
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
        // Exact zero is expected: the changes made to the documents leave the numbers alone, so no
        // rounding can come in.
        EXPECT_EQ(json["delta_E"].toDouble(), 0);
    }
}

TEST_F(CommandLineTest, ListsThePatchesOfADocument)
{
    const Outcome text = run({"list", fixturePath(kColorPort)});
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 144 + 1); // heading, patches, the document
    // simplified() turns the table's padding into single spaces, so the check does not depend on
    // the widths of the columns.
    EXPECT_EQ(lines[1].simplified(), "1 1 17.642 1.077 0.334 " + sourceName(CxfPatch::Source::Lab));
    EXPECT_TRUE(lines[144].simplified().startsWith("144 144 ")) << lines[144].toStdString();
    EXPECT_EQ(lines.last(), QString("CxF3 document “ColorPort Custom Target: correctionset1”: 144 patches"));

    const QJsonArray patches = json({"list", "--json", fixturePath(kColorPort)}, 0).toArray();
    ASSERT_EQ(patches.size(), 144);
    const QJsonObject first = patches[0].toObject();
    EXPECT_EQ(first["index"].toInt(), 1);
    EXPECT_EQ(first["name"].toString(), "1");
    // The same value is printed as 17.642 in the table above. JSON must carry all the digits, so
    // that a program reading it can compute from it.
    EXPECT_EQ(first["L"].toDouble(), 17.64167); // as the document writes it, not rounded for printing
    EXPECT_EQ(first["a"].toDouble(), 1.076669);
    EXPECT_EQ(first["b"].toDouble(), 0.3338588);
    EXPECT_EQ(first["source"].toString(), sourceName(CxfPatch::Source::Lab));
    EXPECT_EQ(patches[143].toObject()["index"].toInt(), 144);

    // Values from spectra, one measurement condition of two, an object of the other left out.
    const QString twoConditions = QStringLiteral("cxf3-default-namespace-spectral-edge-cases-comments-synthetic.cxf");
    // The condition's name is taken from the reader itself, not written out here. The listing is
    // therefore checked against what the reader chose.
    const QString condition = std::get<CxfDocument>(readCXFDocument(fixtureText(twoConditions).toUtf8())).condition;
    ASSERT_FALSE(condition.isEmpty());
    const Outcome spectral = run({"list", fixturePath(twoConditions)});
    EXPECT_EQ(spectral.status, 0) << spectral.err.toStdString();
    EXPECT_TRUE(spectral.out.contains("Extreme Reflectance Sample")) << spectral.out.toStdString();
    EXPECT_FALSE(spectral.out.contains("Fluorescent Material"));
    // The source is named once in each row, so the count is the number of patches whose values
    // were computed from spectra.
    EXPECT_EQ(spectral.out.count(sourceName(CxfPatch::Source::Spectrum)), 2);
    EXPECT_TRUE(spectral.out.endsWith(": 2 patches, measurement condition " + condition + ", 1 object skipped\n"))
        << spectral.out.toStdString();

    // An older-form patch without a number is left out as such objects are.
    const Outcome skipped = run({"list", oldForm("skip.cxf", {{"P1", {50, 2, 3, 1}}, {"P2", {NAN, 2, 3, 1}}})});
    EXPECT_EQ(skipped.status, 0) << skipped.err.toStdString();
    EXPECT_TRUE(skipped.out.endsWith(": 1 patch, 1 object skipped\n")) << skipped.out.toStdString();

    // A tab or a line break in a name stays within its row.
    const Outcome odd = run({"list", oldForm("odd.cxf", {{"Tab\there", {1, 2, 3, 1}}, {"two\nlines", {4, 5, 6, 1}}})});
    EXPECT_EQ(odd.status, 0) << odd.err.toStdString();
    // Four lines are the heading, two rows and the summary. A raw line break in the second name
    // would have made five.
    const QStringList oddLines = odd.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(oddLines.size(), 1 + 2 + 1) << odd.out.toStdString();
    EXPECT_TRUE(oddLines[1].simplified().startsWith("1 Tab here 1.000 ")) << oddLines[1].toStdString();
    EXPECT_TRUE(oddLines[2].simplified().startsWith("2 two lines 4.000 ")) << oddLines[2].toStdString();
}

// The table's figures round as printf rounds them, from the 32-bit floats the
// document's numbers are read as: correctly, an exact half away from zero, a
// negative zero as zero.
TEST_F(CommandLineTest, ListedFiguresRoundAsPrintf)
{
    // 0.0625 is a true half in binary and goes away from zero. The others lie beside their half
    // once stored as a float: 0.1235 is a little below, so it gives 0.123, and 0.0005 a little
    // above, so it gives 0.001. -0.0 loses its sign, while -0.0004, which is not zero, prints as
    // "-0.000".
    const struct {
        double value;
        const char* printed;
    } cases[] = {
        {0.0625, "0.063"}, {-0.0625, "-0.063"}, {0.1235, "0.123"}, {-0.0, "0.000"}, {-0.0004, "-0.000"},
        {-12.3455, "-12.345"}, {0.0005, "0.001"},
    };
    QList<CxfPatch> patches;
    for (const auto& c : cases)
        patches << CxfPatch{"P", {50, c.value, 0, 1}};
    const Outcome listed = run({"list", oldForm("figures.cxf", patches)});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + std::size(cases) + 1) << listed.out.toStdString();
    // Rows start after the heading, and their numbers at 1, so case i stands in line i + 1 and
    // carries the number i + 1.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines[qsizetype(i) + 1].simplified(),
                  QStringLiteral("%1 P 50.000 %2 0.000 ").arg(i + 1).arg(cases[i].printed) + sourceName(CxfPatch::Source::Lab))
            << cases[i].value;
}

// Every figure as printf rounds the value held, near rounding boundaries too.
TEST_F(CommandLineTest, ListedFiguresRoundAsPrintfDoes)
{
    std::vector<double> values;
    // A linear congruential generator with a fixed start, so each run tests the same values and a
    // failure can be repeated. The multiplication is meant to wrap at 64 bits. The top 53 bits
    // divided by 2 to the 53rd give a double from 0 up to but not including 1.
    uint64_t state = 7;
    const auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return double(state >> 11) / double(uint64_t(1) << 53);
    };
    for (int i = 0; i < 600; ++i)
        values.push_back(260 * next() - 130);
    for (int i = 0; i < 200; ++i) { // just beside x.xxx5
        // A whole number of thousandths plus half of one. For example 12345 / 1000 + 0.0005 is
        // 12.3455, the point between 12.345 and 12.346; the two factors then step a ten-millionth
        // of it to either side.
        const double boundary = std::round(200000 * next() - 100000) / 1000 + 0.0005;
        values.push_back(boundary * (1 + 1e-7));
        values.push_back(boundary * (1 - 1e-7));
    }
    QList<CxfPatch> patches;
    for (const double value : values)
        patches << CxfPatch{"P", {50, value, 0, 1}};
    const Outcome listed = run({"list", oldForm("many.cxf", patches)});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    // The expected figures come from the numbers as read back, not from the list above: writing a
    // value into the document keeps six significant digits, and the reader holds the result in its
    // own precision.
    const CxfDocument read = std::get<CxfDocument>(readCXFDocumentAtPath(oldForm("many.cxf", patches)));
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + read.patches.size() + 1);
    // In a row such as "7 P 50.000 a b source" the a value is field 3 counted from 0, which works
    // because the name "P" holds no space. ASSERT stops at the first wrong row rather than
    // printing up to a thousand.
    for (qsizetype i = 0; i < read.patches.size(); ++i)
        ASSERT_EQ(lines[i + 1].simplified().section(' ', 3, 3), QString::asprintf("%.3f", read.patches[i].lab.c2))
            << read.patches[i].lab.c2;
}

// A patch by its number or its name, the reference's and the sample's apart;
// the average without one.
TEST_F(CommandLineTest, ComparesTheChosenPatches)
{
    const QString a = fixturePath("batch-a.cxf");
    struct Case { QStringList options; double referenceL, sampleL; };
    // Without an option both sides are the average, L 52. Numbers count from 1 and names serve as
    // well, so "3" and "A3" both mean the patch with L 54, and each option acts on its own side
    // alone.
    const Case cases[] = {
        {{}, 52, 52},
        {{"--reference-patch", "1"}, 50, 52},
        {{"--sample-patch=3"}, 52, 54},
        {{"--reference-patch", "A3", "--sample-patch", "A1"}, 54, 50},
        {{"--reference-patch=A2", "--sample-patch", "3"}, 52, 54},
    };
    for (const Case& c : cases) {
        // Each row compares either equal colours, with ΔE 0, or two different ones. The average
        // may stand for A2 here, since the two are the same colour.
        const int status = c.referenceL == c.sampleL ? 0 : 1; // any two of the patches differ by more than 2.5
        const QJsonObject r = json(QStringList{"compare", "--json"} + c.options + QStringList{a, a}, status).toObject();
        EXPECT_EQ(r["reference"].toObject()["L"].toDouble(), c.referenceL) << c.options.join(' ').toStdString();
        EXPECT_EQ(r["sample"].toObject()["L"].toDouble(), c.sampleL) << c.options.join(' ').toStdString();
    }
    // A patch of a document of one patch is that patch.
    const QJsonObject red =
        json({"compare", "--json", "--sample-patch", "Red 1", a, fixturePath("red-1.cxf")}, 1).toObject();
    EXPECT_EQ(red["sample"].toObject()["L"].toDouble(), 45.25);
}

TEST_F(CommandLineTest, AnUnknownPatchSaysWhereToLook)
{
    const QString a = fixturePath("batch-a.cxf"), red = fixturePath("red-1.cxf");
    struct Case { QStringList arguments; QString document; };
    // The batch has patches 1 to 3, so 0 and 4 lie just outside on either side. "-1" after an
    // option that needs a value is taken as that value, not as an option of its own. The second
    // column is the document that was searched, and it must be the one the message names.
    const Case cases[] = {
        {{"--sample-patch", "A4", a, a}, a},
        {{"--sample-patch", "0", a, a}, a},
        {{"--sample-patch", "4", a, a}, a},
        {{"--sample-patch", "", a, a}, a},
        {{"--reference-patch=Red 2", red, a}, red},
        {{"--each", "--reference-patch", "-1", a, a}, a},
    };
    for (const Case& c : cases) {
        const Outcome r = run(QStringList{"compare"} + c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.document + ": no patch")) << r.err.toStdString();
        // The message ends in a command that can be run as it stands and lists the patches of that
        // same document.
        EXPECT_TRUE(r.err.contains("labmatch list " + c.document)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// Patch by patch whenever names pair, whatever the order, each sample patch
// without a namesake unmatched; against one reference colour only when no
// name pairs or a reference patch is chosen.
TEST_F(CommandLineTest, EachPatchByNameOrAgainstOneColor)
{
    const QString a = fixturePath("batch-a.cxf");
    // The same three colours in the opposite order, so that pairing by position would show
    // differences where pairing by name shows none.
    const QString reversed = oldForm("reversed.cxf", {{"A3", kBatchA[2]}, {"A2", kBatchA[1]}, {"A1", kBatchA[0]}});
    const QString stranger = oldForm("stranger.cxf", {{"A3", kBatchA[2]}, {"B9", kBatchA[1]}});
    const QString twice = oldForm("twice.cxf", {{"A1", kBatchA[0]}, {"A1", kBatchA[2]}});
    const QString unnamed = oldForm("unnamed.cxf", {{"", kBatchA[0]}, {"A1", kBatchA[2]}});
    const QString single = oldForm("single.cxf", {{"A2", kBatchA[1]}});
    // Two patches without a name stand between the named ones. They must not shift the pairing of
    // A1 and A2, and as reference patches they are reported as missing, each with its empty name.
    const QString gaps =
        oldForm("gaps.cxf", {{"", kBatchA[2]}, {"A1", kBatchA[0]}, {"", kBatchA[2]}, {"A2", kBatchA[1]}});
    const QString pair = oldForm("pair.cxf", {{"A2", kBatchA[1]}, {"A1", kBatchA[0]}});
    const QString others = oldForm("others.cxf", {{"X1", kBatchA[2]}, {"X2", kBatchA[1]}});
    // One comparison and its expected pairing. A value in against is the single colour that every
    // row is judged by; without one, the expected colour is looked up by name for each row.
    // missing has a default, so rows without missing patches can leave it out.
    struct Case {
        QString reference, sample;
        QStringList options;
        std::optional<ColorTuple> against; // none: each against the first reference patch of its name
        const char* pairing;
        QStringList unmatched;
        QStringList missing = {};
    };
    // Unmatched names belong to the sample and missing ones to the reference. With stranger.cxf,
    // A3 pairs, B9 has no reference patch, and A1 and A2 find no sample patch. With others.cxf no
    // name pairs, so the whole reference serves and nothing is unmatched or missing.
    const Case cases[] = {
        {a, reversed, {}, std::nullopt, "name", {}},
        {reversed, a, {}, std::nullopt, "name", {}},
        {a, stranger, {}, std::nullopt, "name", {"B9"}, {"A1", "A2"}},
        {twice, twice, {}, std::nullopt, "name", {}},           // the first of a name held twice serves
        {unnamed, unnamed, {}, std::nullopt, "name", {""}, {""}}, // no name is no name to match
        {gaps, pair, {}, std::nullopt, "name", {}, {"", ""}},
        {a, single, {}, std::nullopt, "name", {}, {"A1", "A3"}},
        {a, others, {}, kBatchAAverage, "reference", {}},      // no name pairs: the reference as a whole
        {a, fixturePath("red-1.cxf"), {}, kBatchAAverage, "reference", {}},
        {a, reversed, {"--reference-patch", "A1"}, kBatchA[0], "reference", {}}, // a chosen patch serves every one
        {a, reversed, {"--pairing", "reference"}, kBatchAAverage, "reference", {}},
    };
    for (const Case& c : cases) {
        const QString what = QFileInfo(c.reference).fileName() + " " + QFileInfo(c.sample).fileName() + " "
                             + c.options.join(' ');
        const Outcome r =
            run(QStringList{"compare", "--each", "--json"} + c.options + QStringList{c.reference, c.sample});
        const QJsonObject result = QJsonDocument::fromJson(r.out.toUtf8()).object();
        EXPECT_EQ(result["pairing"].toString(), c.pairing) << what.toStdString();
        EXPECT_EQ(result["matching"].toString(), c.against ? "reference color" : "name") << what.toStdString();
        EXPECT_EQ(result["unmatched"].toVariant().toStringList(), c.unmatched) << what.toStdString();
        EXPECT_EQ(result["missing"].toVariant().toStringList(), c.missing) << what.toStdString();
        const auto reference = std::get<CxfDocument>(readCXFDocument(bytesOf(c.reference)));
        const auto sample = std::get<CxfDocument>(readCXFDocument(bytesOf(c.sample)));
        const QJsonArray rows = result["rows"].toArray();
        // An unmatched sample patch has no row in the JSON, so rows and unmatched names together
        // make up the sample.
        ASSERT_EQ(rows.size(), sample.patches.size() - c.unmatched.size()) << what.toStdString();
        int passed = 0;
        for (const QJsonValue& value : rows) {
            const QJsonObject row = value.toObject();
            // The row's index counts sample patches from 1 and keeps its place when a patch before
            // it is unmatched, so it is the way back to the patch, not the row's position.
            const CxfPatch& patch = sample.patches[row["index"].toInt() - 1];
            // find_if gives the first patch of the name, which is the rule for a name held twice:
            // in twice.cxf both rows are judged by the first A1, so the second one differs.
            const auto namesake = std::find_if(reference.patches.cbegin(), reference.patches.cend(),
                                               [&](const CxfPatch& p) { return p.name == patch.name; });
            // The namesake is dereferenced only where no fixed colour is given. Every row then has
            // a reference patch of its name, as patches without one were left out as unmatched;
            // otherwise this would read past the end.
            const ColorTuple against = c.against ? *c.against : namesake->lab;
            EXPECT_NEAR(row["delta_E"].toDouble(), compareLabColors(against, patch.lab).delta_E, 1e-9)
                << what.toStdString() << " row " << row["index"].toInt();
            EXPECT_EQ(row["name"].toString(), patch.name);
            passed += row["within_tolerance"].toBool() ? 1 : 0;
        }
        EXPECT_EQ(result["summary"].toObject()["passed"].toInt(), passed) << what.toStdString();
        // The status follows from the rows alone: 0 when all of them pass. Unmatched and missing
        // patches do not change it here.
        EXPECT_EQ(r.status, passed == rows.size() ? 0 : 1) << what.toStdString();
    }
}

TEST_F(CommandLineTest, EachOnTheColorPortDocumentWithItself)
{
    const QString colorPort = fixturePath(kColorPort);
    // Compared with itself by name, every patch has difference 0, so the mean and the largest are
    // exactly 0 and no tolerance is needed for them.
    const QJsonObject result = json({"compare", "--each", "--json", colorPort, colorPort}, 0).toObject();
    EXPECT_EQ(result["matching"].toString(), "name");
    EXPECT_EQ(result["rows"].toArray().size(), 144);
    const QJsonObject summary = result["summary"].toObject();
    EXPECT_EQ(summary["count"].toInt(), 144);
    EXPECT_EQ(summary["passed"].toInt(), 144);
    EXPECT_EQ(summary["mean_delta_E"].toDouble(), 0);
    EXPECT_EQ(summary["largest_delta_E"].toDouble(), 0);

    const Outcome text = run({"compare", "--each", colorPort, colorPort});
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.contains("against the reference patch of the same name")) << text.out.toStdString();
    EXPECT_TRUE(text.out.endsWith("144 patches, 144 within the tolerance of 2.5; ΔE mean 0.0000, largest 0.0000\n"
                                  "144 pass, 0 fail · paired by name\n"))
        << text.out.toStdString();
}

// Against the average: the mean and the largest ΔE, and the one failure makes the status.
TEST_F(CommandLineTest, EachSummarisesItsRows)
{
    const QString a = fixturePath("batch-a.cxf");
    const QJsonObject result =
        json({"compare", "--each", "--json", "--tolerance=2.5", fixturePath("red-1.cxf"), a}, 1).toObject();
    EXPECT_EQ(result["reference"].toObject()["L"].toDouble(), 45.25);
    double sum = 0, largest = 0;
    for (const ColorTuple& patch : kBatchA) {
        // The reference is the colour of red-1.cxf, whose name matches none in the batch, so all
        // three patches are judged by it. Mean and maximum are worked out here again to check the
        // summary independently.
        const double dE = compareLabColors({45.25, 62.5, 38.125, 1}, patch).delta_E;
        sum += dE;
        largest = std::max(largest, dE);
    }
    const QJsonObject summary = result["summary"].toObject();
    EXPECT_EQ(summary["count"].toInt(), 3);
    EXPECT_EQ(summary["passed"].toInt(), 0);
    EXPECT_NEAR(summary["mean_delta_E"].toDouble(), sum / 3, 1e-9);
    EXPECT_NEAR(summary["largest_delta_E"].toDouble(), largest, 1e-9);

    // ΔE 0, 3.12 and 6.19 from A1: one patch outside the tolerance fails the batch.
    EXPECT_EQ(run({"compare", "--each", "--reference-patch", "A1", "--tolerance", "5", a, a}).status, 1);
    EXPECT_EQ(run({"compare", "--each", "--reference-patch", "A1", "--tolerance", "7", a, a}).status, 0);
}

// Names with a comma, quotes, a line break and more than ASCII, quoted as
// RFC 4180 has it; numbers as exact as the JSON's.
TEST_F(CommandLineTest, EachAsCsv)
{
    const QString sample = oldForm("odd-names.cxf", {{"Cyan, \"bright\"", {50, -30, -40, 1}},
                                                     {"Grün 2", {60.125, 5, 7.5, 1}},
                                                     {"two\nlines", {52, 12, -8, 1}}});
    const QStringList files = {fixturePath("batch-a.cxf"), sample};
    const Outcome csv = run(QStringList{"compare", "--each", "--csv"} + files);
    EXPECT_EQ(csv.status, 1);
    // Rows end in CR LF, while the line break inside the third name is a lone LF. Splitting at the
    // pair leaves that name in one piece.
    const QStringList lines = csv.out.split("\r\n");
    ASSERT_EQ(lines.size(), 5) << csv.out.toStdString(); // header, three patches, nothing after the last CRLF
    EXPECT_EQ(lines[0], "index,name,delta_E,delta_L,delta_C,delta_H,delta_H_degrees,result");
    // The name holds a comma and quotes, so the field is put in quotes and each quote within it is
    // doubled. "Grün 2" below needs neither and is written plain.
    EXPECT_TRUE(lines[1].startsWith("1,\"Cyan, \"\"bright\"\"\",")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("2,Grün 2,")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "3,\"two\nlines\",0,0,0,0,0,pass"); // the average of batch-a.cxf
    EXPECT_TRUE(lines[4].isEmpty());

    const QJsonArray rows = json(QStringList{"compare", "--each", "--json"} + files, 1).toObject()["rows"].toArray();
    for (int i = 0; i < 2; ++i) {
        // Splitting at commas also cuts the first name in two, so its figures start at field 3
        // instead of field 2. Five fields follow, from delta_E to the angle.
        const QStringList numbers = lines[i + 1].split(',').mid(i == 0 ? 3 : 2, 5);
        const QJsonObject row = rows[i].toObject();
        const char* const keys[] = {"delta_E", "delta_L", "delta_C", "delta_H", "delta_H_degrees"};
        // Compared for exact equality: both texts must convert back to the same double, so neither
        // output may round.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(numbers[k].toDouble(), row[keys[k]].toDouble()) << keys[k] << " " << numbers[k].toStdString();
        EXPECT_TRUE(lines[i + 1].endsWith(row["within_tolerance"].toBool() ? ",pass" : ",fail"));
    }
}

// The program itself hands its commands to the command line, not to a window
// (which, offscreen, would never quit).
TEST(CommandLineProgram, EveryCommandRunsWithoutAWindow)
{
    const QString document = fixturePath("batch-a.cxf");
    const QList<QStringList> commands = {{"list", document},
                                         {"compare", "--each", document, document},
                                         {"--version"}};
    // The batch is compared with itself, so it is within any tolerance and each of these commands
    // ends with 0. If one of them opened a window instead, it would not finish and the limit of 20
    // seconds would fail the test.
    for (const QStringList& arguments : commands) {
        QProcess program;
        program.start(QStringLiteral(LABMATCH_PROGRAM), arguments);
        ASSERT_TRUE(program.waitForFinished(20000)) << arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitCode(), 0) << arguments.join(' ').toStdString();
        EXPECT_FALSE(program.readAllStandardOutput().isEmpty());
    }
}

// A named pipe or a device in the preferences' place holds up no command and
// is never replaced.
TEST(CommandLineProgram, APreferencesFileThatIsNoFileHoldsNothingUp)
{
    // A command with the status and the complete standard error it must give when the store cannot
    // be read.
    struct Command {
        QStringList arguments;
        int status;
        QString err;
    };
    for (const bool device : {false, true}) {
        if (device && ::geteuid() != 0)
            continue; // only root makes devices
        QTemporaryDir home;
        ASSERT_TRUE(QDir(home.path()).mkpath(".config/labmatch"));
        const QString store = home.filePath(".config/labmatch/labmatch.ini");
        const QByteArray native = QFile::encodeName(store);
        // Puts a pipe or a character device where the store belongs. Opening a pipe for reading
        // waits for a writer, and none ever comes here, so a program that simply opened it would
        // hang until the time limit below.
        ASSERT_EQ(device ? ::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) : ::mkfifo(native.constData(), 0600), 0);
        const QString kind = device ? "a device" : "a named pipe";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        // The notice comes in front of whatever else a command prints. The commands still do their
        // work with the defaults: the comparison ends with 1 as usual, and only the write fails.
        const QString notRead = "labmatch: " + store + " is not read: it is " + kind + "; the defaults are used\n";
        const Command commands[] = {
            {{"--version"}, 0, notRead},
            {{"defaults", "read", "delta_E_CMC_tolerance"}, 0, notRead},
            {{"defaults", "write", "delta_E_CMC_tolerance", "3"}, 2,
             notRead + "labmatch: cannot save the preferences in " + store + ": it is " + kind + "\n"},
            {{"compare", fixturePath("reference.cxf"), fixturePath("sample.cxf")}, 1, notRead},
        };
        for (const Command& command : commands) {
            QProcess program;
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(LABMATCH_PROGRAM), command.arguments);
            ASSERT_TRUE(program.waitForFinished(20000)) << command.arguments.join(' ').toStdString();
            EXPECT_EQ(program.exitCode(), command.status) << command.arguments.join(' ').toStdString();
            EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), command.err);
        }
        // Saving by rename would have left an ordinary file here, so the kind of the entry is
        // looked at again after all the commands.
        struct stat st {};
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_TRUE(device ? S_ISCHR(st.st_mode) : S_ISFIFO(st.st_mode));
    }
}

// A name a spreadsheet would take for a formula is shown as text.
TEST_F(CommandLineTest, EachAsCsvKeepsFormulasOut)
{
    // The apostrophe is put before a first character that a spreadsheet would read as the start of
    // a formula: =, + and @. The quoting for CSV comes after it, so it stands inside the quotes.
    // An equals sign further on, as in "Cyan = 1", changes nothing.
    const QString sample = oldForm("formulas.cxf", {{"=HYPERLINK(\"http://x\")", {50, 0, 0, 1}},
                                                    {"+1", {50, 0, 0, 1}},
                                                    {"@SUM(A1)", {50, 0, 0, 1}},
                                                    {"Cyan = 1", {50, 0, 0, 1}}});
    const QStringList lines =
        run({"compare", "--each", "--csv", fixturePath("batch-a.cxf"), sample}).out.split("\r\n");
    // Makes sure the four rows are there before they are indexed; with fewer lines the accesses
    // below would run past the list.
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[1].startsWith("1,\"'=HYPERLINK(\"\"http://x\"\")\",")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("2,'+1,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("3,'@SUM(A1),")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith("4,Cyan = 1,")) << lines[4].toStdString();
}

// --- Formula, illuminant and observer, measurement condition ------------------

class CommandLineChoicesTest : public CommandLineTest {
protected:
    CommandLineChoicesTest()
    {
        registerPreferenceDefaults();
        defaults.registerDefaults(registeredPreferenceDefaults());
    }
};

TEST_F(CommandLineChoicesTest, UnknownValuesAreUsageErrorsListingTheAccepted)
{
    const QString a = fixturePath("reference.cxf"), b = fixturePath("sample.cxf");
    // The endings are kept apart from the rows because the same list must appear wherever the
    // value is taken: in compare, in list and in defaults write.
    const QString metrics = "; accepted: cmc, cmc:L:C, de00, de00:KL:KC:KH, de94, de94t, de76\n";
    const QString illuminants = "; accepted: D50, D65, D55, D75, A, C, F1 … F12\n";
    const QString observers = "; accepted: 2, 10\n";
    struct Case {
        QStringList arguments;
        QString err;
    };
    // The accepted words are exact: "d65" in lower case and "10°" with its sign are refused.
    // Parameters are checked as well; "cmc:0:1" has a zero weight, and "de00:1:1" gives two
    // factors where three are needed.
    const Case cases[] = {
        {{"compare", "--metric", "ciede2000", a, b}, "unknown metric “ciede2000”" + metrics},
        {{"compare", "--each", "--metric=cmc:0:1", a, b}, "unknown metric “cmc:0:1”" + metrics},
        {{"compare", "--metric", "de00:1:1", a, b}, "unknown metric “de00:1:1”" + metrics},
        {{"compare", "--metric", "", a, b}, "unknown metric “”" + metrics},
        {{"compare", "--illuminant", "B", a, b}, "unknown illuminant “B”" + illuminants},
        {{"list", "--illuminant", "d65", a}, "unknown illuminant “d65”" + illuminants},
        {{"compare", "--observer", "2°", a, b}, "unknown observer “2°”" + observers},
        {{"list", "--observer=5", a}, "unknown observer “5”" + observers},
        {{"list", "--metric", "de00", a}, "--metric is for compare; list compares nothing\n"},
        {{"compare", "--condition=", a, b},
         "--condition needs the name or mode (M0 … M3) of a measurement condition\n"},
        {{"defaults", "write", PrefKey_delta_E_formula, "de2000"}, "unknown metric “de2000”" + metrics},
        {{"defaults", "write", PrefKey_illuminant, "F13"}, "unknown illuminant “F13”" + illuminants},
        {{"defaults", "write", PrefKey_observer, "10°"}, "unknown observer “10°”" + observers},
        {{"defaults", "write", PrefKey_delta_E_CIE2000_tolerance, "-1"},
         "the tolerance “-1” is not a finite number of 0 or more\n"},
        {{"defaults", "write", PrefKey_delta_E_CIE1994_tolerance, "nan"},
         "the tolerance “nan” is not a finite number of 0 or more\n"},
        {{"defaults", "write", PrefKey_delta_E_CIE1976_tolerance, "x"},
         "the tolerance “x” is not a finite number of 0 or more\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.arguments);
        // The first argument is the command, which is named both in the message and in the hint at
        // the help.
        const QString& command = c.arguments[0];
        EXPECT_EQ(r.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(r.err, "labmatch: " + command + ": " + c.err + "Try 'labmatch " + command + " --help'.\n")
            << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(defaults.filePath()));
}

// A metameric pair: a match under the primary, D65/10°, and not under A/10°,
// which fails it; each secondary's block tells its figures and the index.
TEST_F(CommandLineChoicesTest, SeveralIlluminantsJudgeUnderEachAndTellTheIndex)
{
    // Two spectra that look alike under one light and different under another, which Lab values
    // alone could not show. They are written as CGATS documents so that the program computes the
    // colours itself.
    const metamers::Pair pair = metamers::metamericPair();
    const QString reference = file("reference.txt", metamers::cgatsOf({{"P1", pair.reference}}));
    const QString sample = file("sample.txt", metamers::cgatsOf({{"P1", pair.sample}}));
    const Outcome primaryOnly = run({"compare", "--illuminant", "D65", "--observer", "10", reference, sample});
    EXPECT_EQ(primaryOnly.status, 0) << primaryOnly.err.toStdString();
    for (const QStringList& mode : {QStringList{}, QStringList{"--each"}}) {
        const Outcome both = run(QStringList{"compare"} << mode << "--illuminants" << "D65/10,A/10" << reference << sample);
        EXPECT_EQ(both.status, 1) << both.err.toStdString();
        // Adding a second illuminant must not change how the output begins, so the first line is
        // compared with that of the run under the primary alone.
        EXPECT_TRUE(both.out.startsWith(primaryOnly.out.left(primaryOnly.out.indexOf('\n')))) << mode.join(' ').toStdString();
        EXPECT_TRUE(both.out.contains("Under A/10°:")) << both.out.toStdString();
        EXPECT_EQ(both.out.count("Under "), mode.isEmpty() ? 1 : 2); // the table's "Under every illuminant"
    }
    const Outcome single = run({"compare", "--illuminants", "D65/10,A/10", reference, sample});
    EXPECT_TRUE(single.out.contains("Metamerism index (ΔE76, from D65/10°)")) << single.out.toStdString();
    // A wide tolerance passes A too, and the index's own tolerance fails it.
    EXPECT_EQ(run({"compare", "--illuminants", "D65/10,A/10", "--tolerance", "50", reference, sample}).status, 0);
    // A tolerance of 50 passes the colours under both lights, so the failure here can come only
    // from the limit of 0.1 on the metamerism index.
    EXPECT_EQ(run({"compare", "--illuminants", "D65/10,A/10", "--tolerance", "50", "--mi-tolerance", "0.1", reference,
                   sample})
                  .status,
              1);

    // JSON keeps the primary's figures where they are and adds each secondary's;
    // CSV adds columns named with the illuminant.
    const Outcome json = run({"compare", "--each", "--json", "--illuminants", "D65/10,A/10", reference, sample});
    const QJsonObject row = QJsonDocument::fromJson(json.out.toUtf8()).object()["rows"].toArray()[0].toObject();
    EXPECT_LT(row["delta_E"].toDouble(), 1e-3);
    // The array holds the secondary illuminants alone; the primary's figures stay in the row
    // itself. With two lights named, the first entry is therefore A/10.
    const QJsonObject under = row["under"].toArray()[0].toObject();
    EXPECT_EQ(under["illuminant"].toString(), "A");
    EXPECT_EQ(under["observer"].toString(), "10");
    EXPECT_GT(under["delta_E"].toDouble(), 1.0);
    // The fallback is true, so a member that is absent fails the check instead of passing for a
    // false one.
    EXPECT_FALSE(under["within_tolerance"].toBool(true));
    const QJsonObject index = row["metamerism"].toArray()[0].toObject();
    EXPECT_EQ(index["illuminant"].toString(), "A");
    // The index of the JSON, rounded to four places, must be the figure that the text output
    // shows, so the two cannot be computed differently.
    EXPECT_TRUE(single.out.contains(QString::asprintf("%.4f", index["index"].toDouble()))) << single.out.toStdString();
    const Outcome csv = run({"compare", "--each", "--csv", "--illuminants", "D65/10,A/10", reference, sample});
    EXPECT_TRUE(csv.out.startsWith("index,name,delta_E,delta_L,delta_C,delta_H,delta_H_degrees,result,formula,"
                                   "illuminant,observer,reference_condition,sample_condition,delta_E_A_10,delta_L_A_10,"
                                   "delta_C_A_10,delta_H_A_10,metamerism_index_A_10,result_A_10\r\n"))
        << csv.out.toStdString();
    EXPECT_TRUE(csv.out.split("\r\n")[1].endsWith(",fail")) << csv.out.toStdString();
    // CGATS: the same figures in declared fields suffixed by the illuminant.
    const Outcome cgats = run({"compare", "--each", "--cgats", "--illuminants", "D65/10,A/10", reference, sample});
    ASSERT_EQ(cgats.status, 1) << cgats.err.toStdString();
    const QStringList cgatsLines = cgats.out.split('\n');
    // The search compares whole lines, so "BEGIN_DATA" does not stop at "BEGIN_DATA_FORMAT". The
    // line after each marker holds the field names and the first data row, and the two lists match
    // by position.
    const qsizetype format = cgatsLines.indexOf("BEGIN_DATA_FORMAT");
    ASSERT_GT(format, 0) << cgats.out.toStdString();
    const QStringList fields = cgatsLines[format + 1].split('\t');
    const QStringList values = cgatsLines[cgatsLines.indexOf("BEGIN_DATA") + 1].split('\t');
    ASSERT_EQ(fields.size(), values.size());
    EXPECT_TRUE(cgats.out.contains("KEYWORD\t\"DELTA_E_A_10\"")) << cgats.out.toStdString();
    EXPECT_EQ(values[fields.indexOf("DELTA_E_A_10")].toDouble(), under["delta_E"].toDouble());
    EXPECT_EQ(values[fields.indexOf("METAMERISM_INDEX_A_10")].toDouble(), index["index"].toDouble());
    EXPECT_EQ(values[fields.indexOf("RESULT_A_10")], "\"fail\"");
    // Without spectra a data set still fills every field.
    const QString labOnly = fixturePath("cgats-24-patches-lab.txt");
    // Lab values measured for D50/2° cannot be turned into values under A. The primary comparison
    // still decides the status, 0 here, and the fields of the secondary are filled with empty text
    // and a reason, so every row keeps the number of fields that was declared.
    const Outcome unavailable = run({"compare", "--each", "--cgats", "--illuminants", "D50/2,A/2", labOnly, labOnly});
    EXPECT_EQ(unavailable.status, 0) << unavailable.err.toStdString();
    EXPECT_TRUE(unavailable.out.contains("\t\"\"\t\"\"\t\"not available (no spectra)\"\n")) << unavailable.out.toStdString();

    struct Misuse { QStringList arguments; QString first; };
    const Misuse misuses[] = {
        {{"--illuminants", "D65/10,A/10", "--illuminant", "D65"},
         "labmatch: compare: --illuminants names the primary illuminant first; it takes no --illuminant or --observer"},
        {{"--illuminants", "D65/10,A"},
         "labmatch: compare: --illuminants takes ILLUMINANT/OBSERVER, such as D65/10,A/10,F11/10; “A” is none"},
        {{"--illuminants", "D65/10,D65/10"}, "labmatch: compare: --illuminants names D65/10 twice"},
        {{"--mi-metric", "de00"}, "labmatch: compare: --mi-metric and --mi-tolerance judge the metamerism index of --illuminants"},
        {{"--illuminants", "D65/10,A/10", "--mi-metric", "x"}, "labmatch: compare: unknown metric “x”"},
    };
    // The valid documents follow the misused options, so nothing but the options can be the cause
    // of status 2.
    for (const Misuse& m : misuses) {
        const Outcome r = run(QStringList{"compare"} << m.arguments << reference << sample);
        EXPECT_EQ(r.status, 2) << m.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(m.first)) << r.err.toStdString();
    }
}

// Whiteness, tint and both yellownesses of a near-white, each under its own
// light whatever the document is read under, as the formulas give them from
// the CIE sums; n/a where a patch has no spectrum for it.
TEST_F(CommandLineChoicesTest, ListsTheIndicesOfWhiteGoodsEachUnderItsOwnLight)
{
    metamers::Curve white{};
    std::vector<spectral_nm_e> samples;
    for (std::size_t k = 0; k < metamers::kBands; ++k) {
        // Rises in a straight line from 0.78 at the shortest wavelength to 0.88 at the longest.
        // Reflecting less at the blue end is what makes the white yellowish and the indices differ
        // from zero.
        white[k] = 0.78 + 0.1 * double(k) / (metamers::kBands - 1); // a yellowish white
        // Passed through a 32-bit float because that is how the document's numbers are held once
        // read. Summing the doubles instead could differ in the printed places.
        samples.push_back({uint32_t(metamers::kFirst + metamers::kStep * k), double(float(white[k]))});
    }
    const QString spectral = file("white.txt", metamers::cgatsOf({{"W1", white}}));
    const auto XYZ = [&samples](IlluminantObserver light) {
        return XYZ_from_reflectance_spectrum(light, samples.data(), samples.size());
    };
    const ColorTuple d65 = XYZ({Illuminant::D65, Observer::CIE1931_2deg}), c = XYZ({Illuminant::C, Observer::CIE1931_2deg});
    // Whiteness and tint need the chromaticity, that is X and Y each divided by the sum of all
    // three.
    const double sum = d65.c1 + d65.c2 + d65.c3, x = d65.c1 / sum, y = d65.c2 / sum;
    // In the order of the columns. The first three are worked out from the D65 sums and the last
    // from those of C, which is why both sets are needed for one listing.
    const QStringList expected = {
        QString::asprintf("%.4f", d65.c2 + 800 * (0.3127 - x) + 1700 * (0.3290 - y)),
        QString::asprintf("%.4f", 1000 * (0.3127 - x) - 650 * (0.3290 - y)),
        QString::asprintf("%.4f", 100 * (1.2985 * d65.c1 - 1.1335 * d65.c3) / d65.c2),
        QString::asprintf("%.4f", 100 * (1.28 * c.c1 - 1.06 * c.c3) / c.c2),
    };
    const Outcome listed = run({"list", "--indices", "whiteness,tint,yellowness", spectral});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    const QStringList row = listed.out.split('\n')[1].split(' ', Qt::SkipEmptyParts);
    // Index, name, L, a and b fill fields 0 to 4, so the indices start at 5. There are four
    // although three were asked for, because "yellowness" stands for both yellownesses.
    EXPECT_EQ(row.mid(5, 4), expected) << listed.out.toStdString();

    const Outcome labOnly = run({"list", "--indices", "yellowness-d1925", fixturePath("cgats-24-patches-lab.txt")});
    EXPECT_EQ(labOnly.status, 0);
    EXPECT_TRUE(labOnly.out.contains("n/a: the patch has no spectrum")) << labOnly.out.toStdString();

    // JSON: each index under its key, in the keys' order, the text's figures at full precision.
    const Outcome json = run({"list", "--json", "--indices", "yellowness,whiteness,tint", spectral});
    const QJsonObject patch = QJsonDocument::fromJson(json.out.toUtf8()).array()[0].toObject();
    EXPECT_EQ(patch.keys(), (QStringList{"L", "a", "b", "index", "name", "source", "tint", "whiteness",
                                         "yellowness_D1925", "yellowness_E313"}));
    EXPECT_EQ(QString::asprintf("%.4f", patch["whiteness"].toDouble()), expected[0]);
    EXPECT_EQ(QString::asprintf("%.4f", patch["yellowness_D1925"].toDouble()), expected[3]);
    const Outcome nulls = run({"list", "--json", "--indices", "tint", fixturePath("cgats-24-patches-lab.txt")});
    // isNull() is false for a member that is absent, so the key has to be there with null as its
    // value.
    EXPECT_TRUE(QJsonDocument::fromJson(nulls.out.toUtf8()).array()[0].toObject()["tint"].isNull());

    // CGATS: a declared field an index, "" where there is none.
    const Outcome cgats = run({"list", "--cgats", "--indices", "whiteness,yellowness-d1925", spectral});
    ASSERT_EQ(cgats.status, 0) << cgats.err.toStdString();
    const QStringList cgatsLines = cgats.out.split('\n');
    EXPECT_EQ(cgatsLines[cgatsLines.indexOf("BEGIN_DATA_FORMAT") + 1],
              "SAMPLE_ID\tSAMPLE_NAME\tLAB_L\tLAB_A\tLAB_B\tWHITENESS\tYELLOWNESS_D1925");
    // The first five fields are the ones every listing has, so the two indices asked for are
    // fields 5 and 6, in the order they were named.
    const QStringList values = cgatsLines[cgatsLines.indexOf("BEGIN_DATA") + 1].split('\t');
    EXPECT_EQ(QString::asprintf("%.4f", values[5].toDouble()), expected[0]);
    EXPECT_EQ(QString::asprintf("%.4f", values[6].toDouble()), expected[3]);
    const Outcome cgatsNulls = run({"list", "--cgats", "--indices", "tint", fixturePath("cgats-24-patches-lab.txt")});
    EXPECT_TRUE(cgatsNulls.out.contains("\t\"\"\n")) << cgatsNulls.out.toStdString();

    for (const QStringList& misuse : {QStringList{"--indices", "brightness"}, QStringList{"--cgats", "--json"}}) {
        const Outcome r = run(QStringList{"list"} << misuse << spectral);
        EXPECT_EQ(r.status, 2) << misuse.join(' ').toStdString();
        // Two line breaks mean the message and the hint at the help, with nothing after them.
        EXPECT_EQ(r.err.count('\n'), 2) << r.err.toStdString();
    }
}

TEST_F(CommandLineChoicesTest, TheD65DocumentUnderThreeChoices)
{
    const QString d65 = fixturePath("d65.cxf");
    const QString title = "The specified Lab colors cannot be used for comparison. ";
    struct Case {
        QStringList options;
        int status;
        QString err;
    };
    // The document's values hold for D65 and 2°. Both choices must agree with it: changing only
    // the observer to 10 is refused just as the default D50 is, and the message names the pair
    // that was asked for.
    const Case cases[] = {
        {{"--illuminant", "D65"}, 0, {}},
        {{}, 2, title + "The Lab colors were not specified with D50 illuminant and 2° observer."},
        {{"--illuminant", "D65", "--observer", "10"}, 2,
         title + "The Lab colors were not specified with D65 illuminant and 10° observer."},
    };
    for (const Case& c : cases) {
        const Outcome r = run(QStringList{"list"} + c.options + QStringList{d65});
        EXPECT_EQ(r.status, c.status) << c.options.join(' ').toStdString();
        EXPECT_EQ(r.err, c.err.isEmpty() ? QString() : "labmatch: " + d65 + ": " + c.err + "\n");
    }
    // The preferences choose alike.
    defaults.setObject("D65", PrefKey_illuminant);
    EXPECT_EQ(run({"list", d65}).status, 0);
}

TEST_F(CommandLineChoicesTest, TheFormulaNamesTheFirstRowAndChoosesTheTolerance)
{
    const QStringList files = {fixturePath("reference.cxf"), fixturePath("sample.cxf")};
    // Computed from the two fixtures' colours by the library function, so the printed figure is
    // checked without a literal.
    const double de00 = delta_E_Lab_CIE2000({50, 20, 30, 1}, {52, 22, 28, 1});
    const Outcome r = run(QStringList{"compare", "--metric", "de00"} + files);
    // The label is padded to 14 characters and the figure right-aligned in 9, the layout that the
    // longer label "ΔE CMC(2:1)" also has.
    EXPECT_TRUE(r.out.contains(QString("ΔE00").leftJustified(14) + QString::asprintf("%9.4f", de00) + "\n"))
        << r.out.toStdString();
    EXPECT_EQ(r.status, de00 <= 2.0 ? 0 : 1); // delta_E_CIE2000_tolerance
    // Rounding the difference up gives a limit it cannot exceed. The verdict changes only if this
    // key is the one read for de00.
    defaults.setObject(QString::number(std::ceil(de00)), PrefKey_delta_E_CIE2000_tolerance);
    EXPECT_EQ(run(QStringList{"compare", "--metric", "de00"} + files).status, 0);

    // The stored formula is the default; its tolerance key goes with it.
    defaults.setObject("de76", PrefKey_delta_E_formula);
    // this-> is needed because the variable being declared has the same name and already hides the
    // method here. The three coordinates each differ by 2, so ΔE76 is the root of 12, about 3.46,
    // within the 5 that belongs to this formula.
    const QJsonObject json = this->json(QStringList{"compare", "--json"} + files, 0).toObject(); // ΔE76 < 5
    EXPECT_EQ(json["formula"].toString(), "de76");
    EXPECT_EQ(json["tolerance"].toDouble(), 5.0);
    EXPECT_NEAR(json["delta_E"].toDouble(), std::sqrt(4 + 4 + 4), 1e-12);
}

TEST_F(CommandLineChoicesTest, JsonAndCsvNameTheChoices)
{
    const QString port = fixturePath(kColorPort);
    const QJsonObject single = json({"compare", "--json", fixturePath("reference.cxf"), fixturePath("sample.cxf")}, 1)
                                   .toObject();
    EXPECT_EQ(single["formula"].toString(), "cmc:2:1");
    EXPECT_EQ(single["illuminant"].toString(), "D50");
    EXPECT_EQ(single["observer"].toString(), "2");
    // The condition is written as null rather than left out when the document has none; an absent
    // member would not count as null.
    EXPECT_TRUE(single["reference"].toObject()["condition"].isNull());

    const QJsonObject each = json({"compare", "--each", "--json", "--metric", "de94t", "--illuminant", "A",
                                   "--observer", "10", "--condition", "CS1", port, port},
                                  0)
                                 .toObject();
    EXPECT_EQ(each["formula"].toString(), "de94t");
    EXPECT_EQ(each["illuminant"].toString(), "A");
    EXPECT_EQ(each["observer"].toString(), "10");
    EXPECT_EQ(each["sample"].toObject()["condition"].toString(), "CS1");
    EXPECT_EQ(each["summary"].toObject()["passed"].toInt(), 144);

    const Outcome csv = run({"compare", "--each", "--csv", "--illuminant", "D65", "--condition", "CS1", port, port});
    const QStringList lines = csv.out.split("\r\n");
    // A header, 144 rows and the empty piece after the last line ending.
    ASSERT_EQ(lines.size(), 146) << csv.out.toStdString();
    EXPECT_EQ(lines[0], "index,name,delta_E,delta_L,delta_C,delta_H,delta_H_degrees,result,"
                        "formula,illuminant,observer,reference_condition,sample_condition");
    EXPECT_EQ(lines[1], "1,1,0,0,0,0,0,pass,cmc:2:1,D65,2,CS1,CS1");

    // Text shows the values under their illuminant and observer.
    const Outcome text = run({"compare", "--illuminant", "D65", "--observer", "10", port, port});
    EXPECT_TRUE(text.out.contains("  D65/10° L*a*b*: ")) << text.out.toStdString();
}

TEST_F(CommandLineChoicesTest, TheConditionChosenByModeOrId)
{
    const QString both = fixturePath("m0-m2.cxf");
    const Outcome listed = run({"list", both});
    EXPECT_EQ(listed.status, 0);
    EXPECT_TRUE(listed.out.contains("Measurement conditions: CS_M0 (M0), CS_UVcut (M2)\n")) << listed.out.toStdString();
    struct Case {
        QString condition;
        double averageL; // of Cyan and Paper
        QString named;
    };
    // Cyan and Paper average to L 75 under both conditions, so L cannot tell them apart; the
    // condition's name does that. M0 and CS_M0 are the mode and the name of the same one and must
    // give the same result.
    const Case cases[] = {{"M0", 75, "CS_M0"}, {"M2", 75, "CS_UVcut"}, {"CS_M0", 75, "CS_M0"}};
    for (const Case& c : cases) {
        const QJsonObject r = json({"compare", "--json", "--condition", c.condition, both, both}, 0).toObject();
        EXPECT_EQ(r["reference"].toObject()["condition"].toString(), c.named);
        EXPECT_EQ(r["reference"].toObject()["L"].toDouble(), c.averageL);
    }
    const QJsonObject m2 = json({"compare", "--json", "--condition", "M2", both, both}, 0).toObject();
    // The b values do differ between the conditions: -48 and -1 under M2 average to -24.5. This
    // shows that the values themselves were taken from the chosen condition, not just its name.
    EXPECT_EQ(m2["reference"].toObject()["b"].toDouble(), (-48.0 - 1.0) / 2);
    const Outcome none = run({"list", "--condition", "M1", both});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.err.contains("The document holds no measurement condition “M1”; it holds CS_M0 (M0), CS_UVcut (M2)."))
        << none.err.toStdString();
}

} // namespace

namespace {

TEST(CommandLineSuggestion, NamesTheCommandAMistypedWordMeant)
{
    // No value means that nothing is suggested. Swapped, missing and extra letters as well as a
    // capital still find the command, while "delete" is too far from any of them even though it
    // begins like "defaults".
    const struct {
        const char* word;
        std::optional<QString> nearest;
    } cases[] = {
        {"comapre", "compare"}, {"Compare", "compare"}, {"lst", "list"},   {"lists", "list"},
        {"default", "defaults"}, {"delete", std::nullopt}, {"x", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nearestCommand(QString::fromUtf8(c.word)), c.nearest) << c.word;
}

QProcessEnvironment withoutADisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt chooses its display from these three variables. Left in, a test run on a desktop would
    // open a real window, and the tests that expect the message about a missing display would
    // fail.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// The program as a user runs it: in a scratch home, without a display unless
// one is given.
class CommandLineConventions : public testing::Test {
protected:
    CommandLineConventions()
    {
        // The report's platform wants a runtime folder of the user's alone.
        QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment = withoutADisplay();
        // The store, and anything else the program keeps for its user, lands in the scratch home
        // and goes away with it.
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
        environment.insert("XDG_RUNTIME_DIR", home.path());
    }

    // Runs the program to its end in the current state of environment, so a test changes that
    // member first and then calls this. The working directory matters to tests that name a file by
    // a bare relative name.
    Outcome program(const QStringList& arguments, const QString& workingDirectory = {})
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.start(QStringLiteral(LABMATCH_PROGRAM), arguments);
        EXPECT_TRUE(process.waitForFinished(20000)) << arguments.join(' ').toStdString();
        // After a crash the exit code means nothing, so the kind of exit is checked before the
        // code is handed back.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir home;
    // Tests may change this between calls of program(). The change stays for the rest of the test,
    // so those that run many rows keep a copy and put it back.
    QProcessEnvironment environment;
};

// COMMAND --help, COMMAND -h and help COMMAND print the same help, which names
// every option the command takes; --help, -h and help print the overview.
TEST_F(CommandLineConventions, EveryCommandHasItsHelpOnStandardOutput)
{
    // The empty command stands for the overview, which must name the commands themselves.
    const struct {
        QString command;
        QStringList named; // what its help must name
    } commands[] = {
        {"compare", {"--json", "--csv", "--cgats", "--each", "--strict", "--pairing", "--tolerance", "--reference-patch",
                     "--sample-patch", "--metric", "--illuminant", "--observer", "--condition", "-h, --help",
                     "Exit status"}},
        {"report", {"-o, --output", "--trial", "--standard", "--database", "--tolerance", "--reference-patch", "--sample-patch", "--pairing", "--strict",
                    "--title", "--job", "--customer", "--operator", "--note", "--metric", "--illuminant", "--observer",
                    "--condition", "-h, --help", "Exit status"}},
        {"list", {"--json", "--cgats", "--illuminant", "--observer", "--condition", "-h, --help", "Exit status"}},
        {"defaults", {"read KEY", "write KEY VALUE", "-h, --help", "Exit status: 0; 1 when read finds no value"}},
        {"help", {"[COMMAND]", "-h, --help", "Exit status"}},
        {"standard", {"add", "list", "show", "remove", "--patch", "--replace", "--with-trials", "--json", "--database",
                      "--illuminants", "--mi-tolerance", "--pairing", "--metric", ".pgpass", "Exit status"}},
        {"check", {"--operator", "--note", "--json", "--database", "-h, --help", "Exit status"}},
        {"trials", {"--since", "--until", "--json", "--csv", "--database", "-h, --help", "Exit status"}},
        {"", {"compare", "report", "list", "standard", "check", "trials", "defaults", "help", "--version",
              "CMC(2:1) unless set", "Exit status"}},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command.toStdString());
        const QList<QStringList> asked = c.command.isEmpty()
                                             ? QList<QStringList>{{"--help"}, {"-h"}, {"help"}}
                                             : QList<QStringList>{{c.command, "--help"}, {c.command, "-h"}, {"help", c.command}};
        // The first spelling sets the text for the others. The loop runs it again, which also
        // shows that two runs print the same.
        const Outcome first = program(asked[0]);
        for (const QStringList& arguments : asked) {
            const Outcome r = program(arguments);
            EXPECT_EQ(r.status, 0) << arguments.join(' ').toStdString();
            EXPECT_EQ(r.err, QString()) << arguments.join(' ').toStdString();
            EXPECT_EQ(r.out, first.out) << arguments.join(' ').toStdString();
        }
        EXPECT_TRUE(first.out.startsWith("Usage: labmatch " + (c.command.isEmpty() ? "COMMAND" : c.command)))
            << first.out.toStdString();
        for (const QString& named : c.named)
            EXPECT_TRUE(first.out.contains(named)) << named.toStdString();
    }
}

// An option for the window is a usage error at once, without a word of a display.
// What scripts and other programs read is written alike in every locale: a
// German desktop's decimal commas and translations stay out of it. The CGATS
// table's CREATED line tells the time it was made, and is left out.
TEST_F(CommandLineConventions, MachineOutputIsTheSameUnderAGermanLocale)
{
    const QString reference = fixturePath("reference.cxf"), sample = fixturePath("sample.cxf");
    const QString batchA = fixturePath("batch-a.cxf"), batchB = fixturePath("batch-b.cxf");
    // Covers every kind of output with decimal numbers in it. The last row types a tolerance with
    // a comma, which must be judged the same way under both locales instead of being accepted
    // under the German one.
    const QList<QStringList> commands = {
        {"list", batchA},
        {"list", "--json", batchA},
        {"list", "--cgats", batchA},
        {"compare", reference, sample},
        {"compare", "--json", reference, sample},
        {"compare", "--each", batchA, batchB},
        {"compare", "--each", "--json", batchA, batchB},
        {"compare", "--each", "--csv", batchA, batchB},
        {"compare", "--each", "--cgats", batchA, batchB},
        {"compare", "--tolerance", "2,5", reference, sample},
    };
    // With the multiline option ^ matches at the start of every line, so the line is found
    // wherever it stands in the table. Outputs without such a line pass through unchanged.
    const auto withoutCreated = [](QString text) {
        return text.remove(QRegularExpression(QStringLiteral("^CREATED\\t.*\\n"), QRegularExpression::MultilineOption));
    };
    const QProcessEnvironment scratch = environment;
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        // Each run starts from the untouched copy, so LANGUAGE, set for the German run, does not
        // remain for the next command's run in the C locale.
        environment = scratch;
        environment.insert("LC_ALL", "C");
        environment.insert("LANG", "C");
        const Outcome c = program(command);
        environment = scratch;
        environment.insert("LC_ALL", "de_DE.UTF-8");
        environment.insert("LANG", "de_DE.UTF-8");
        environment.insert("LANGUAGE", "de");
        const Outcome german = program(command);
        EXPECT_EQ(german.status, c.status);
        EXPECT_EQ(withoutCreated(german.out), withoutCreated(c.out));
        EXPECT_EQ(german.err, c.err);
    }
}

TEST_F(CommandLineConventions, AnUnknownOptionIsAUsageErrorNotTheWindow)
{
    const QString document = fixturePath("reference.cxf");
    const struct {
        QStringList arguments;
        QString option;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-V"}, "-V"},
        {{"--bogus=1", document}, "--bogus"},
        {{document, "-platform", "offscreen"}, "-platform"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome r = program(c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.split('\n'),
                  QStringList({"labmatch: unknown option '" + c.option + "'", "Try 'labmatch --help'.", ""}));
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// Before the window starts: usage errors, then every path that names nothing,
// then the display. A bare word that names no file is a command mistyped.
TEST_F(CommandLineConventions, TheChecksBeforeTheWindowComeInOrder)
{
    const QString document = fixturePath("reference.cxf");
    const QString gone = home.filePath("gone.cxf"), lost = home.filePath("lost.cxf");
    const QString noDisplay = "labmatch: no display to show the window on (could not connect to display)";
    const struct {
        QStringList arguments;
        std::optional<QString> display; // none: no display at all
        QStringList err;
    } cases[] = {
        {{gone, "--bogus"}, std::nullopt, {"labmatch: unknown option '--bogus'", "Try 'labmatch --help'."}},
        {{"comapre", gone}, std::nullopt,
         {"labmatch: unknown command 'comapre'; did you mean compare?", "Try 'labmatch --help'."}},
        {{gone}, std::nullopt, {"labmatch: " + gone + ": no such file"}},
        {{document, gone, lost}, std::nullopt,
         {"labmatch: " + gone + ": no such file", "labmatch: " + lost + ": no such file"}},
        {{gone}, ":4242", {"labmatch: " + gone + ": no such file"}},
        {{document}, std::nullopt, {noDisplay}},
        {{"--", document}, std::nullopt, {noDisplay}},
        {{}, std::nullopt, {noDisplay}},
        {{document}, ":4242", {"labmatch: no display to show the window on (could not connect to display :4242)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // DISPLAY is set for some rows alone. Putting the environment back keeps it from reaching
        // the rows that expect no display at all.
        const QProcessEnvironment before = environment;
        if (c.display)
            environment.insert(QStringLiteral("DISPLAY"), *c.display);
        const Outcome r = program(c.arguments);
        environment = before;
        EXPECT_EQ(r.status, 2);
        // The empty piece at the end stands for the final line break, so these lines have to be
        // the whole of the output.
        EXPECT_EQ(r.err.split('\n'), c.err + QStringList{""});
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// After "--" every argument is a document, for every command and for the window.
TEST_F(CommandLineConventions, DoubleDashEndsTheOptions)
{
    // A document whose name looks like an option. The program is started in its folder, so the
    // argument is exactly "--json" and not a path that merely ends in it.
    const QString named = writtenFile(home, "--json", fixtureBytes("batch-a.cxf"));
    const Outcome listed = program({"list", "--", "--json"}, home.path());
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, program({"list", fixturePath("batch-a.cxf")}).out);

    const Outcome compared = program({"compare", "--json", "--", "--json", "--json"}, home.path());
    EXPECT_EQ(compared.status, 0) << compared.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(compared.out.toUtf8()).object()["delta_E"].toDouble(-1), 0);

    // Without it, the flag is a flag.
    EXPECT_EQ(program({"list", "--json"}, home.path()).err.section('\n', 0, 0),
              "labmatch: list: expected one document, got none");

    // The window opens a document of that name.
    EXPECT_EQ(program({"--", "--gone"}, home.path()).err, "labmatch: --gone: no such file\n");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Makes the program end by itself once its window has been drawn on the offscreen platform.
    // Without it this run would last until the time limit.
    environment.insert("LABMATCH_QUIT_AFTER_FIRST_PAINT", "1");
    EXPECT_EQ(program({"--", "--json"}, home.path()).status, 0);
    EXPECT_TRUE(QFileInfo::exists(named));
}

// As git config has it: a key without a value is status 1, nothing on standard output.
TEST_F(CommandLineConventions, ReadingAKeyWithoutAValueFailsQuietlyOnStandardOutput)
{
    for (const QString key : {"no_such_key", "report_title"}) {
        const Outcome r = program({"defaults", "read", key});
        EXPECT_EQ(r.status, 1) << key.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    EXPECT_EQ(program({"defaults", "read", "observer"}).out, "2\n");
    // None of the reads may create the store as a side effect.
    EXPECT_FALSE(QFileInfo::exists(home.filePath(".config/labmatch/labmatch.ini")));
}

} // namespace

// A sample of 300 patches and one re-measured: the 300 pair by name, the extra
// one is unmatched in every output, and alone it fails only with --strict.
TEST_F(CommandLineTest, AnExtraSamplePatchIsUnmatchedNotAFailure)
{
    QList<CxfPatch> patches;
    // 300 names in rows of 20, from r0-0 to r14-19, each used once. Colours repeat, which does no
    // harm, as pairing goes by name.
    for (int i = 0; i < 300; ++i)
        patches.append({QStringLiteral("r%1-%2").arg(i / 20).arg(i % 20), {50.0 + i % 7, 1.0 * (i % 5), -2.0, 1}});
    const QString reference = oldForm("chart.cxf", patches);
    // The name begins with that of the patch "r0-1" but is not equal to it, so it must remain
    // unmatched instead of pairing with that one.
    patches.append({QStringLiteral("r0-1 remeasured"), {50, 0, 0, 1}});
    const QString sample = oldForm("chart-and-one.cxf", patches);

    const Outcome text = run({"compare", "--each", reference, sample});
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("300 pass, 0 fail, 1 unmatched · paired by name\n")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QRegularExpression("301  r0-1 remeasured +unmatched\n"))) << text.out.toStdString();
    EXPECT_EQ(run({"compare", "--each", "--strict", reference, sample}).status, 1);

    const Outcome csv = run({"compare", "--each", "--csv", reference, sample});
    // All eight columns are kept: index and name, five empty figures, and the word in the place of
    // the verdict.
    EXPECT_TRUE(csv.out.endsWith("301,r0-1 remeasured,,,,,,unmatched\r\n")) << csv.out.toStdString();

    const Outcome cgats = run({"compare", "--each", "--cgats", reference, sample});
    EXPECT_TRUE(cgats.out.contains("UNMATCHED\t\"r0-1 remeasured\"\n")) << cgats.out.toStdString();
    // Just the paired patches are data sets. The extra one is told by a keyword instead, so it
    // does not count as measured data when the table is read again.
    EXPECT_TRUE(cgats.out.contains("NUMBER_OF_SETS\t300\n"));
    QTemporaryDir folder;
    const QString written = writtenFile(folder, "each.txt", cgats.out.toUtf8());
    // The table is itself a document that labmatch reads, and the reading finds the 300 patches
    // the count declared.
    const Outcome listed = run({"list", written});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains("300 patches")) << listed.out.toStdString();

    // The other way round: the reference patch the sample lacks is missing.
    const QJsonObject missing = json({"compare", "--each", "--json", sample, reference}, 0).toObject();
    EXPECT_EQ(missing["missing"].toVariant().toStringList(), QStringList{"r0-1 remeasured"});
    EXPECT_EQ(missing["summary"].toObject()["missing"].toInt(), 1);
}

// JSON is written as it is made; its text stays what QJsonDocument makes of the
// same values: keys sorted, numbers shortest, null for what is not finite.
TEST_F(CommandLineTest, JsonIsTheTextQJsonDocumentWrites)
{
    const FilesRemovedByBytes removed{folder.path()};
    // The byte 0xE9 alone is no valid UTF-8, so the name is put together from bytes. The file is
    // made with open() for the same reason: the bytes have to reach the system unchanged.
    const QString oddPath = pathFromNative(nativePath(folder.path()) + "/caf\xe9.cxf");
    {
        const QByteArray bytes = fixtureBytes("batch-a.cxf");
        const FileDescriptor fd(::open(nativePath(oddPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        ASSERT_TRUE(fd.isOpen() && ::write(fd.get(), bytes.constData(), size_t(bytes.size())) == bytes.size());
    }
    const QString odd = oldForm("odd.cxf", {{"Tab\there \"quoted\" back\\slash", {50, 2.5, -3.25, 1}},
                                            {"two\nlines – Grün ✓", {1e-5, 1e17, 123.456789, 1}},
                                            {"zero", {0, -0.0, 0.1, 1}},
                                            {"not finite", {NAN, 2, 3, 1}}});
    const QString oddSample = oldForm("odd-sample.cxf", {{"two\nlines – Grün ✓", {1e-5, 1e17, 1e-7, 1}},
                                                          {"Tab\there \"quoted\" back\\slash", {50, 2.5, 0, 1}},
                                                          {"extra", {1, 2, 3, 1}}});
    // Parses the output and writes it again with Qt. Equality byte for byte proves the order of
    // keys, the indentation, the escapes and the form of the numbers all at once, which a
    // comparison of values would not.
    const auto checkText = [](const QStringList& command, const QString& out) {
        const QByteArray text = out.toUtf8();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << command.join(' ').toStdString();
        EXPECT_EQ(text, document.toJson(QJsonDocument::Indented)) << command.join(' ').toStdString();
    };
    // Every fixture the defaults read; those measured for other than D50/2° are refused.
    for (const QString& fixture : QDir(fixturePath(".")).entryList({"*.cxf", "*.txt", "*.ti3"}, QDir::Files)) {
        const QStringList command{"list", "--json", fixturePath(fixture)};
        // A fixture that the defaults refuse prints no JSON, so it is passed over. New fixtures
        // are covered without any change here.
        if (const Outcome r = run(command); r.status == 0)
            checkText(command, r.out);
    }
    const QList<QStringList> commands{{"list", "--json", odd},
                     {"list", "--json", oddPath},
                     {"compare", "--each", "--json", odd, oddSample},
                     {"compare", "--each", "--json", oddSample, odd},
                     {"compare", "--each", "--json", "--pairing", "order", odd, oddSample},
                     {"compare", "--each", "--json", oddPath, fixturePath("batch-b.cxf")},
                     {"compare", "--each", "--json", fixturePath("reference.cxf"), fixturePath(kColorPort)},
                     {"compare", "--each", "--json", fixturePath(kColorPort), fixturePath(kColorPort)},
                     {"compare", "--json", fixturePath("reference.cxf"), fixturePath("sample.cxf")},
                     {"compare", "--json", "--metric", "de00", oddPath, fixturePath("sample.cxf")}};
    for (const QStringList& command : commands) {
        const Outcome r = run(command);
        // 0 and 1 are both results with a full JSON text; 2 would mean that there is nothing to
        // check.
        EXPECT_LE(r.status, 1) << command.join(' ').toStdString() << '\n' << r.err.toStdString();
        checkText(command, r.out);
    }
    // In the raw string the backslashes stand for themselves, so this looks for the two characters
    // \t and not for a tab.
    EXPECT_TRUE(run({"list", "--json", odd}).out.contains(R"("name": "Tab\there \"quoted\" back\\slash")"));
    EXPECT_TRUE(run({"compare", "--each", "--json", oddPath, fixturePath("batch-b.cxf")}).out.contains("path_bytes"));
}

// Pairing asked for: by order whatever the names, by name even when none pairs.
TEST_F(CommandLineTest, PairingAskedFor)
{
    const QString a = fixturePath("batch-a.cxf");
    const QString reversed = oldForm("reversed.cxf", {{"A3", kBatchA[2]}, {"A2", kBatchA[1]}, {"A1", kBatchA[0]}});
    // By position A1 meets A3 and the other way round, while A2 meets itself. So the first row has
    // a difference although the reference holds a patch of the same name and colour, and the
    // middle row is exactly 0.
    const QJsonObject order = json({"compare", "--each", "--json", "--pairing", "order", a, reversed}, 1).toObject();
    EXPECT_EQ(order["pairing"].toString(), "order");
    const QJsonArray rows = order["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_NEAR(rows[0].toObject()["delta_E"].toDouble(), compareLabColors(kBatchA[0], kBatchA[2]).delta_E, 1e-9);
    EXPECT_EQ(rows[1].toObject()["delta_E"].toDouble(), 0);

    const QString others = oldForm("others.cxf", {{"X1", kBatchA[2]}, {"X2", kBatchA[1]}});
    // The same documents would be compared with the average if no pairing were named. Asked for by
    // name, nothing pairs: two sample patches are unmatched, three reference patches missing, and
    // with no row to pass the status is 1.
    const Outcome none = run({"compare", "--each", "--pairing", "name", a, others});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains("no sample patch name is a reference patch name")) << none.err.toStdString();
    EXPECT_TRUE(none.out.contains("0 pass, 0 fail, 2 unmatched, 3 missing · paired by name")) << none.out.toStdString();
    EXPECT_EQ(run({"compare", "--each", "--pairing", "sideways", a, others}).status, 2);
}

// --- Standard input, FIFOs and names that are not UTF-8 -----------------------

namespace {

// Keeps the output as bytes, so that two runs can be compared without a decoding that might hide a
// difference. The status of -1 remains when the program did not finish, and it matches no status a
// test expects.
struct Piped {
    int status = -1;
    QByteArray out, err;
};

// labmatch given these bytes on standard input, or this file as it.
Piped runPiped(const QStringList& arguments, const QByteArray& input, const QString& inputFile = {})
{
    QProcess program;
    // Has to be set before the start. With a file given, the program reads from it directly and
    // nothing may be written to its input.
    if (!inputFile.isEmpty())
        program.setStandardInputFile(inputFile);
    program.start(QStringLiteral(LABMATCH_PROGRAM), arguments);
    if (inputFile.isEmpty()) {
        program.write(input);
        // Closing the channel is what ends the input. Without it a program reading to the end
        // would wait until the time limit.
        program.closeWriteChannel();
    }
    if (!program.waitForFinished(20000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    return {program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError()};
}

// Replaces the arguments that are the whole path. The expression is anchored and the path escaped,
// so its dots mean dots and a longer argument containing the path is left alone. The list is taken
// by value, so the caller's stays as it was.
QStringList withDash(QStringList arguments, const QString& path)
{
    arguments.replaceInStrings(QRegularExpression("^" + QRegularExpression::escape(path) + "$"), "-");
    return arguments;
}

} // namespace

// A document piped in reads as the file itself, in every form, each command's
// output the same byte for byte (the documents here differ only where the
// output shows no path). The largest is longer than a pipe holds at once.
TEST(CommandLineProgram, StandardInputReadsAsTheFileWould)
{
    const QString reference = fixturePath("reference.cxf");
    for (const char* name : {"sample.cxf", "cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf",
                             "cgats-24-patches-lab.txt"}) {
        const QString document = fixturePath(name);
        const QByteArray bytes = fixtureBytes(name);
        for (const QStringList& arguments :
             {QStringList{"list", document}, QStringList{"list", "--json", document},
              QStringList{"compare", "--json", reference, document}, QStringList{"compare", document, reference},
              QStringList{"compare", "--each", "--csv", reference, document}}) {
            SCOPED_TRACE(arguments.join(' ').toStdString());
            // The same command with the file named gives the expected output, so nothing has to be
            // written out here and the two ways of reading are compared directly.
            const Piped named = runPiped(arguments, {});
            const Piped piped = runPiped(withDash(arguments, document), bytes);
            EXPECT_EQ(piped.status, named.status) << piped.err.toStdString();
            EXPECT_EQ(piped.err, named.err);
            // JSON tells the file's name, which is "-" for standard input. Replacing the path by
            // it makes the rest comparable as it stands.
            if (arguments.contains("--json")) // the path aside
                EXPECT_EQ(QString::fromUtf8(piped.out), QString::fromUtf8(named.out).replace(document, "-"));
            else
                EXPECT_EQ(piped.out, named.out);
        }
    }
}

// Standard input holds one document; reading it twice is not asked of it.
TEST_F(CommandLineTest, StandardInputNamedTwiceIsAUsageError)
{
    for (const QStringList& arguments : {QStringList{"compare", "-", "-"}, QStringList{"compare", "--each", "--json", "-", "-"}}) {
        // Both arguments would draw on the same stream, and the first would leave nothing for the
        // second. It is refused beforehand, so the test's own standard input is never waited on.
        const Outcome r = run(arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.toStdString(),
                  "labmatch: standard input (-) holds one document; it is named more than once\n");
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// Standard input that is a folder or a device (as a terminal is) is refused at
// once, never read. The device is left out where there is no right to make one.
TEST(CommandLineProgram, StandardInputThatIsNoStreamIsRefused)
{
    QTemporaryDir folder;
    const QString device = folder.filePath("zero"); // what /dev/zero is: it would never end
    const bool madeDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    const struct {
        QString input;
        const char* message;
    } cases[] = {
        {folder.path(), "is a folder, not a CxF document"},
        {madeDevice ? device : QString(), "is a device, not a CxF document"},
    };
    for (const auto& c : cases) {
        // No device could be made without the right to do so, and that row is skipped.
        if (c.input.isEmpty())
            continue;
        // The entry itself becomes the program's standard input, not its bytes through a pipe, so
        // the program can see what kind of thing it was given.
        const Piped r = runPiped({"list", "-"}, {}, c.input);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err.toStdString(), std::string("labmatch: -: ") + c.message + "\n");
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// A FIFO named on the command line is read as a file is: its open does not
// wait for a writer, and the reading waits for the writer's bytes rather than
// taking a FIFO nobody has opened yet for an empty one. Then one whose writer
// goes without a word reads as an empty document.
TEST(CommandLineProgram, AFifoIsReadOnceItsWriterComes)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath("measured.cxf");
    const QByteArray native = QFile::encodeName(fifo);
    ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
    const QString name = "cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf";
    // The listing of the same document as a plain file, to be matched by the one read through the
    // FIFO.
    const Piped expected = runPiped({"list", fixturePath(name)}, {});
    ASSERT_EQ(expected.status, 0);

    // The same FIFO serves twice: first with the full document, then with a writer that sends
    // nothing.
    for (const QByteArray& written : {fixtureBytes(name), QByteArray()}) {
        QProcess program;
        program.start(QStringLiteral(LABMATCH_PROGRAM), {"list", fifo});
        // A writer's open succeeds only once labmatch holds the FIFO open.
        std::optional<FileDescriptor> writer;
        // Opening for writing without waiting fails with ENXIO while nobody holds the reading end,
        // so a success shows that the program has opened it. Any other error ends the test. 2000
        // tries at 10 milliseconds give it about 20 seconds.
        for (int tries = 0; tries < 2000 && !writer; ++tries) {
            FileDescriptor fd(::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            if (fd.isOpen())
                writer.emplace(std::move(fd));
            else
                ASSERT_EQ(errno, ENXIO);
            if (!writer)
                ::usleep(10000);
        }
        ASSERT_TRUE(writer) << "labmatch never opened the FIFO";
        // For 300 milliseconds a writer is there but silent. A program that took the lack of bytes
        // for the end of the document would finish in this time.
        EXPECT_FALSE(program.waitForFinished(300)) << program.readAllStandardError().toStdString();
        // Clears the non-blocking mode needed for the open. The document is longer than a pipe
        // holds, so a write has to wait for the reader instead of failing when the pipe is full.
        ASSERT_EQ(::fcntl(writer->get(), F_SETFL, 0), 0);
        for (qsizetype done = 0; done < written.size();) {
            // A write may take only part of the bytes, so the loop goes on from where the last one
            // ended.
            const ssize_t n = ::write(writer->get(), written.constData() + done, size_t(written.size() - done));
            ASSERT_GT(n, 0);
            done += n;
        }
        // Closes the last writing end, which is how the reader learns that the document is
        // complete. In the second round it is the whole message.
        writer.reset();
        ASSERT_TRUE(program.waitForFinished(20000));
        if (written.isEmpty()) {
            EXPECT_EQ(program.exitCode(), 2);
            EXPECT_EQ(program.readAllStandardError().toStdString(),
                      ("labmatch: " + fifo + ": Invalid XML data: line 1, column 1: no element found\n").toStdString());
        } else {
            EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
            EXPECT_EQ(program.readAllStandardOutput(), expected.out);
        }
    }
}

// A name that is not UTF-8 opens as any other. Text shows its stray bytes
// escaped; JSON, whose text is Unicode, gives U+FFFD there and the name's
// bytes in hex beside it, and only then.
TEST_F(CommandLineTest, NamesThatAreNotUTF8OpenAndAreShownByteForByte)
{
    const FilesRemovedByBytes removed{folder.path()};
    const QByteArray folderBytes = nativePath(folder.path());
    // Makes a file whose name is given in bytes, with a fixture's content or none, and returns the
    // path in the form the commands take. Checks use EXPECT, as the lambda returns a value.
    const auto named = [&](const QByteArray& name, const QString& fixture) {
        const QString path = pathFromNative(folderBytes + '/' + name);
        const QByteArray bytes = fixture.isEmpty() ? QByteArray() : fixtureBytes(fixture);
        const FileDescriptor fd(::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        EXPECT_TRUE(fd.isOpen() && ::write(fd.get(), bytes.constData(), size_t(bytes.size())) == bytes.size());
        return path;
    };
    const QString reference = named("caf\xe9.cxf", "reference.cxf");
    const QString sample = named("\xff.cxf", "sample.cxf");

    // The name has no effect on how the document is read, and the listing does not show it, so the
    // two outputs are equal.
    EXPECT_EQ(run({"list", reference}).out, run({"list", fixturePath("reference.cxf")}).out);

    const QJsonObject single =
        QJsonDocument::fromJson(run({"compare", "--json", reference, sample}).out.toUtf8()).object();
    const QJsonObject batch =
        QJsonDocument::fromJson(run({"compare", "--each", "--json", reference, sample}).out.toUtf8()).object();
    // A single comparison and a table describe their documents in the same members, so both are
    // held to the same checks.
    for (const QJsonObject& json : {single, batch}) {
        EXPECT_EQ(json["reference"]["file"].toString(), folder.path() + "/caf\uFFFD.cxf");
        // The hex text covers the whole path and not just the stray byte, so a program can rebuild
        // the exact name from it even where the readable form has lost it.
        EXPECT_EQ(json["reference"]["path_bytes"].toString().toLatin1(), (folderBytes + "/caf\xe9.cxf").toHex());
        EXPECT_EQ(json["sample"]["file"].toString(), folder.path() + "/\uFFFD.cxf");
        EXPECT_EQ(json["sample"]["path_bytes"].toString().toLatin1(), (folderBytes + "/\xff.cxf").toHex());
    }
    const QJsonObject plain = QJsonDocument::fromJson(
        run({"compare", "--json", fixturePath("reference.cxf"), fixturePath("sample.cxf")}).out.toUtf8()).object();
    // For a name that is valid Unicode the extra member is left out, as the readable path already
    // says everything.
    EXPECT_FALSE(plain["reference"].toObject().contains("path_bytes"));

    const Outcome text = run({"compare", "--each", "--pairing", "name", reference, sample});
    // The backslash is doubled for C++; the output shows the four characters \xff in place of the
    // byte.
    EXPECT_TRUE(text.out.contains("Sample:    " + folder.path() + "/\\xff.cxf, 1 patch")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("Reference: " + folder.path() + "/caf\\xe9.cxf")) << text.out.toStdString();

    const QString empty = named("vide\xe9.cxf", {});
    // Error messages escape the name in the same way as the text output does.
    EXPECT_EQ(run({"list", empty}).err.toStdString(),
              ("labmatch: " + folder.path() + "/vide\\xe9.cxf: Invalid XML data: line 1, column 1: no element found\n")
                  .toStdString());
}

// The program itself takes a name from argv's bytes, not as Qt re-reads them.
TEST(CommandLineProgram, ANameIsTakenAsItsBytes)
{
    QTemporaryDir folder;
    const FilesRemovedByBytes removed{folder.path()};
    ASSERT_TRUE(QFile::copy(fixturePath("reference.cxf"), folder.filePath("latin1.cxf")));
    // Copied under a plain name first and then renamed through the system call, as a name passed
    // through a QString could not be relied on to keep the single byte 0xE9.
    ASSERT_EQ(::rename(QFile::encodeName(folder.filePath("latin1.cxf")).constData(),
                       (QFile::encodeName(folder.path()) + "/caf\xe9.cxf").constData()),
              0);
    // The argument gives the byte as an octal escape: 351 is 3 × 64 + 5 × 8 + 1 = 233, or 0xE9,
    // the byte in the file's name. The program must find the file from it.
    const ShellRun listed = runWithByteArguments(folder.path(), {"list", "caf\\351.cxf"});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out, runPiped({"list", fixturePath("reference.cxf")}, {}).out);
    const ShellRun missing = runWithByteArguments(folder.path(), {"list", "caf\\351\\377.cxf"});
    // Two stray bytes in a row, octal 351 and 377, are each shown by their own escape, so the
    // message still tells exactly which name was looked for.
    EXPECT_EQ(missing.err.toStdString(), "labmatch: caf\\xe9\\xff.cxf: no such file\n");
}
