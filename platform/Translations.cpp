#include "platform/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {

// Where the build embeds labmatch_<language>.qm.
const QString kEmbedded = QStringLiteral(":/translations");

bool loadOwn(QTranslator& translator, const QLocale& locale)
{
    return translator.load(locale, QStringLiteral("labmatch"), QStringLiteral("_"), kEmbedded);
}

// The language of the calling thread where it speaks one of its own; none otherwise.
thread_local const QTranslator* threadTranslator = nullptr;

// Asked first, it answers for a thread that speaks a language of its own (in
// English, the source text, where that language has no translation) and leaves
// every other thread to the process's translations.
class ThreadLanguageTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        if (!threadTranslator)
            return {};
        const QString translated = threadTranslator->translate(context, sourceText, disambiguation, n);
        return translated.isEmpty() ? QString::fromUtf8(sourceText) : translated;
    }
    bool isEmpty() const override { return false; }
};

void install(std::vector<std::unique_ptr<QTranslator>>& installed, std::unique_ptr<QTranslator> translator)
{
    QCoreApplication::installTranslator(translator.get());
    installed.push_back(std::move(translator));
}

} // namespace

Translations::Translations(const QLocale& locale)
{
    auto own = std::make_unique<QTranslator>();
    if (loadOwn(*own, locale)) {
        install(installed_, std::move(own));
        // Qt's own dialogs and buttons; they stay English where Qt's translations are not installed.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            install(installed_, std::move(qt));
    }
    // Last, so that it is asked first.
    install(installed_, std::make_unique<ThreadLanguageTranslator>());
}

Translations::~Translations()
{
    for (const auto& translator : installed_)
        QCoreApplication::removeTranslator(translator.get());
}

ThreadLanguage::ThreadLanguage(const QLocale& locale) : previous_(threadTranslator)
{
    if (locale.language() != QLocale::C && locale.language() != QLocale::English)
        loadOwn(own_, locale);
    threadTranslator = &own_;
}

ThreadLanguage::~ThreadLanguage() { threadTranslator = previous_; }

bool hasTranslation(QLocale::Language language)
{
    QTranslator probe;
    return language != QLocale::C && language != QLocale::English
           && loadOwn(probe, QLocale(language));
}

QStringList translatedLanguages()
{
    QStringList languages{QStringLiteral("en")};
    for (const QString& file : QDir(kEmbedded).entryList({QStringLiteral("labmatch_*.qm")}, QDir::Files, QDir::Name))
        languages << file.mid(9, file.size() - 9 - 3);
    return languages;
}
