#include "common/Translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <memory>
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
    if (installed) {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(installed);
        delete std::exchange(installed, nullptr);
        installedLanguage.clear();
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("puchiporo"), QStringLiteral("_"),
                          QStringLiteral(":/translations")))
        return {};
    installed = translator.release();
    installedLanguage = installed->language().section(u'_', 0, 0);
    if (QCoreApplication::instance())
        QCoreApplication::installTranslator(installed);
    return installedLanguage;
}
