// Qt's own texts in the standard dialogs come in Japanese, like every other
// text of the program.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "ui/QtDialogs.h"
#include "ui/QtTranslations.h"

namespace {

QStringList ButtonTexts(const QWidget* dialog) {
    QStringList texts;
    for (const QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
        texts << button->text();
    return texts;
}

// The translations stay for the rest of the program; the test takes them
// away again so that other tests see Qt as it comes.
class JapaneseQtTranslations : public ::testing::Test {
protected:
    void TearDown() override {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

TEST_F(JapaneseQtTranslations, StandardDialogsSpeakJapanese) {
    ASSERT_TRUE(InstallJapaneseQtTranslations()) << "qt6-translations-l10n is not installed";
    EXPECT_TRUE(InstallJapaneseQtTranslations()) << "a second call finds them in place";
    EXPECT_EQ(qApp->findChildren<QTranslator*>().size(), 1);

    const auto question = QtDialogs::MakeQuestionBox(nullptr, QStringLiteral("x"), QString());
    EXPECT_EQ(question->button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(question->button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));

    const FileDialogRequest request{QStringLiteral("プレイリスト (*.txt)|*.txt"), QString(),
                                    QString(), false};
    EXPECT_EQ(ButtonTexts(QtDialogs::MakeOpenDialog(nullptr, request).get()),
              QStringList({"開く(&O)", "キャンセル"}));
    EXPECT_EQ(ButtonTexts(QtDialogs::MakeSaveDialog(nullptr, request).get()),
              QStringList({"保存(&S)", "キャンセル"}));
    EXPECT_EQ(
        ButtonTexts(QtDialogs::MakeFolderDialog(nullptr, QStringLiteral("t"), QString()).get()),
        QStringList({"OK", "キャンセル"}));
}

// The kinds of entry that the file dialogs list, which Qt's translations lack.
TEST_F(JapaneseQtTranslations, TheFileDialogsNameKindsOfEntryInJapanese) {
    ASSERT_TRUE(InstallJapaneseQtTranslations()) << "qt6-translations-l10n is not installed";
    const struct {
        QString path;
        QString kind;
    } cases[] = {
        {QDir::tempPath(), QStringLiteral("フォルダ")},
        {QStringLiteral("/"), QStringLiteral("ドライブ")},
    };
    const QFileIconProvider provider;
    for (const auto& c : cases)
        EXPECT_EQ(provider.type(QFileInfo(c.path)), c.kind) << c.path.toStdString();
}

} // namespace
