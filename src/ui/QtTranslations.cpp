#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace {

// Texts of the standard dialogs that Qt's Japanese translations lack: the
// kinds of entry that the file dialogs show (Qt 6 moved them to a context of
// their own, which the translations do not have yet).
struct OwnTranslation {
    const char* context;
    const char* source;
    const char* japanese;
};
constexpr OwnTranslation kOwnTranslations[] = {
    {"QAbstractFileIconProvider", "Folder", "フォルダ"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
    {"QAbstractFileIconProvider", "Unknown", "不明"},
};

// Qt's Japanese translations with those gaps filled.
class JapaneseQtTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override {
        for (const OwnTranslation& own : kOwnTranslations)
            if (std::strcmp(own.context, context) == 0 && std::strcmp(own.source, sourceText) == 0)
                return QString::fromUtf8(own.japanese);
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
};

} // namespace

bool InstallJapaneseQtTranslations() {
    static const QLatin1String name("JapaneseQtTranslations");
    if (qApp->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new JapaneseQtTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    translator->setObjectName(name);
    return QCoreApplication::installTranslator(translator);
}
