// The window's colours when the desktop asks for dark: the Fusion style with a
// dark palette of the window's own, every text on it readable by WCAG 2's
// contrast (at least 4.5:1). Qt 6.4 tells no colour scheme, so the ask is read
// from what the desktop sets for its applications: LABMATCH_COLOR_SCHEME
// ("dark" or "light") first, else GTK_THEME naming a dark variant
// ("Adwaita:dark", "Adwaita-dark"), else a platform palette that is dark
// already (a dark KDE or qt6ct theme).
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

enum class ColorScheme { Light, Dark };

ColorScheme desktopColorScheme(const QString& choice, const QString& gtkTheme, const QPalette& platform);
QPalette darkPalette();
// The environment's colour scheme; a dark one sets the style and the palette.
void applyDesktopColorScheme();

// WCAG 2's contrast of two opaque colours, from 1 (the same) to 21 (black on white).
double contrastRatio(const QColor& one, const QColor& other);
// Black or white, whichever reads better on the background.
QColor textColorOn(const QColor& background);
