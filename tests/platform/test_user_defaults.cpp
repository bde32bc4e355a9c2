/*
 * Checks a preferences store kept in an INI file: which value answers for a key, what reaches the
 * file and what observers are told. A test builds a UserDefaults on a path in its own temporary
 * folder, registers defaults, changes values and reads them back, at times through a second object
 * or plain QSettings on the same path. RecordingObserver keeps the calls it gets in order, so a
 * test can count them and look into one. Changes from outside arrive through the event loop, which
 * a test has to run before it looks.
 */
#include "platform/UserDefaults.h"

#include "tests/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

namespace {

// One call to the observer, copied so that it can be examined after the call is over. The context
// is kept as a bare address, to be compared and not followed.
struct Heard {
    QString keyPath;
    QVariantMap change;
    void* context;
};

class RecordingObserver : public KeyValueObserver {
public:
    void observeValueForKeyPath(const QString& keyPath, QObject*, const QVariantMap& change, void* context) override
    {
        heard.push_back({keyPath, change, context});
    }
    std::vector<Heard> heard;
};

class UserDefaultsTest : public testing::Test {
protected:
    QTemporaryDir folder;
    // The labmatch folder does not exist at first. A test that puts something at this path itself
    // has to make the folder before.
    QString file() const { return folder.filePath(QStringLiteral("labmatch/labmatch.ini")); }
};

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerButAreNeverStored)
{
    UserDefaults defaults(file());
    defaults.registerDefaults({{"delta_E_CMC_tolerance", QVariant(2.5f)}});
    EXPECT_EQ(defaults.floatForKey("delta_E_CMC_tolerance"), 2.5f);
    // Storing an unrelated key gives the store something to write; without it, the missing
    // tolerance in the file would prove little.
    defaults.setObject(QStringLiteral("x"), QStringLiteral("other"));
    EXPECT_FALSE(QSettings(file(), QSettings::IniFormat).contains("delta_E_CMC_tolerance"));

    defaults.setFloat(3.25f, "delta_E_CMC_tolerance");
    // A second object on the same path answers, so the value is not merely remembered by the one
    // that set it. 3.25 and 2.5 are exact in binary, which is why plain equality will do.
    EXPECT_EQ(UserDefaults(file()).floatForKey("delta_E_CMC_tolerance"), 3.25f);
    defaults.removeObjectForKey("delta_E_CMC_tolerance");
    EXPECT_EQ(defaults.floatForKey("delta_E_CMC_tolerance"), 2.5f); // the default shows through again
}

TEST_F(UserDefaultsTest, ReadsNumbersWrittenByHandWhateverTheLocale)
{
    QDir().mkpath(QFileInfo(file()).absolutePath());
    QFile ini(file());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // QSettings keeps keys without a group under [General] in an INI file, so these are found
    // under their bare names.
    ini.write("[General]\ndelta_E_CMC_tolerance=1.75\nword=soft\n");
    ini.close();
    // German writes the comma as its decimal mark, so a number read by the default locale would
    // not come out as 1.75.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    UserDefaults defaults(file());
    EXPECT_EQ(defaults.floatForKey("delta_E_CMC_tolerance"), 1.75f);
    EXPECT_EQ(defaults.floatForKey("word"), 0.0f);
    EXPECT_EQ(defaults.floatForKey("absent"), 0.0f);
    // The default locale belongs to the whole process and would reach later tests. The checks
    // above are EXPECTs, which go on after a failure, so this line is still reached.
    QLocale::setDefault(QLocale::c());
}

// What floatForKey answers for what is stored: anything that is not a finite
// 32-bit number is the registered default, said once on standard error.
TEST_F(UserDefaultsTest, AStoredValueThatIsNoFiniteNumberCountsAsTheDefault)
{
    struct Case {
        QString stored;
        float answer;
        bool warns;
    };
    // 1e400 is beyond a double already, while 1e39 fits a double but not a float, whose largest
    // value is about 3.4e38. Zero and negative numbers are finite and count as stored, and spaces
    // around a number do not spoil it.
    const Case cases[] = {
        {"abc", 2.5f, true},  {"1e400", 2.5f, true}, {"1e39", 2.5f, true}, {"nan", 2.5f, true},
        {"inf", 2.5f, true},  {"-inf", 2.5f, true},  {"", 2.5f, true},     {"-1", -1.0f, false},
        {"0", 0.0f, false},   {" 1.75 ", 1.75f, false},
    };
    for (const Case& c : cases) {
        // A folder for each case, so that no value is left over from the one before.
        QTemporaryDir here;
        const QString path = here.filePath("labmatch.ini");
        // Stored through an object of its own, before the log is captured; nullopt means that the
        // change was saved.
        ASSERT_EQ(UserDefaults(path).setObject(c.stored, "tolerance"), std::nullopt);
        UserDefaults defaults(path);
        defaults.registerDefaults({{"tolerance", QVariant(2.5f)}});
        LogCapture log;
        EXPECT_EQ(defaults.floatForKey("tolerance"), c.answer) << c.stored.toStdString();
        // Asked a second time, it gives the same answer, yet the log below still holds one line:
        // the warning is not repeated for each reading.
        EXPECT_EQ(defaults.floatForKey("tolerance"), c.answer) << c.stored.toStdString();
        EXPECT_EQ(log.lines.size(), c.warns ? 1 : 0) << c.stored.toStdString();
        if (c.warns) {
            EXPECT_EQ(log.lines.value(0), "labmatch: the stored tolerance “" + c.stored + "” is not a finite number; 2.5 is used");
        }
    }
}

