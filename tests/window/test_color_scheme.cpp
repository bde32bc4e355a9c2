// The dark palette and what the window shows on it: every text readable by
// WCAG 2's contrast, the verdict told by more than colour, chips that show on
// rows of their own darkness; and the window's parts as a screen reader tells them.
#include "window/AppDelegate.h"
#include "window/ColorScheme.h"
#include "window/MainWindow.h"
#include "window/PatchTable.h"
#include "window/ondemand/SpectralChart.h"
#include "tests/window/WindowTestSupport.h"
#include "platform/UserDefaults.h"
#include "views/BkgndColorView.h"
#include "views/ChipDelegate.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Contrast, FollowsWcagsRelativeLuminance)
{
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(119, 119, 119), QColor(119, 119, 119)), 1.0);
    // #777 on white, the classic grey just short of 4.5:1.
    EXPECT_NEAR(contrastRatio(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
    for (const QColor& background : {QColor(Qt::black), QColor(204, 0, 0), QColor(0, 204, 0), QColor(255, 179, 179),
                                     QColor(Qt::white), QColor(30, 30, 30), QColor(38, 94, 184)}) {
        SCOPED_TRACE(background.name().toStdString());
        EXPECT_GE(contrastRatio(textColorOn(background), background), 4.5);
    }
}

TEST(DesktopColorScheme, AChoiceFirstThenTheGtkThemeThenThePlatformsPalette)
{
    const QPalette light(Qt::black, QColor(239, 239, 239), Qt::white, Qt::darkGray, Qt::gray, Qt::black, Qt::white,
                         Qt::white, QColor(239, 239, 239));
    const QPalette dark = darkPalette();
    const struct {
        const char* choice;
        const char* gtkTheme;
        const QPalette& platform;
        ColorScheme scheme;
    } cases[] = {
        {"", "", light, ColorScheme::Light},
        {"", "", dark, ColorScheme::Dark},
        {"", "Adwaita:dark", light, ColorScheme::Dark},
        {"", "Adwaita-dark", light, ColorScheme::Dark},
        {"", "Arc-Dark", light, ColorScheme::Dark},
        {"", "Adwaita", light, ColorScheme::Light},
        {"", "darkness", light, ColorScheme::Light},
        {"dark", "", light, ColorScheme::Dark},
        {"DARK", "Adwaita", light, ColorScheme::Dark},
        {"light", "Adwaita:dark", dark, ColorScheme::Light},
        {"sepia", "", light, ColorScheme::Light}, // no such choice: the desktop decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + " / " + c.gtkTheme);
        EXPECT_EQ(desktopColorScheme(QString::fromUtf8(c.choice), QString::fromUtf8(c.gtkTheme), c.platform), c.scheme);
    }
}

TEST(DarkPalette, EveryTextThatTheWindowUsesReadsAtLeastFourAndAHalfToOne)
{
    const QPalette palette = darkPalette();
    const struct {
        QPalette::ColorRole text, background;
    } pairs[] = {
        {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},
        {QPalette::WindowText, QPalette::Window},
        {QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::PlaceholderText, QPalette::Base},
        {QPalette::Link, QPalette::Base},
    };
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto& pair : pairs) {
            SCOPED_TRACE(testing::Message() << "group " << group << ", roles " << pair.text << " on " << pair.background);
            const double contrast = contrastRatio(palette.color(group, pair.text), palette.color(group, pair.background));
            EXPECT_GE(contrast, 4.5);
        }
    }
    EXPECT_LT(contrastRatio(palette.color(QPalette::Window), Qt::black), 3.0) << "a dark palette";
}

// The window as it runs under the dark palette, set as a dark desktop has it set.
class DarkWindow : public testing::Test {
protected:
    DarkWindow() : defaults(folder.filePath("labmatch.ini"))
    {
        defaults.registerDefaults({{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}});
        qputenv("LABMATCH_COLOR_SCHEME", "dark");
        applyDesktopColorScheme();
        window = std::make_unique<MainWindow>(controller);
    }
    ~DarkWindow() override
    {
        window.reset();
        qunsetenv("LABMATCH_COLOR_SCHEME");
        QApplication::setStyle(savedStyle);
        QApplication::setPalette(saved);
    }

    void open(const QString& reference, const QString& sample)
    {
        window->openDocuments({reference, sample});
        waitUntilLoaded(controller);
    }

    const QPalette saved = QApplication::palette();
    const QString savedStyle = QApplication::style()->name();
    QTemporaryDir folder;
    UserDefaults defaults;
    AppDelegate controller{&defaults};
    RecordingFeedback feedback;
    std::unique_ptr<MainWindow> window;
};

TEST_F(DarkWindow, IsFusionWithTheDarkPalette)
{
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), darkPalette().color(QPalette::Window));
    EXPECT_EQ(window->palette().color(QPalette::Base), darkPalette().color(QPalette::Base));
}

