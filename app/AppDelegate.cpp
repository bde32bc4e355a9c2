#include "app/AppDelegate.h"

#include "app/ColorComparison.h"
#include "app/CxfImport.h"
#include "color/RGBEncoding.h"
#include "platform/Feedback.h"
#include "platform/UserDefaults.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QtDebug>

#include <cmath>

const QString PrefKey_delta_E_CMC_tolerance = QStringLiteral("delta_E_CMC_tolerance");

namespace {

QVariantMap* _prefDefaults = nullptr; // registered once, kept for the whole process

bool isDark(const QColor& color)
{
    ColorTuple rgb = {color.redF(), color.greenF(), color.blueF(), 1.0};
    rgb_sRGB_to_linear(&rgb);
    return luminance_from_linear_sRGB(rgb.c1, rgb.c2, rgb.c3) < 0.2;
}

// The text stays readable on every background: light on the dark mismatch red.
void setBackground(QLineEdit* field, const QColor& color)
{
    if (!field)
        return;
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, color);
    const bool dark = isDark(color);
    palette.setColor(QPalette::Text, dark ? QColor(Qt::white) : QGuiApplication::palette().color(QPalette::Text));
    field->setPalette(palette);
}

QColor textBackgroundColor() { return QGuiApplication::palette().color(QPalette::Base); }

void showValue(QLineEdit* field, float value)
{
    if (field)
        field->setText(QLocale().toString(static_cast<double>(value), 'f', 4));
}

// What the user hears, sees and the log keeps of a document that gives no colour.
void report(const CxfRefusal& refusal)
{
    if (!refusal.logLine.isEmpty())
        qWarning().noquote() << refusal.logLine;
    if (refusal.beep)
        Feedback::current().beep();
    if (!refusal.alertTitle.isEmpty())
        Feedback::current().runAlert(refusal.alertTitle, refusal.alertMessage,
                                     QCoreApplication::translate("AppDelegate", "Ok"));
}

} // namespace

void AppDelegate::initialize()
{
    static bool initialized = false;
    if (initialized)
        return;
    _prefDefaults = new QVariantMap{{PrefKey_delta_E_CMC_tolerance, QVariant(2.5f)}};
    UserDefaults::standardUserDefaults().registerDefaults(*_prefDefaults);
    initialized = true;
}

AppDelegate::AppDelegate(UserDefaults* userDefaults, QObject* parent)
    : QObject(parent), _userDefaults(userDefaults ? userDefaults : &UserDefaults::standardUserDefaults())
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::calcDeltaE()
{
    if (!_lab_1_defined || !_lab_2_defined)
        return;
    const ColorComparison result = compareLabColors(lab_1, lab_2);
    delta_E = static_cast<float>(result.delta_E);
    delta_L = static_cast<float>(result.delta_L);
    delta_C = static_cast<float>(result.delta_C);
    delta_H = static_cast<float>(result.delta_H);
    delta_H_deg = static_cast<float>(result.delta_H_deg);
    updateUI();
}

void AppDelegate::updateUI()
{
    if (!_lab_1_defined || !_lab_2_defined)
        return;
    const float tolerance = _userDefaults->floatForKey(PrefKey_delta_E_CMC_tolerance);
    const QColor match = QColor::fromRgbF(0, 0.8f, 0, 1);
    const QColor mismatch = QColor::fromRgbF(0.8f, 0, 0, 1);
    const QColor highlight = QColor::fromRgbF(1.0f, 0.7f, 0.7f, 1);

    showValue(_delta_E_tf, delta_E);
    if (delta_E == 0)
        setBackground(_delta_E_tf, textBackgroundColor());
    else
        setBackground(_delta_E_tf, withinTolerance(delta_E, tolerance) ? match : mismatch);

    showValue(_delta_L_tf, delta_L);
    showValue(_delta_C_tf, delta_C);
    showValue(_delta_H_tf, delta_H_deg);

    // The largest CMC component stands out; the ΔH field shows degrees but is
    // judged by the CMC hue component. Ties all stand out; NaN none.
    const float aL = std::fabs(delta_L), aC = std::fabs(delta_C), aH = std::fabs(delta_H);
    const auto larger = [](float a, float b) { return a > b ? a : b; }; // a NaN hue component wins
    const float largest = larger(larger(aL, aC), aH);
    const auto backgroundFor = [&](float magnitude) {
        return largest > 0 && magnitude == largest ? highlight : textBackgroundColor();
    };
    setBackground(_delta_L_tf, backgroundFor(aL));
    setBackground(_delta_C_tf, backgroundFor(aC));
    setBackground(_delta_H_tf, backgroundFor(aH));
}

void AppDelegate::parseXML(const QString& text, LabColorReceiver* sender)
{
    const CxfImport import = importCXFDocument(text);
    if (const auto* refusal = std::get_if<CxfRefusal>(&import)) {
        report(*refusal);
        return;
    }
    const CxfColor& color = std::get<CxfColor>(import);
    if (sender) {
        sender->setLabColor(color.lab);
        sender->setSwatchLabel(color.label);
    }
    if (sender && sender == _dragView1) {
        lab_1 = color.lab;
        _lab_1_defined = true;
    } else if (sender && sender == _dragView2) {
        lab_2 = color.lab;
        _lab_2_defined = true;
    }
    calcDeltaE();
}
