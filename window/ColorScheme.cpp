#include "window/ColorScheme.h"

#include "color/ColorBasics.h"
#include "color/RGBEncoding.h"

#include <QApplication>
#include <QStyleFactory>

#include <algorithm>

namespace {

double relativeLuminance(const QColor& color)
{
    ColorTuple rgb = {color.redF(), color.greenF(), color.blueF(), 1.0};
    rgb_sRGB_to_linear(&rgb);
    return luminance_from_linear_sRGB(rgb.c1, rgb.c2, rgb.c3);
}

bool namesDarkVariant(const QString& gtkTheme)
{
    const QString theme = gtkTheme.trimmed().toLower();
    return theme.endsWith(QLatin1String(":dark")) || theme.endsWith(QLatin1String("-dark"));
}

} // namespace

ColorScheme desktopColorScheme(const QString& choice, const QString& gtkTheme, const QPalette& platform)
{
    if (choice.compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0)
        return ColorScheme::Dark;
    if (choice.compare(QLatin1String("light"), Qt::CaseInsensitive) == 0)
        return ColorScheme::Light;
    if (namesDarkVariant(gtkTheme))
        return ColorScheme::Dark;
    // Dark text on a light window is what a light palette has.
    return relativeLuminance(platform.color(QPalette::Window)) < relativeLuminance(platform.color(QPalette::WindowText))
               ? ColorScheme::Dark
               : ColorScheme::Light;
}

QPalette darkPalette()
{
    const QColor text(230, 230, 230);
    const QColor window(45, 45, 45);
    QPalette palette(window);
    const auto set = [&palette](QPalette::ColorRole role, const QColor& active, const QColor& disabled) {
        palette.setColor(QPalette::Active, role, active);
        palette.setColor(QPalette::Inactive, role, active);
        palette.setColor(QPalette::Disabled, role, disabled);
    };
    const QColor dimmed(128, 128, 128);
    set(QPalette::Window, window, window);
    set(QPalette::WindowText, text, dimmed);
    set(QPalette::Base, QColor(30, 30, 30), QColor(38, 38, 38));
    set(QPalette::AlternateBase, QColor(40, 40, 40), QColor(40, 40, 40));
    set(QPalette::Text, text, dimmed);
    set(QPalette::PlaceholderText, QColor(160, 160, 160), dimmed);
    set(QPalette::Button, QColor(58, 58, 58), QColor(50, 50, 50));
    set(QPalette::ButtonText, text, dimmed);
    set(QPalette::BrightText, QColor(255, 110, 110), QColor(255, 110, 110));
    set(QPalette::ToolTipBase, QColor(60, 60, 60), QColor(60, 60, 60));
    set(QPalette::ToolTipText, text, dimmed);
    // A blue deep enough for white text on it.
    set(QPalette::Highlight, QColor(38, 94, 184), QColor(70, 70, 70));
    set(QPalette::HighlightedText, Qt::white, dimmed);
    set(QPalette::Link, QColor(120, 170, 255), dimmed);
    set(QPalette::LinkVisited, QColor(200, 160, 255), dimmed);
    // Fusion's bevels and frames.
    set(QPalette::Light, QColor(85, 85, 85), QColor(70, 70, 70));
    set(QPalette::Midlight, QColor(70, 70, 70), QColor(60, 60, 60));
    set(QPalette::Mid, QColor(40, 40, 40), QColor(40, 40, 40));
    set(QPalette::Dark, QColor(25, 25, 25), QColor(25, 25, 25));
    set(QPalette::Shadow, Qt::black, Qt::black);
    return palette;
}

void applyDesktopColorScheme()
{
    if (desktopColorScheme(qEnvironmentVariable("LABMATCH_COLOR_SCHEME"), qEnvironmentVariable("GTK_THEME"),
                           QApplication::palette()) != ColorScheme::Dark)
        return;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
}

double contrastRatio(const QColor& one, const QColor& other)
{
    const double a = relativeLuminance(one), b = relativeLuminance(other);
    const double darker = std::min(a, b), lighter = std::max(a, b);
    return (lighter + 0.05) / (darker + 0.05);
}

QColor textColorOn(const QColor& background)
{
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}
