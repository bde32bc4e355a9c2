// The program's words in a language: its own translation, embedded in the
// program, and Qt's for its own dialogs, installed for as long as this lives.
#pragma once

#include <QLocale>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

class Translations {
public:
    // Also lets a thread speak a language of its own (ThreadLanguage) while the
    // process goes on in the one installed here.
    // The first of the locale's languages (uiLanguages) that the program is
    // translated into; none for English or a language without a translation.
    explicit Translations(const QLocale& locale);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

private:
    std::vector<std::unique_ptr<QTranslator>> installed_;
};

// While it lives, the calling thread's texts are in the locale's language
// (English, the program's own, where it has no translation into it), whatever
// the process speaks: a report exported in another language than the window's,
// made beside it. Needs a Translations object alive in the process.
class ThreadLanguage {
public:
    explicit ThreadLanguage(const QLocale& locale);
    ~ThreadLanguage();
    ThreadLanguage(const ThreadLanguage&) = delete;
    ThreadLanguage& operator=(const ThreadLanguage&) = delete;

private:
    QTranslator own_;
    const QTranslator* previous_;
};

// Whether the program is translated into the language (English is its own).
bool hasTranslation(QLocale::Language language);

// The languages the program speaks, as their codes: "en" first, then those it is translated into.
QStringList translatedLanguages();
