#include "window/AppDelegate.h"
#include "window/PreferencesDialog.h"
#include "tests/window/WindowTestSupport.h"
#include "platform/UserDefaults.h"

#include "Common/LaunchAtLoginController.h"
#include "tests/common/TemporaryXdgEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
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
    void type(const QString& text, QDoubleSpinBox* field = nullptr)
    {
        field = field ? field : dialog.toleranceField();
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

QString toleranceLabel(const PreferencesDialog& dialog)
{
    const auto* form = dialog.findChild<QFormLayout*>();
    const auto* label = form ? qobject_cast<QLabel*>(form->labelForField(dialog.toleranceField())) : nullptr;
    return label ? label->text() : QString();
}

// Each formula of the menu is stored as the command line reads it, starts from
// its usual weights, and brings its own tolerance into the field.
TEST_F(PreferencesDialogTest, TheFormulaMenuStoresTheFormulaAndShowsItsTolerance)
{
    ASSERT_EQ(defaults.setFloat(1.5f, PrefKey_delta_E_CIE2000_tolerance), std::nullopt);
    ASSERT_EQ(defaults.setFloat(4.0f, PrefKey_delta_E_CIE1976_tolerance), std::nullopt);
    const struct {
        int entry;
        const char* stored;
        const char* label;
        int weights;
        double tolerance;
    } cases[] = {
        {1, "de00:1:1:1", "ΔE00 tolerance:", 3, 1.5}, {2, "de94", "ΔE94 (graphic arts) tolerance:", 0, 0.0},
        {3, "de94t", "ΔE94 (textiles) tolerance:", 0, 0.0},      {4, "de76", "ΔE76 tolerance:", 0, 4.0},
        {0, "cmc:2:1", "ΔE CMC(2:1) tolerance:", 2, 2.5},
    };
    dialog.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        dialog.formulaMenu()->setCurrentIndex(c.entry);
        emit dialog.formulaMenu()->activated(c.entry);
        EXPECT_EQ(defaults.objectForKey(PrefKey_delta_E_formula).toString(), c.stored);
        EXPECT_EQ(toleranceLabel(dialog), QString::fromUtf8(c.label));
        EXPECT_EQ(dialog.toleranceField()->value(), c.tolerance);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dialog.weightFields()[i]->isVisible(), i < c.weights) << i;
    }
}

// A weight is a positive number; the tolerance typed goes to the chosen formula's key only.
TEST_F(PreferencesDialogTest, WeightsArePositiveAndTheToleranceIsTheChosenFormulas)
{
    dialog.show();
    type("1", dialog.weightFields()[0]);
    EXPECT_EQ(defaults.objectForKey(PrefKey_delta_E_formula).toString(), "cmc:1:1");
    EXPECT_EQ(toleranceLabel(dialog), "ΔE CMC(1:1) tolerance:");
    for (const QString text : {"0", "-1", "nan", "abc"}) {
        type(text, dialog.weightFields()[1]);
        EXPECT_EQ(defaults.objectForKey(PrefKey_delta_E_formula).toString(), "cmc:1:1") << text.toStdString();
    }

    ASSERT_EQ(defaults.setObject("de00:2:1:1", PrefKey_delta_E_formula), std::nullopt);
    dialog.hide();
    dialog.show(); // shows what is stored now
    EXPECT_EQ(dialog.weightFields()[0]->value(), 2.0);
    type("0.8", dialog.weightFields()[2]);
    EXPECT_EQ(defaults.objectForKey(PrefKey_delta_E_formula).toString(), "de00:2:1:0.8");
    type("1.25");
    EXPECT_EQ(defaults.floatForKey(PrefKey_delta_E_CIE2000_tolerance), 1.25f);
    EXPECT_EQ(defaults.floatForKey(PrefKey_delta_E_CMC_tolerance), 2.5f);
    EXPECT_TRUE(feedback.alerts.empty());
}

TEST_F(PreferencesDialogTest, TheIlluminantAndObserverMenusStoreTheirChoice)
{
    EXPECT_EQ(dialog.illuminantMenu()->currentText(), "D50");
    EXPECT_EQ(dialog.observerMenu()->currentText(), "2°");
    const struct {
        QComboBox* menu;
        QString shown, stored, key;
    } cases[] = {
        {dialog.illuminantMenu(), "D65", "D65", PrefKey_illuminant},
        {dialog.illuminantMenu(), "A", "A", PrefKey_illuminant},
        {dialog.observerMenu(), "10°", "10", PrefKey_observer},
    };
    for (const auto& c : cases) {
        const int entry = c.menu->findText(c.shown);
        ASSERT_GE(entry, 0) << c.shown.toStdString();
        c.menu->setCurrentIndex(entry);
        emit c.menu->activated(entry);
        EXPECT_EQ(defaults.objectForKey(c.key).toString(), c.stored);
    }
}