// A named pipe in the store's place: nothing waits on it, the defaults answer,
// and a change says it could not be saved.
TEST_F(UserDefaultsTest, AStoreThatIsNoFileIsNeitherReadNorWritten)
{
    QDir().mkpath(QFileInfo(file()).absolutePath());
    // Opening a pipe without a writer for reading normally blocks, so a store that tried it would
    // hang here instead of failing a check.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
    LogCapture log;
    UserDefaults defaults(file());
    defaults.registerDefaults({{"tolerance", QVariant(2.5f)}});
    EXPECT_EQ(defaults.floatForKey("tolerance"), 2.5f);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.lines[0], "labmatch: " + file() + " is not read: it is a named pipe; the defaults are used");

    RecordingObserver observer;
    // Registered before the change that fails, to show that a value which could not be saved is
    // not announced either.
    defaults.addObserver(&observer, "tolerance", kKeyValueObservingOptionNew, nullptr);
    const std::optional<QString> failure = defaults.setFloat(3, "tolerance");
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, "cannot save the preferences in " + file() + ": it is a named pipe");
    EXPECT_EQ(defaults.floatForKey("tolerance"), 2.5f);
    EXPECT_TRUE(observer.heard.empty());
    // Still the one line from reading: the failed change is told through the returned text, not in
    // the log as well.
    EXPECT_EQ(log.lines.size(), 1);
}

TEST_F(UserDefaultsTest, ObserversHearOldAndNewOfTheirKeyOnly)
{
    UserDefaults defaults(file());
    defaults.registerDefaults({{"tolerance", QVariant(2.5f)}});
    RecordingObserver observer;
    int context = 0;
    defaults.addObserver(&observer, "tolerance", kKeyValueObservingOptionNew | kKeyValueObservingOptionOld, &context);

    defaults.setFloat(3, "tolerance");
    defaults.setFloat(3, "tolerance"); // no change, no word
    defaults.setObject(1, "other");
    ASSERT_EQ(observer.heard.size(), 1u);
    EXPECT_EQ(observer.heard[0].keyPath, "tolerance");
    // Nothing was stored before, so the old value is the registered default.
    EXPECT_EQ(observer.heard[0].change.value("old").toFloat(), 2.5f);
    EXPECT_EQ(observer.heard[0].change.value("new").toFloat(), 3.0f);
    EXPECT_EQ(observer.heard[0].context, &context);

    defaults.removeObserver(&observer, "tolerance");
    defaults.setFloat(4, "tolerance");
    EXPECT_EQ(observer.heard.size(), 1u);
}

TEST_F(UserDefaultsTest, ARemovalEndsOneOfTwoRegistrations)
{
    UserDefaults defaults(file());
    RecordingObserver observer;
    int first = 0;
    int second = 0;
    defaults.addObserver(&observer, "tolerance", kKeyValueObservingOptionNew | kKeyValueObservingOptionOld, &first);
    defaults.addObserver(&observer, "tolerance", kKeyValueObservingOptionNew | kKeyValueObservingOptionOld, &second);
    defaults.setFloat(1, "tolerance");
    // The first change reaches both registrations and the second just the one that is left, 2 + 1
    // = 3 calls. That the third carries &first shows that the later registration was the one to
    // go.
    defaults.removeObserver(&observer, "tolerance");
    defaults.setFloat(2, "tolerance");
    ASSERT_EQ(observer.heard.size(), 3u);
    EXPECT_EQ(observer.heard[2].context, &first);
    EXPECT_EQ(observer.heard[2].change.value("old").toFloat(), 1.0f); // still followed
    defaults.removeObserver(&observer, "tolerance");
    defaults.setFloat(3, "tolerance");
    EXPECT_EQ(observer.heard.size(), 3u);
}

TEST_F(UserDefaultsTest, ObserversHearChangesMadeByAnotherProcess)
{
    UserDefaults defaults(file());
    defaults.registerDefaults({{"tolerance", QVariant(2.5f)}});
    RecordingObserver observer;
    defaults.addObserver(&observer, "tolerance", kKeyValueObservingOptionNew, nullptr);

    {
        // QSettings writes its changes out at the latest when it is destroyed, so the block ends
        // before the wait begins.
        QSettings other(file(), QSettings::IniFormat); // as another program writes the file
        other.setValue("tolerance", 4.5);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !observer.heard.empty(); }, 5000));
    // The last call counts, as one writing of the file may be noticed more than once.
    EXPECT_EQ(observer.heard.back().change.value("new").toFloat(), 4.5f);
    EXPECT_EQ(defaults.floatForKey("tolerance"), 4.5f);
}

} // namespace
