#include "platform/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {

// Where the build embeds labmatch_<language>.qm.
const QString kEmbedded = QStringLiteral(":/translations");

} // namespace

Translations::Translations(const QLocale& locale)
{
    auto own = std::make_unique<QTranslator>();
    if (!own->load(locale, QStringLiteral("labmatch"), QStringLiteral("_"), kEmbedded))
        return;
    QCoreApplication::installTranslator(own.get());
    installed_.push_back(std::move(own));
    // Qt's own dialogs and buttons; they stay English where Qt's translations are not installed.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        installed_.push_back(std::move(qt));
    }
}

Translations::~Translations()
{
    for (const auto& translator : installed_)
        QCoreApplication::removeTranslator(translator.get());
}

bool hasTranslation(QLocale::Language language)
{
    QTranslator probe;
    return language != QLocale::C && language != QLocale::English
           && probe.load(QLocale(language), QStringLiteral("labmatch"), QStringLiteral("_"), kEmbedded);
}

QStringList translatedLanguages()
{
    QStringList languages{QStringLiteral("en")};
    for (const QString& file : QDir(kEmbedded).entryList({QStringLiteral("labmatch_*.qm")}, QDir::Files, QDir::Name))
        languages << file.mid(9, file.size() - 9 - 3);
    return languages;
}
