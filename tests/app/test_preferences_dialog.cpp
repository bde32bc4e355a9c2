#include "app/AppDelegate.h"
#include "app/PreferencesDialog.h"
#include "TestSupport.h"
#include "platform/UserDefaults.h"

#include "Common/LaunchAtLoginController.h"
#include "tests/common/TemporaryXdgEnvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PreferencesDialogTest : public testing::Test {
protected:
    PreferencesDialogTest() : defaults(folder.filePath("labmatch.ini"))
    {
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}});
    }

    // Types into the field as the user would, over what it shows.
    void type(const QString& text)
    {
        QDoubleSpinBox* field = dialog.toleranceField();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QTemporaryDir folder;
    UserDefaults defaults;
    RecordingFeedback feedback;
    PreferencesDialog dialog{defaults};
};

// The field's own checks refuse every key that would make it no finite number
// of 0 or more; what it held stays, shown and stored.
TEST_F(PreferencesDialogTest, WhatIsNoFiniteNumberOfZeroOrMoreIsRefused)
{
    type("3.25");
    EXPECT_EQ(defaults.floatForKey(PrefKey_delta_E_CMC_tolerance), 3.25f);
    for (const QString text : {"-1", "nan", "inf", "abc"}) {
        type(text);
        EXPECT_EQ(dialog.toleranceField()->value(), 3.25) << text.toStdString();
        EXPECT_EQ(defaults.floatForKey(PrefKey_delta_E_CMC_tolerance), 3.25f) << text.toStdString();
    }
    EXPECT_TRUE(feedback.alerts.empty());
}

// A value that cannot be saved is not shown as if it were.
TEST_F(PreferencesDialogTest, AStoreThatCannotBeSavedAlertsAndTheFieldGoesBack)
{
    ASSERT_TRUE(QDir().mkpath(defaults.filePath())); // a folder in the file's place
    dialog.toleranceField()->setValue(3.6);
    ASSERT_EQ(feedback.alerts.size(), 1u);
    EXPECT_EQ(feedback.alerts[0].title, "The tolerance could not be saved");
    EXPECT_EQ(feedback.alerts[0].message, "cannot save the preferences in " + defaults.filePath() + ": it is a folder");
    EXPECT_EQ(feedback.alerts[0].button, "OK");
    EXPECT_EQ(dialog.toleranceField()->value(), 2.5);
    EXPECT_EQ(defaults.floatForKey(PrefKey_delta_E_CMC_tolerance), 2.5f);
}

// The item follows the autostart entries, whoever changes them.
TEST(PreferencesLaunchAtLogin, TheItemWritesAndFollowsTheAutostartEntry)
{
    TemporaryXdgEnvironment environment;
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("labmatch.ini"));
    PreferencesDialog dialog(defaults);
    QCheckBox* item = dialog.launchAtLoginItem();
    EXPECT_EQ(item->text(), "Launch at Login");
    EXPECT_FALSE(item->isChecked());

    const QString entry = environment.folder("XDG_CONFIG_HOME") + "/autostart/labmatch.desktop";
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(item->isChecked());
    QTest::mouseClick(item, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_FALSE(item->isChecked());

    LaunchAtLoginController elsewhere;
    elsewhere.setLaunchAtLogin(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item->isChecked(); }, 5000));
    ASSERT_TRUE(QFile::remove(entry));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item->isChecked(); }, 5000));
}

} // namespace