// The secondaries go with the primary into `illuminants`, as --illuminants
// reads it, the primary into the illuminant and the observer too; "None" and
// a repeat of the primary leave a secondary out. The index's tolerance and
// the white indices are stored as the command line's options read them.
TEST_F(PreferencesDialogTest, TheSecondaryIlluminantsIndexToleranceAndWhiteIndicesAreStored)
{
    const auto choose = [](QComboBox* menu, const QString& shown) {
        const int entry = menu->findText(shown);
        ASSERT_GE(entry, 0) << shown.toStdString();
        menu->setCurrentIndex(entry);
        emit menu->activated(entry);
    };
    const auto& secondaries = dialog.secondaryMenus();
    EXPECT_EQ(dialog.illuminantMenu()->count(), 18); // D50 … A, C and F1–F12
    EXPECT_EQ(secondaries[0].illuminant->currentText(), "None");
    EXPECT_FALSE(secondaries[0].observer->isEnabled());
    const struct {
        QComboBox* menu;
        const char* shown;
        const char* illuminants;
    } steps[] = {
        {dialog.illuminantMenu(), "D65", ""},
        {dialog.observerMenu(), "10°", ""},
        {secondaries[0].illuminant, "A", "D65/10,A/10"},
        {secondaries[1].illuminant, "F11", "D65/10,A/10,F11/10"},
        {secondaries[1].observer, "2°", "D65/10,A/10,F11/2"},
        {secondaries[0].illuminant, "D65", "D65/10,F11/2"}, // the primary again: F11 moves up
        {secondaries[1].illuminant, "A", "D65/10,F11/2,A/10"},
        {secondaries[0].illuminant, "None", "D65/10,A/10"},
        {secondaries[0].illuminant, "None", ""},
    };
    for (const auto& step : steps) {
        choose(step.menu, step.shown);
        EXPECT_EQ(defaults.objectForKey(PrefKey_illuminants).toString(), step.illuminants) << step.shown;
        EXPECT_EQ(defaults.objectForKey(PrefKey_illuminant).toString(), "D65");
    }
    EXPECT_EQ(defaults.objectForKey(PrefKey_observer).toString(), "10");

    dialog.indexToleranceItem()->setChecked(true);
    type("0.8", dialog.indexToleranceField());
    EXPECT_EQ(defaults.objectForKey(PrefKey_mi_tolerance).toString(), "0.8");
    dialog.indexToleranceItem()->setChecked(false);
    EXPECT_EQ(defaults.objectForKey(PrefKey_mi_tolerance).toString(), "");
    EXPECT_FALSE(dialog.indexToleranceField()->isEnabled());

    const QList<QCheckBox*>& indices = dialog.whiteIndexItems();
    ASSERT_EQ(indices.size(), 4);
    indices[3]->setChecked(true);
    indices[0]->setChecked(true);
    EXPECT_EQ(defaults.objectForKey(PrefKey_indices).toString(), "whiteness,yellowness-d1925");
    EXPECT_TRUE(feedback.alerts.empty());
}

// What another program stored is what the dialog shows when it opens again.
TEST_F(PreferencesDialogTest, ShowsTheLightsAndIndicesStoredElsewhere)
{
    ASSERT_EQ(defaults.setObject("A/2,F2/10", PrefKey_illuminants), std::nullopt);
    ASSERT_EQ(defaults.setObject("1.5", PrefKey_mi_tolerance), std::nullopt);
    ASSERT_EQ(defaults.setObject("tint", PrefKey_indices), std::nullopt);
    dialog.show();
    EXPECT_EQ(dialog.illuminantMenu()->currentText(), "A");
    EXPECT_EQ(dialog.observerMenu()->currentText(), "2°");
    EXPECT_EQ(dialog.secondaryMenus()[0].illuminant->currentText(), "F2");
    EXPECT_EQ(dialog.secondaryMenus()[0].observer->currentText(), "10°");
    EXPECT_EQ(dialog.secondaryMenus()[1].illuminant->currentText(), "None");
    EXPECT_TRUE(dialog.indexToleranceItem()->isChecked());
    EXPECT_EQ(dialog.indexToleranceField()->value(), 1.5);
    EXPECT_FALSE(dialog.whiteIndexItems()[0]->isChecked());
    EXPECT_TRUE(dialog.whiteIndexItems()[1]->isChecked());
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
