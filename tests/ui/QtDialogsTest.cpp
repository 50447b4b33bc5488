// The Qt dialogs behind the seam, built but never run modally.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

#include "support/QtPrinters.h"
#include "ui/QtDialogs.h"

namespace {

// Builds each dialog through the maker functions of QtDialogs and reads its settings back, so no
// test waits for an answer. The makers hand over ownership, and each dialog is destroyed at the
// end of its scope or by an explicit reset. Message and question boxes come first, then the
// conversion of filter strings that the open and save dialogs depend on, then the file and folder
// dialogs. Only the folder dialog is shown, without blocking, because its position is checked. The
// last test uses the destruction itself, since that is when Qt's file dialogs write their state.
TEST(QtDialogs, MessageBoxHasOkTheMappedIconAndTheApplicationTitleByDefault) {
    const struct {
        MessageIcon icon;
        QMessageBox::Icon expected;
    } icons[] = {
        {MessageIcon::None, QMessageBox::NoIcon},
        {MessageIcon::Information, QMessageBox::Information},
        {MessageIcon::Exclamation, QMessageBox::Warning},
        {MessageIcon::Error, QMessageBox::Critical},
    };
    for (const auto& c : icons) {
        const auto box = QtDialogs::MakeMessageBox(nullptr, QStringLiteral("x"), QString(), c.icon);
        EXPECT_EQ(box->icon(), c.expected);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("ぷちぽろ"));
    }

    // The owner is declared before the box so that the box is destroyed first. The other way
    // round, the owner would delete its child and the box's pointer would delete it again.
    QWidget owner;
    const auto box = QtDialogs::MakeMessageBox(&owner, QStringLiteral("一行目\r\n<b>二行目</b>"),
                                               QStringLiteral("お知らせ"), MessageIcon::None);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("お知らせ"));
    // Line breaks arrive as "\r\n" and are reduced to "\n". Plain text format keeps "<b>" as typed
    // characters, so a file name or title with such signs is shown as it is.
    EXPECT_EQ(box->text(), QStringLiteral("一行目\n<b>二行目</b>"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->parentWidget(), &owner);
}

TEST(QtDialogs, QuestionHasYesAndNoWithoutIcon) {
    const auto box = QtDialogs::MakeQuestionBox(nullptr, QStringLiteral("よろしいですか？"),
                                                QStringLiteral("確認"));
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    // Yes is the default button, so Enter accepts the question. The cast gives both sides the same
    // pointer type for the comparison.
    EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Yes));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("確認"));
}

// Messages, the properties view among them, and the question show a close
// box alone under a window manager.
TEST(QtDialogs, BoxesHaveACloseBoxOnly) {
    // CustomizeWindowHint turns off the default set of title bar buttons, so only those named
    // remain. Masking with all four flags makes the comparison fail if a minimize or maximize
    // button is present, and ignores flags that do not matter here.
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                    Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    const auto message =
        QtDialogs::MakeMessageBox(nullptr, QStringLiteral("x"), QString(), MessageIcon::None);
    const auto question = QtDialogs::MakeQuestionBox(nullptr, QStringLiteral("x"), QString());
    for (const QMessageBox* box : {message.get(), question.get()})
        EXPECT_EQ(box->windowFlags() & buttons,
                  Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
}

// The input alternates description and patterns, separated by "|", with ";" between patterns. Qt
// takes the patterns from the last parentheses, separated by spaces, so they are added even when
// the description already ends in a similar group: "B|*.b;*.c" becomes "B (*.b *.c)". A trailing
// ";" adds no empty pattern, and an empty string gives no filters.
TEST(QtDialogs, FilterPairsBecomeNameFilters) {
    const struct {
        QString filter;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("プレイリスト (*.txt)|*.txt"),
         {QStringLiteral("プレイリスト (*.txt) (*.txt)")}},
        {QStringLiteral("ピストンコラージュ ファイル (*.ptcop/*.pttune)|*.ptcop;*.pttune;"),
         {QStringLiteral("ピストンコラージュ ファイル (*.ptcop/*.pttune) (*.ptcop *.pttune)")}},
        {QStringLiteral("A|*.a|B|*.b;*.c"),
         {QStringLiteral("A (*.a)"), QStringLiteral("B (*.b *.c)")}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtDialogs::NameFilters(c.filter), c.expected) << c.filter.toStdString();
}

TEST(QtDialogs, OpenDialogTakesExistingFilesAndShowsFilterDescriptionsAsGiven) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (bool multiSelect : {true, false}) {
        const auto dialog =
            QtDialogs::MakeOpenDialog(nullptr, {QStringLiteral("プレイリスト (*.txt)|*.txt"),
                                                QString(), folder.path(), multiSelect});
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(),
                  multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
        // This is the object name of the type list inside Qt's own file dialog, so the lookup
        // finds it only when the dialog is Qt's widget and not the platform's native one.
        const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        ASSERT_EQ(types->count(), 1);
        // The name filter ends in a second "(*.txt)" that Qt needs for matching, but the list must
        // show the description without it.
        EXPECT_EQ(types->itemText(0), QStringLiteral("プレイリスト (*.txt)"));
    }
}