// Passing and failing, and the largest part highlighted: the field's own text
// on its own colour, and the verdict told in words and with an icon.
TEST_F(DarkWindow, TheResultFieldsReadOnEveryColourTheyTake)
{
    const auto fields = [this] {
        return std::vector<QLineEdit*>{window->delta_E_tf(), window->delta_L_tf(), window->delta_C_tf(),
                                       window->delta_H_cmc_tf(), window->delta_H_tf()};
    };
    const auto expectReadable = [&] {
        for (QLineEdit* field : fields()) {
            SCOPED_TRACE(field->objectName().toStdString());
            const QPalette& palette = field->palette();
            EXPECT_GE(contrastRatio(palette.color(QPalette::Text), palette.color(QPalette::Base)), 4.5);
        }
    };
    open(fixturePath("reference.cxf"), fixturePath("sample.cxf"));
    ASSERT_EQ(window->delta_E_tf()->text(), "3.5618"); // a failure against 2.5
    expectReadable();
    EXPECT_TRUE(window->delta_H_cmc_tf()->font().bold()); // ΔH, the largest part, highlighted
    EXPECT_FALSE(window->delta_L_tf()->font().bold());
    EXPECT_EQ(window->delta_H_cmc_tf()->accessibleDescription(), "The largest part of the difference");
    const auto verdict = [this]() -> QAction* {
        const QList<QAction*> marks = window->delta_E_tf()->actions();
        return marks.size() == 1 ? marks.first() : nullptr;
    };
    ASSERT_NE(verdict(), nullptr);
    EXPECT_FALSE(verdict()->icon().isNull());
    EXPECT_EQ(verdict()->text(), "Fail. Outside the tolerance of 2.5");
    EXPECT_EQ(window->delta_E_tf()->accessibleDescription(), verdict()->text());

    ASSERT_EQ(defaults.setFloat(3.6f, PrefKey_delta_E_CMC_tolerance), std::nullopt);
    controller.updateUI();
    expectReadable();
    ASSERT_NE(verdict(), nullptr); // the one mark, changed
    EXPECT_EQ(verdict()->text(), "Pass. Within the tolerance of 3.6");
}

// A near-black patch on a dark row, a near-white one on a light row: the
// chip's outline is the row's text colour, which reads on the row.
TEST_F(DarkWindow, ChipsAreOutlinedInTheRowsTextColour)
{
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), QColor(12, 12, 12), Qt::DecorationRole);
    model.setData(model.index(1, 0), QColor(250, 250, 250), Qt::DecorationRole);
    model.setData(model.index(1, 0), QColor(Qt::white), Qt::BackgroundRole);
    model.setData(model.index(1, 0), QColor(Qt::black), Qt::ForegroundRole);
    QTableView view;
    view.setModel(&model);
    ChipDelegate delegate;
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.rect = QRect(0, 0, 60, 20);
        option.decorationSize = QSize(14, 14);
        option.features |= QStyleOptionViewItem::HasDecoration;
        QImage picture(option.rect.size(), QImage::Format_RGB32);
        const QVariant rowBackground = model.index(row, 0).data(Qt::BackgroundRole);
        const QColor ground = rowBackground.isValid() ? rowBackground.value<QColor>() : option.palette.color(QPalette::Base);
        picture.fill(ground);
        {
            QPainter painter(&picture);
            delegate.paint(&painter, option, model.index(row, 0));
        }
        const QColor chip = model.index(row, 0).data(Qt::DecorationRole).value<QColor>();
        ASSERT_LT(contrastRatio(chip, ground), 1.2) << "the chip alone would vanish";
        // The outline: the pixels of neither the chip nor the row.
        QColor outline;
        for (int y = 0; y < picture.height() && !outline.isValid(); ++y)
            for (int x = 0; x < picture.width() && !outline.isValid(); ++x)
                if (const QColor pixel = picture.pixelColor(x, y); pixel != ground && pixel != chip)
                    outline = pixel;
        ASSERT_TRUE(outline.isValid());
        EXPECT_GE(contrastRatio(outline, ground), 3.0); // WCAG's figure for a graphic's edge
        EXPECT_GE(contrastRatio(outline, chip), 3.0);
    }
}

// The chart keeps its white ground: its own words stay dark on it.
TEST_F(DarkWindow, TheChartsToggleReadsOnItsWhiteGround)
{
    SpectralChart chart(controller);
    const QPalette& palette = chart.differenceToggle()->palette();
    EXPECT_EQ(palette.color(QPalette::Window), QColor(Qt::white));
    EXPECT_GE(contrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)), 4.5);
    EXPECT_GE(contrastRatio(palette.color(QPalette::Text), palette.color(QPalette::Base)), 4.5);
}

TEST_F(DarkWindow, TheTablesRowsAndBannerReadOnTheDarkPalette)
{
    open(fixturePath("batch-a.cxf"), fixturePath("batch-b.cxf"));
    ASSERT_NE(window->patchTable(), nullptr);
    const PatchTable& table = *window->patchTable();
    const QPalette banner = table.banner()->palette();
    EXPECT_GE(contrastRatio(banner.color(QPalette::WindowText), banner.color(QPalette::Window)), 4.5);
    const QAbstractItemModel& rows = table.filter();
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant background = rows.index(row, 0).data(Qt::BackgroundRole);
        const QVariant foreground = rows.index(row, 0).data(Qt::ForegroundRole);
        const QColor ground = background.isValid() ? background.value<QColor>() : darkPalette().color(QPalette::Base);
        const QColor text = foreground.isValid() ? foreground.value<QColor>() : darkPalette().color(QPalette::Text);
        EXPECT_GE(contrastRatio(text, ground), 4.5) << "row " << row;
    }
}

} // namespace
