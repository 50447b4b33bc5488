// Draws every page of the normal and the compact main window into PNG files,
// for looking at the layout: ui_screenshots <output folder>. Each page is drawn
// in its start state and, where rules show more controls, with all of them.
// Then the standard dialogs, with Qt's texts in Japanese as the program has them.
// The window speaks the locale's language, as the program does
// (LANG=en_US.UTF-8 draws it in English).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <cstdio>

#include "common/Translation.h"
#include "settings/Settings.h"
#include "support/FakeDialogs.h"
#include "ui/MiniMain.h"
#include "ui/QtDialogs.h"
#include "ui/QtTranslations.h"
#include "ui/uCalc.h"

namespace {

// Grabs the program's windows into PNG files, one for each page and state. main runs the normal
// and then the compact window through drawPages, and drawStandardDialogs adds the dialogs. Within
// drawPages the steps build on each other: the page, the file list and the checked buttons stay as
// set, so moving a step changes later pictures. A picture that cannot be written is reported on
// stderr and the drawing goes on.
void drawPages(TfrmSorvMain& window, const QString& variant, const QDir& out) {
    // The library beside the tool fills the About page's labels.
    window.Initialize(QCoreApplication::applicationDirPath(), {});
    // Settings that ask for the presets page's node.
    TSettings settings{QString()};
    settings.ForDebug = true;
    window.UseSettings(&settings);
    window.show();
    window.TreeViewTabIndex(0);
    window.EnableControls();
    // Handles pending events first, so that layout changes made just before are in the picture.
    // The name joins variant and state, as in normal-0-main.png.
    const auto save = [&](const QString& name) {
        QApplication::processEvents();
        const QString path =
            out.filePath(variant + QLatin1Char('-') + name + QStringLiteral(".png"));
        if (!window.grab().save(path))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    };
    const auto page = [&](int index, const QString& name) {
        window.TreeViewTabIndex(index);
        save(name);
    };
    page(0, QStringLiteral("0-main"));
    window.fileList().assign({QStringLiteral("/home/user/tunes/はじまりの歌.ptcop"),
                              QStringLiteral("/home/user/tunes/second.pttune")});
    window.SelectFileIndex(0);
    window.EnableControls();
    // Imitates a running batch by swapping the two panels; nothing is converted. They are swapped
    // back after the picture.
    window.pnlMenu->hide();
    window.pnlProgress->show();
    save(QStringLiteral("0-main-batch"));
    window.pnlMenu->show();
    window.pnlProgress->hide();
    page(1, QStringLiteral("1-length"));
    window.radioLenLoopTimes->setChecked(true);
    window.radioFadeoutLater->setChecked(true);
    save(QStringLiteral("1-length-fields"));
    // Loop count and seconds exclude each other, so each needs its own picture. The fade-out
    // choice made above stays checked in this one.
    window.radioLenSecond->setChecked(true);
    save(QStringLiteral("1-length-seconds"));
    page(2, QStringLiteral("2-prepare"));
    window.chkChangeVolume->setChecked(true);
    window.comboFormat->setCurrentIndex(3);
    window.chkLoopPoints->setChecked(true);
    window.chkSplitLoop->setChecked(true);
    save(QStringLiteral("2-prepare-volume-opus"));
    page(3, QStringLiteral("3-program"));
    page(4, QStringLiteral("4-about"));
    page(5, QStringLiteral("5-auto"));
    page(6, QStringLiteral("6-naming"));
    // The naming page stays in front; only the tree changes between these two pictures.
    window.tvScreen->expandAll();
    save(QStringLiteral("6-naming-tree"));

    // The calculator in the window's font, after one computation.
    window.btnCalcMachineClick();
    TfrmCalc& calc = *window.CalcWindow();
    calc.tfLastMeas->setText(QStringLiteral("32"));
    calc.tfLoopTimes->setText(QStringLiteral("2"));
    // Calls the key handler as if Return had been pressed in the field, which computes with 32 and
    // 2 without needing the focus.
    calc.tfLastMeasKeyDown(calc.tfLastMeas, Qt::Key_Return, Qt::NoModifier);
    QApplication::processEvents();
    const QString path = out.filePath(variant + QStringLiteral("-calc.png"));
    if (!calc.grab().save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    // Closes the calculator's picture session, so it does not stay on screen while the next window
    // is drawn.
    calc.hide();
}

void drawStandardDialogs(const QDir& out) {
    // Missing translations give only a warning; the dialogs are then drawn with Qt's own texts.
    if (!InstallJapaneseQtTranslations())
        std::fprintf(stderr, "Qt's Japanese translations are not installed\n");
    const auto save = [&](QWidget& dialog, const QString& name) {
        // show returns at once, whereas exec would wait for a user to close the dialog.
        dialog.show();
        QApplication::processEvents();
        const QString path = out.filePath(name + QStringLiteral(".png"));
        if (!dialog.grab().save(path))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        dialog.hide();
    };
    // The dialog is a temporary that lives until the end of the full statement, so save has
    // finished with it before it is destroyed.
    save(*QtDialogs::MakeQuestionBox(nullptr,
                                     QStringLiteral("ファイル一覧をクリアしてもよろしいですか？"),
                                     QStringLiteral("確認")),
         QStringLiteral("dialog-question"));
    save(*QtDialogs::MakeOpenDialog(
             nullptr,
             {QStringLiteral("ピストンコラージュ ファイル (*.ptcop/*.pttune)|*.ptcop;*.pttune;"),
              QString(), QDir::homePath(), true}),
         QStringLiteral("dialog-open"));
    save(*QtDialogs::MakeFolderDialog(
             nullptr, QStringLiteral("フォルダを選んで [ OK ] を押してください"), QDir::homePath()),
         QStringLiteral("dialog-folder"));
    save(*QtDialogs::MakeMessageBox(
             nullptr,
             QStringLiteral("新しいバージョンの設定ファイルを読み込みました。\r\n"
                            "正常に動作しない可能性があります。"),
             QStringLiteral("お知らせ"), MessageIcon::None),
         QStringLiteral("dialog-notice"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Comes before the windows are built, so that their texts are made in the locale's language.
    InstallProgramTranslation();
    // Checked after QApplication is built, because that removes Qt's own options from argc and
    // argv: with "-platform offscreen out" argc is 2 again here.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself with any missing parents, and also succeeds when it already
    // exists.
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    // Declared before both windows, which use it, and so destroyed after them.
    FakeDialogs dialogs;
    TfrmSorvMain normal(dialogs);
    drawPages(normal, QStringLiteral("normal"), out);
    TfrmSorvMainMini compact(dialogs);
    drawPages(compact, QStringLiteral("compact"), out);
    drawStandardDialogs(out);
    return 0;
}
