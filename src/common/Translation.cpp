#include "common/Translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The translation in use, for the life of the process; none for Japanese.
QTranslator* installed = nullptr;
QString installedLanguage;

} // namespace

QString Translate(const char* context, const char* source) {
    if (installed) {
        const QString text = installed->translate(context, source);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}

QString FilledText(const QString& text, const QStringList& values) {
    QString filled;
    filled.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype number =
            i + 1 < text.size() && text[i] == u'%' ? text[i + 1].digitValue() : -1;
        if (number >= 1 && number <= values.size()) {
            filled += values[number - 1];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

QString InstallProgramTranslation(const QLocale& locale) {
    // The same languages again (the window's main, then its start-up, once
    // the application object is there) keep the translation loaded.
    static std::optional<QStringList> chosenFor;
    const QStringList languages = locale.uiLanguages();
    if (chosenFor != languages) {
        chosenFor = languages;
        if (installed) {
            if (QCoreApplication::instance())
                QCoreApplication::removeTranslator(installed);
            delete std::exchange(installed, nullptr);
            installedLanguage.clear();
        }
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(locale, QStringLiteral("puchiporo"), QStringLiteral("_"),
                             QStringLiteral(":/translations"))) {
            installed = translator.release();
            installedLanguage = installed->language().section(u'_', 0, 0);
        }
    }
    // Once only in the application's list, however often it is chosen.
    if (installed && QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(installed);
        QCoreApplication::installTranslator(installed);
    }
    return installedLanguage;
}