TEST(QtDialogs, SaveDialogAsksBeforeReplacingAndAddsTheDefaultExtension) {
    const auto dialog =
        QtDialogs::MakeSaveDialog(nullptr, {QStringLiteral("プレイリスト (*.txt)|*.txt"),
                                            QStringLiteral("txt"), QString(), false});
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The suffix is given without a dot; Qt adds it to a typed name that has no extension.
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("txt"));
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
}

TEST(QtDialogs, FolderDialogShowsFoldersOnlyOpensOnTheStartFolderAndIsCentred) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Declared before the dialog for the same reason as any parent here: the dialog must be
    // destroyed first.
    QWidget owner; // in a corner: the dialog is centred on the screen, not on it
    owner.setGeometry(10, 10, 200, 100);
    owner.show();
    const auto dialog =
        QtDialogs::MakeFolderDialog(&owner, QStringLiteral("一行目\r\n二行目"), folder.path());
    // A window title is a single line, so the line break in the prompt becomes one space.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("一行目 二行目"));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("OK"));

    dialog->show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The size is read after show, when the layout has settled it. On a screen 1920 wide that
    // starts at x = 0, a dialog 600 wide stands at x = 660.
    EXPECT_EQ(dialog->pos(), QPoint(screen.x() + (screen.width() - dialog->width()) / 2,
                                    screen.y() + (screen.height() - dialog->height()) / 2));
    dialog->close();

    // The path is only composed and never created, so the dialog has to open on some other folder.
    const QString missing = folder.filePath(QStringLiteral("missing"));
    const auto fallback = QtDialogs::MakeFolderDialog(nullptr, QStringLiteral("t"), missing);
    EXPECT_NE(fallback->directory().absolutePath(), missing);
}

// Qt's file dialogs write their history as they close: into a folder of the
// run's own, never into QtProject.conf of the user's settings folder.
TEST(QtDialogs, FileDialogsKeepNoStateInTheUsersSettingsFolder) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString userFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const FileDialogRequest request{QStringLiteral("プレイリスト (*.txt)|*.txt"),
                                    QStringLiteral("txt"), folder.path(), false};
    const std::function<std::unique_ptr<QFileDialog>()> makers[] = {
        [&] { return QtDialogs::MakeOpenDialog(nullptr, request); },
        [&] { return QtDialogs::MakeSaveDialog(nullptr, request); },
        [&] { return QtDialogs::MakeFolderDialog(nullptr, QStringLiteral("t"), folder.path()); },
    };
    for (const auto& make : makers) {
        // The dialog is destroyed at once, without being shown; its destructor is what writes the
        // history.
        make().reset();
        // Asks QSettings for the file that Qt's dialogs use under these settings, so the test
        // follows any redirection in force and names no path itself.
        const QString written =
            QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        EXPECT_TRUE(QFileInfo::exists(written)) << written.toStdString();
        // The added slash limits the match to that very folder: a sibling such as ".config-test"
        // would otherwise count as lying inside ".config".
        EXPECT_FALSE(written.startsWith(userFolder + u'/')) << written.toStdString();
    }
}

} // namespace
