// The file list on the main window, driven through its controls with the
// dialogs faked.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QToolTip>
#include <climits>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

#include "common/TextLines.h"
#include "support/FakeDialogs.h"
#include "support/FileDrops.h"
#include "support/QtPrinters.h"
#include "support/TempTree.h"
#include "tools/TuneWriter.h"
#include "ui/FolderChooserTitle.h"
#include "ui/SelectDirectory.h"
#include "ui/uMain.h"

namespace {

// The rows that the list box shows.
QStringList Texts(const QListView* list) {
    // Read through the model rather than the view, so rows scrolled out of sight count too, in
    // list order.
    QStringList texts;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        texts << list->model()->index(i, 0).data().toString();
    return texts;
}

// The rectangle is in viewport coordinates, which is what lbFilesMouseMove takes; the rows have to
// be laid out first, so callers show the window before asking.
QRect RowRect(const QListView* list, int row) {
    return list->visualRect(list->model()->index(row, 0));
}

// A file that cannot be opened gives a marker text instead of an empty array, so a comparison
// fails visibly and is not mistaken for an empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Each test gets a fresh window, a scratch folder tree and faked dialogs. A test queues an answer
// before the step that opens a dialog and afterwards reads the recorded request; a dialog with no
// answer queued counts as cancelled.
class FileListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmSorvMain>(dialogs);
        window->Initialize(QCoreApplication::applicationDirPath(), {});
        // Whatever Initialize reported or asked for is dropped, so that the tests can count
        // messages and folder requests from zero.
        dialogs.messages.clear();
        dialogs.folderRequests.clear();
        list = window->lbFiles;
        ASSERT_NE(list, nullptr);
    }

    // Replaces the list by `entries` through a playlist, as a user would.
    void LoadEntries(const QStringList& entries) {
        // The entries go through a real playlist file because that path takes lines as they are:
        // names such as "/a" need not exist on disk. The function stays void because ASSERT macros
        // return without a value.
        const QString playlist = tree.path("load.txt");
        QString error;
        ASSERT_TRUE(WriteCrLfLines(playlist, entries, error));
        // An empty list is replaced without the yes/no question, so no answer to it has to be
        // queued here.
        window->btnClearClick();
        dialogs.openAnswers.push_back({playlist});
        window->btnFromTxtClick();
        ASSERT_EQ(Texts(list), entries);
    }

    // Sets the row and then runs the click handler itself, so the window reacts as it does to a
    // user's click. A row of -1 means no selection.
    void Select(int row) {
        window->SelectFileIndex(row);
        window->lbFilesClick();
    }

    // Declared before the window, which uses it by reference for as long as it lives: members are
    // destroyed in reverse order, so the window goes first.
    FakeDialogs dialogs;
    TempTree tree;
    std::unique_ptr<TfrmSorvMain> window;
    // Borrowed from the window, which owns the control; set again in SetUp for each new window.
    QListView* list = nullptr;
};

} // namespace

TEST_F(FileListWindow, AddDialogAddsChosenFilesUnderTheRules) {
    const QString a = tree.file("a.ptcop");
    const QString c = tree.file("c.pttune");
    // Five names for two entries: b.txt has the wrong extension, SONG.PTCOP fails because the
    // extension check minds the case, and the second a is a duplicate.
    dialogs.openAnswers.push_back({a, tree.file("b.txt"), tree.file("SONG.PTCOP"), c, a});
    QTest::mouseClick(window->btnAdd, Qt::LeftButton);
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter,
              QStringLiteral("ピストンコラージュ ファイル (*.ptcop/*.pttune)|*.ptcop;*.pttune;"));
    EXPECT_TRUE(dialogs.openRequests[0].multiSelect);
    EXPECT_EQ(Texts(list), QStringList({a, c}));
    EXPECT_EQ(window->SelectedFileIndex(), -1);
    // The view must repaint again once the adding is over; updates left off would freeze the list
    // on screen.
    EXPECT_TRUE(list->updatesEnabled());

    QTest::mouseClick(window->btnAdd, Qt::LeftButton); // cancelled
    EXPECT_EQ(Texts(list), QStringList({a, c}));
}

TEST_F(FileListWindow, DropAddsFilesAndFoldersAndShowsTheConversionPage) {
    const QString a = tree.file("drop/a.ptcop");
    const QString b = tree.file("drop/b.txt");
    const QString c = tree.file("drop/sub/c.pttune");
    const QString single = tree.file("single.pttune");
    // With the box checked the folder walk leaves out b.txt; unchecked it takes it as well. The
    // entries are written in sorted order to match the sorted copy below.
    const struct {
        bool onlyPtfiles;
        QStringList entries;
    } cases[] = {{true, {a, c, single}}, {false, {a, b, c, single}}};
    for (const auto& [onlyPtfiles, entries] : cases) {
        window->btnClearClick();
        window->chkOnlyPtfiles->setChecked(onlyPtfiles);
        // Starts from another page, since otherwise the check for page 0 would pass without any
        // switch.
        window->TreeViewTabIndex(2);
        window->DropFilesProc({tree.path("drop"), single});
        // The order in which a walk finds the files of a folder is not fixed, so the whole is
        // compared sorted. Only the order of the dropped paths is checked on the unsorted list:
        // single came second and so stands last.
        QStringList sorted = Texts(list);
        sorted.sort();
        EXPECT_EQ(sorted, entries) << "onlyPtfiles " << onlyPtfiles;
        EXPECT_EQ(Texts(list).last(), single) << "each dropped path in turn";
        EXPECT_EQ(window->pcTabs->currentIndex(), 0);
    }
}

// A drop of files anywhere on the window adds them to the list, whichever
// control is under it: an edit box never takes the paths as its text. The
// files are taken as a copy, also when the source proposes a move.
TEST_F(FileListWindow, DropOnAnyControlAddsToTheListAsACopy) {
    const QString tune = tree.file("dropped.ptcop");
    // The output folder field is enabled only while this box is checked, and the case below needs
    // it as a live target that could take text.
    window->chkOutdir->setChecked(true);
    // One control under the pointer; field is set when that control is an edit box, and null when
    // there is no text to compare.
    struct Case {
        const char* what;
        QWidget* target;
        QLineEdit* field; // whose text must stay
    };
    const Case cases[] = {
        {"number field", window->tfFadeInTime, window->tfFadeInTime},
        {"output folder field", window->tfOutdir, window->tfOutdir},
        {"list", window->lbFiles->viewport(), nullptr},
        {"button", window->btnGo, nullptr},
        {"window", window.get(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the second case would drop a file already listed, and the duplicate check
        // would hide whether the drop arrived.
        window->btnClearClick();
        const QString before = c.field ? c.field->text() : QString();
        const FileDropResult result = DropFiles(c.target, {tune});
        EXPECT_TRUE(result.entered);
        EXPECT_TRUE(result.dropped);
        EXPECT_EQ(result.action, Qt::CopyAction);
        EXPECT_EQ(Texts(list), QStringList{tune});
        if (c.field) {
            EXPECT_EQ(c.field->text(), before);
        }
    }
}

// Files whose names are not UTF-8 cannot be opened by any text: a walk leaves
// them out, and one message after the drop says how many.
TEST_F(FileListWindow, WalkLeavesOutNamesThatAreNotUtf8AndSaysHowMany) {
    const QString good = tree.file("drop/good.ptcop");
    // One bad name belongs to a file, the other to a folder that holds a file with a readable
    // name. The folder and its content together add one to the count, hence 2 in the message.
    for (const char* name : {"drop/\x95\x5c.ptcop", "drop/\xff/inner.pttune"})
        tree.nativeFile(name);
    DropFiles(window.get(), {tree.path("drop")});
    EXPECT_EQ(Texts(list), QStringList{good});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(
        dialogs.messages[0].text,
        QStringLiteral("名前を読み取れないファイルが2個あったため、一覧に追加しませんでした。"));

    // The file is already listed, but a skipped duplicate is not an unreadable name: the message
    // count stays at 1.
    DropFiles(window.get(), {tree.path("drop/good.ptcop")});
    EXPECT_EQ(dialogs.messages.size(), 1u) << "nothing left out, nothing said";
}

TEST_F(FileListWindow, RemoveSelectsTheNeighbour) {
    // The selection moves to the row above the removed one, but not above row 0: removing row 2 of
    // three selects 1, removing row 0 keeps 0. An emptied list has -1, and with nothing selected
    // nothing is removed.
    const struct {
        QStringList before;
        int selected;
        QStringList after;
        int selectedAfter;
    } cases[] = {
        {{"/a", "/b", "/c"}, 0, {"/b", "/c"}, 0},
        {{"/a", "/b", "/c"}, 2, {"/a", "/b"}, 1},
        {{"/a"}, 0, {}, -1},
        {{"/a", "/b"}, -1, {"/a", "/b"}, -1},
    };
    for (const auto& c : cases) {
        LoadEntries(c.before);
        Select(c.selected);
        window->btnRemClick();
        EXPECT_EQ(Texts(list), c.after) << c.selected;
        EXPECT_EQ(window->SelectedFileIndex(), c.selectedAfter);
    }
}

// Keys go to the list as a user presses them: Insert and Delete with any
// modifiers, Up and Down only with Alt alone.
TEST_F(FileListWindow, KeysRunTheListOperations) {
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int selected;
        QStringList after;
        // A value of -2 means that the selection is not checked. With a second modifier besides
        // Alt the entries must keep their order, but where the key leaves the selection is left
        // open.
        int selectedAfter;
    } cases[] = {
        {Qt::Key_Delete, Qt::NoModifier, 1, {"/a", "/c"}, 0},
        {Qt::Key_Delete, Qt::ShiftModifier, 2, {"/a", "/b"}, 1},
        {Qt::Key_Delete, Qt::NoModifier, -1, {"/a", "/b", "/c"}, -1},
        {Qt::Key_Up, alt, 1, {"/b", "/a", "/c"}, 0},
        {Qt::Key_Up, alt, 0, {"/a", "/b", "/c"}, 0},
        {Qt::Key_Down, alt, 1, {"/a", "/c", "/b"}, 2},
        {Qt::Key_Down, alt, 2, {"/a", "/b", "/c"}, 2},
        {Qt::Key_Down, alt, -1, {"/a", "/b", "/c"}, -1},
        {Qt::Key_Up, alt | Qt::ControlModifier, 1, {"/a", "/b", "/c"}, -2},
        {Qt::Key_Down, alt | Qt::ShiftModifier, 1, {"/a", "/b", "/c"}, -2},
    };
    for (const auto& c : cases) {
        // Loaded anew for each case, because the keys change the order and the number of entries.
        LoadEntries({"/a", "/b", "/c"});
        Select(c.selected);
        QTest::keyClick(list, c.key, c.modifiers);
        EXPECT_EQ(Texts(list), c.after) << c.key << " " << c.modifiers << " " << c.selected;
        if (c.selectedAfter != -2) {
            EXPECT_EQ(window->SelectedFileIndex(), c.selectedAfter) << c.key << " " << c.selected;
        }
    }
    // LoadEntries has itself opened one dialog per case, so the Insert key is measured against the
    // count so far.
    const size_t opened = dialogs.openRequests.size();
    // No answer is queued, so the dialog is cancelled; that it was asked for, with multiple
    // choice, is the point.
    QTest::keyClick(list, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(dialogs.openRequests.size(), opened + 1);
    EXPECT_TRUE(dialogs.openRequests.back().multiSelect);
}

TEST_F(FileListWindow, PlaylistRoundTripKeepsEntriesAndOrder) {
    const QString a = tree.file("x/a.ptcop");
    const QString b = tree.file("b.pttune");
    const QString c = tree.file("曲.ptcop");
    // Dropped in an order that is not alphabetical, so that sorting anywhere on the way out or
    // back would show.
    window->DropFilesProc({b, a, c});
    const QString playlist = tree.path("list.txt");
    dialogs.saveAnswers.push_back(playlist);
    QTest::mouseClick(window->btnSaveTxt, Qt::LeftButton);
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].filter, QStringLiteral("プレイリスト (*.txt)|*.txt"));
    EXPECT_EQ(dialogs.saveRequests[0].defaultExtension, QStringLiteral("txt"));
    // Compared byte for byte: UTF-8 without a byte order mark, and CR LF after each entry, the
    // last one included.
    EXPECT_EQ(ReadAll(playlist), (b + "\r\n" + a + "\r\n" + c + "\r\n").toUtf8());

    // Emptied first, so the load asks nothing; the check on the questions below relies on it.
    window->btnClearClick();
    dialogs.openAnswers.push_back({playlist});
    QTest::mouseClick(window->btnFromTxt, Qt::LeftButton);
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    EXPECT_EQ(dialogs.openRequests[0].filter, QStringLiteral("プレイリスト (*.txt)|*.txt"));
    EXPECT_FALSE(dialogs.openRequests[0].multiSelect);
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(Texts(list), QStringList({b, a, c}));
    EXPECT_EQ(window->SelectedFileIndex(), -1);

    // The duplicate check knows the loaded entries.
    window->AddFileToList(a);
    EXPECT_EQ(Texts(list).size(), 3);
}

// The open and save dialogs open in the folder of the file last chosen in
// either; a cancel changes nothing.
TEST_F(FileListWindow, FileDialogsOpenWhereTheLastChoiceWas) {
    const QString tune = tree.file("tunes/a.ptcop");
    // The folder has to exist, or saving the playlist into it would fail.
    tree.folder("lists");
    dialogs.openAnswers.push_back({tune});
    window->btnAddClick();
    // No answer is left for this second call, so it is a cancel. The save dialog after it still
    // opens in "tunes", which shows that the cancel did not move the folder.
    window->btnAddClick();
    dialogs.saveAnswers.push_back(tree.path("lists/list.txt"));
    window->btnSaveTxtClick();
    window->btnFromTxtClick();
    ASSERT_EQ(dialogs.openRequests.size(), 3u);
    // Nothing has been chosen yet, so the window passes no folder.
    EXPECT_EQ(dialogs.openRequests[0].directory, QString());
    EXPECT_EQ(dialogs.openRequests[1].directory, tree.path("tunes"));
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].directory, tree.path("tunes"));
    // The save choice carries over to the open dialog: both share one remembered folder.
    EXPECT_EQ(dialogs.openRequests[2].directory, tree.path("lists"));
}

// The question comes only for a list with entries, after a file was chosen;
// only Yes replaces the list.
TEST_F(FileListWindow, PlaylistLoadAsksBeforeReplacingEntries) {
    const QString playlist = tree.file("list.txt", "/new\r\n");
    const struct {
        QStringList before;
        bool fileChosen;
        // Three states: no value when the question must not come, otherwise the answer given to
        // it. The number of questions expected follows from it, 1 or 0.
        std::optional<bool> answer; // nothing: no question expected
        QStringList after;
    } cases[] = {
        {{}, true, std::nullopt, {"/new"}},
        {{"/old"}, true, false, {"/old"}},
        {{"/old"}, true, true, {"/new"}},
        {{"/old"}, false, std::nullopt, {"/old"}},
    };
    for (const auto& c : cases) {
        LoadEntries(c.before);
        // The list of questions lives as long as the test, so it is emptied for the count of each
        // case.
        dialogs.questions.clear();
        if (c.fileChosen)
            dialogs.openAnswers.push_back({playlist});
        if (c.answer)
            dialogs.yesNoAnswers.push_back(*c.answer);
        window->btnFromTxtClick();
        EXPECT_EQ(Texts(list), c.after);
        ASSERT_EQ(dialogs.questions.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(dialogs.questions[0].text,
                      QStringLiteral("ファイル一覧をクリアしてもよろしいですか？"));
            EXPECT_EQ(dialogs.questions[0].caption, QStringLiteral("確認"));
        }
    }
}

TEST_F(FileListWindow, PlaylistLinesBecomeEntriesAsTheyAre) {
    // Unlike added files, playlist lines are not filtered: empty lines, duplicates and outer
    // spaces stay. CR, LF and CR LF each end a line, and the last line needs no ending. Text from
    // a NUL on is dropped, so "/cut" loses "/gone"; the length 19 is given because a plain literal
    // would stop at the NUL.
    const struct {
        QByteArray content;
        QStringList entries;
    } cases[] = {
        {"/a.ptcop\r\n\r\n/a.ptcop\r\n", {"/a.ptcop", "", "/a.ptcop"}},
        {"/cr\r/lf\n/crlf\r\n/last", {"/cr", "/lf", "/crlf", "/last"}},
        {QByteArray("/kept\r\n/cut\0/gone\r\n", 19), {"/kept", "/cut"}},
        {" relative.txt \r\n", {" relative.txt "}},
    };
    for (const auto& c : cases) {
        window->btnClearClick();
        dialogs.openAnswers.push_back({tree.file("special.txt", c.content)});
        window->btnFromTxtClick();
        EXPECT_EQ(Texts(list), c.entries);
    }
}

// A line of PATH_MAX bytes or more names no file: it is left out, with a
// message that says how many were, and the other lines load.
TEST_F(FileListWindow, PlaylistLinesTooLongForAPathAreLeftOut) {
    const QString longest = "/" + QString(PATH_MAX - 2, u'a');     // PATH_MAX - 1 bytes
    const QString tooLong = "/" + QString(PATH_MAX - 1, u'a');     // PATH_MAX bytes
    // The limit counts bytes, not characters. With a PATH_MAX of 4096 this is 4095 / 3 = 1365
    // letters of 3 bytes plus the slash: 1366 characters, but 4096 bytes.
    const QString wide = "/" + QString((PATH_MAX - 1) / 3, u'あ'); // PATH_MAX bytes in UTF-8
    // 1048576 letters, far past any path, to show that a huge line is left out like any other and
    // does not stop the lines after it.
    const QString huge = "/" + QString(1 << 20, u'b');
    const struct {
        const char* what;
        QStringList lines;
        QStringList entries;
        int leftOut;
    } cases[] = {
        {"the longest path", {"/kept", longest}, {"/kept", longest}, 0},
        {"one byte more", {"/kept", tooLong, "/next"}, {"/kept", "/next"}, 1},
        {"in UTF-8", {wide}, {}, 1},
        {"a line of megabytes", {huge, "/kept", tooLong}, {"/kept"}, 2},
    };
    // The division above rounds down, so the line hits the limit exactly only if PATH_MAX - 1 is a
    // multiple of 3. This catches a platform where it is not.
    ASSERT_EQ(QFile::encodeName(wide).size(), PATH_MAX);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->btnClearClick();
        dialogs.messages.clear();
        dialogs.openAnswers.push_back(
            {tree.file("long.txt", (c.lines.join("\r\n") + "\r\n").toUtf8())});
        window->btnFromTxtClick();
        EXPECT_EQ(Texts(list), c.entries);
        if (c.leftOut == 0) {
            EXPECT_TRUE(dialogs.messages.empty());
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text,
                      QStringLiteral("パスとして長すぎる行が%1行あったため、"
                                     "一覧に追加しませんでした。")
                          .arg(c.leftOut));
        }
    }
}

TEST_F(FileListWindow, PlaylistFailuresAreReportedAndKeepTheList) {
    LoadEntries({"/kept"});
    dialogs.messages.clear();
    dialogs.openAnswers.push_back({tree.path("missing.txt")});
    // The list has an entry, so the question comes; it is answered Yes so that the failed read
    // alone is what keeps the list.
    dialogs.yesNoAnswers.push_back(true);
    window->btnFromTxtClick();
    EXPECT_EQ(Texts(list), QStringList{"/kept"});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(dialogs.messages[0].text.isEmpty());
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);

    // The parent folder does not exist, so the file cannot be created.
    dialogs.saveAnswers.push_back(tree.path("no/folder/list.txt"));
    window->btnSaveTxtClick();
    // The count runs on from the failed load: one message for each of the two failures.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_FALSE(dialogs.messages[1].text.isEmpty());
    EXPECT_EQ(Texts(list), QStringList{"/kept"});
}

// Items follow the enabled state of the buttons they stand for; the captions
// name the selected entry's file and stay as they were without a selection.
TEST_F(FileListWindow, PopupMenuFollowsTheButtonsAndNamesTheSelectedFile) {
    LoadEntries({"/tunes/曲 1.ptcop", "/tunes/b.pttune"});
    Select(0);
    window->pmiRandomSelect->setVisible(true); // as the About page can make it
    for (bool enabled : {true, false}) {
        for (QPushButton* button : {window->btnRem, window->btnClear, window->btnOnlySelected})
            button->setEnabled(enabled);
        // Called directly, as no menu is opened here; this handler brings the items in line with
        // the buttons.
        window->pmFilesListPopup();
        EXPECT_EQ(window->pmiRem->isVisible(), enabled);
        EXPECT_EQ(window->pmiClear->isVisible(), enabled);
        EXPECT_EQ(window->pmiOnlySelected->isVisible(), enabled);
        EXPECT_EQ(window->pmiProp->isVisible(), enabled);
        // This item alone is greyed out rather than hidden, and it stays visible in both passes.
        EXPECT_EQ(window->pmiRandomSelect->isEnabled(), enabled);
        EXPECT_TRUE(window->pmiRandomSelect->isVisible());
        EXPECT_TRUE(window->pmiAdd->isVisible());
        EXPECT_TRUE(window->pmiAddDir->isVisible());
        // The caption takes the file name without its folder, and it is set also while the buttons
        // are disabled.
        EXPECT_EQ(window->pmiRem->text(), QStringLiteral("「曲 1.ptcop」を削除(&R)"));
        EXPECT_EQ(window->pmiOnlySelected->text(), QStringLiteral("「曲 1.ptcop」を変換(&O)"));
    }
    Select(1);
    window->pmFilesListPopup();
    EXPECT_EQ(window->pmiRem->text(), QStringLiteral("「b.pttune」を削除(&R)"));
    // Without a selection there is no name to show, so the captions keep the one from the popup
    // before.
    Select(-1);
    window->pmFilesListPopup();
    EXPECT_EQ(window->pmiRem->text(), QStringLiteral("「b.pttune」を削除(&R)"));
    EXPECT_EQ(window->pmiOnlySelected->text(), QStringLiteral("「b.pttune」を変換(&O)"));
}

// The header of the selected entry's file, shown with the application title
// and no icon; every failure shows nothing.
TEST_F(FileListWindow, PropertiesOfTheSelectedFile) {
    // The four values set here return in the expected message as resolution 48, 1 beat, REPEAT 48
    // and LAST 96.
    TuneWriter example;
    example.resolution = 48;
    example.beats = 1;
    example.repeat = 48;
    example.last = 96;
    // The folder has a tune's extension on purpose: its own path is one of the entries that must
    // show nothing.
    const QString tune = tree.file("dir.ptcop/test.pttune", example.bytes());
    const QString fifo = tree.path("fifo.ptcop");
    // Opening a FIFO for reading waits until something writes to it, so a window that simply
    // opened this entry would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    LoadEntries({tune, tree.path("missing.pttune"), tree.path("dir.ptcop"), QString(), fifo});
    // In turn a missing file, a folder, an empty entry, the FIFO and no selection, each through
    // both the key and the menu item.
    for (int row : {1, 2, 3, 4, -1}) {
        Select(row);
        QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
        window->pmiPropClick();
    }
    EXPECT_TRUE(dialogs.messages.empty());

    Select(0);
    // Only Alt alone opens the properties; with Ctrl added the key must do nothing.
    QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(dialogs.messages.empty());
    QTest::keyClick(list, Qt::Key_Return, Qt::AltModifier);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("ファイル名: test.pttune\r\nヘッダバージョン: PTTUNE--20071119\r\n\r\n"
                             "ピストンコラージュのバージョン: 915\r\n分解能: 48クロック\r\n"
                             "拍子: 1拍子\r\nBPM: 120\r\nREPEAT: 48\r\nLAST: 96\r\n以上です。"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("ぷちぽろ"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
}

TEST_F(FileListWindow, ToolTipOnlyForEntriesWiderThanTheList) {
    // Four hundred wide letters cannot fit the list at its usual width, whatever the font.
    const QString wide = QStringLiteral("/") + QString(400, u'w') + QStringLiteral(".ptcop");
    LoadEntries({"/short.ptcop", wide});
    window->show();
    const QPoint onShort = RowRect(list, 0).center();
    const QPoint onWide = RowRect(list, 1).center();
    // Forty pixels under the last row, where there is no entry.
    const QPoint below = RowRect(list, 1).bottomLeft() + QPoint(2, 40);

    window->lbFilesMouseMove(onWide);
    EXPECT_EQ(list->toolTip(), wide) << "also for the first entry hovered";
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), wide);
    // Both a fitting entry and empty space must clear the tooltip left by the wide entry.
    for (const QPoint& point : {onShort, below}) {
        window->lbFilesMouseMove(point);
        EXPECT_TRUE(list->toolTip().isEmpty());
    }
}

// Long paths are cut off in the list, and the tooltip is the only way to read
// them: after a real mouse move onto such an entry it stays up.
TEST_F(FileListWindow, ToolTipOfAWideEntryStaysUp) {
    const QString wide = QStringLiteral("/") + QString(400, u'w') + QStringLiteral(".ptcop");
    LoadEntries({"/short.ptcop", wide});
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Through the window system, as the pointer moves: the window passes the
    // move on to the control under the pointer.
    const auto moveTo = [&](int row) {
        // The x is a fixed 10 because the row is wider than the viewport and its centre could lie
        // outside the visible part. The point is mapped to the window, whose coordinates this call
        // takes.
        QTest::mouseMove(
            window->windowHandle(),
            list->viewport()->mapTo(window.get(), QPoint(10, RowRect(list, row).center().y())));
    };
    // Rests on the short entry first, so that the next move enters the wide one from another row.
    moveTo(0);
    moveTo(1);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
    // Appearing is not enough: a later event could hide the tooltip again, so it is looked at once
    // more after 1.5 seconds.
    QTest::qWait(1500);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), wide);
    // The tooltip belongs to the application, not to this window, and would otherwise still be up
    // in the next test.
    QToolTip::hideText();
}

TEST_F(FileListWindow, FontSizeItemsSetTheListFont) {
    const QFont windowFont = window->font();
    // One handler serves the size items and tells them apart by the action passed in.
    window->pmiFs14Click(window->pmiFs14);
    EXPECT_EQ(list->font().pointSize(), 14);
    window->pmiFs14Click(window->pmiFs105);
    // This item sets a size in pixels. Qt returns -1 from pixelSize() for a font set in points, so
    // the check would fail if points were used.
    EXPECT_EQ(list->font().pixelSize(), 14);
    window->pmiFs14Click(window->pmiFs9);
    EXPECT_EQ(list->font().pointSize(), 9);
    EXPECT_EQ(window->font(), windowFont);
}

TEST_F(FileListWindow, RandomPickSelectsAnEntry) {
    LoadEntries({"/a", "/b", "/c"});
    QSet<int> picked;
    // If the picks are even, the chance that 200 of them miss one of three rows is about 3 ×
    // (2/3)^200, practically zero. The set also shows that no row out of range is picked.
    for (int i = 0; i < 200; ++i) {
        window->pmiRandomSelectClick();
        picked.insert(window->SelectedFileIndex());
    }
    EXPECT_EQ(picked, QSet<int>({0, 1, 2}));
}

// Output folder: the chooser opens at the folder typed in tfOutdir (cut to
// 260 characters) and its choice goes back there; cancelling changes nothing.
TEST_F(FileListWindow, OutputFolderChoice) {
    // The title varies from one opening to the next, so the test accepts whichever of the possible
    // titles came.
    QSet<QString> titles;
    for (int first = 0; first < FolderTitleChoices[0]; ++first)
        for (int second = 0; second < FolderTitleChoices[1]; ++second)
            for (int third = 0; third < FolderTitleChoices[2]; ++third)
                titles.insert(FolderChooserTitle(first, second, third));

    window->chkOutdir->setChecked(false);
    EXPECT_FALSE(window->btnDir->isEnabled());
    EXPECT_FALSE(window->tfOutdir->isEnabled());
    window->chkOutdir->setChecked(true);
    EXPECT_TRUE(window->btnDir->isEnabled());
    EXPECT_TRUE(window->tfOutdir->isEnabled());
    // 300 characters with the slash. The chooser gets the first 260, while the field keeps the
    // whole text after the cancel.
    const QString typed = QStringLiteral("/") + QString(299, u'd');
    window->tfOutdir->setText(typed);
    window->btnDirClick(window->btnDir);
    ASSERT_EQ(dialogs.folderRequests.size(), 1u);
    EXPECT_EQ(dialogs.folderRequests[0].startFolder, typed.left(260));
    EXPECT_TRUE(titles.contains(dialogs.folderRequests[0].title));
    EXPECT_EQ(window->tfOutdir->text(), typed);

    dialogs.folderAnswers.push_back(tree.path());
    window->btnDirClick(window->btnDir);
    EXPECT_EQ(window->tfOutdir->text(), tree.path());
    // After a choice the focus goes to the field, where the path can be edited on.
    EXPECT_EQ(window->focusWidget(), window->tfOutdir);
    EXPECT_TRUE(titles.contains(dialogs.folderRequests[1].title));
}

// Adding a folder opens the chooser where its last use left it and adds the
// folder's tune files; cancelling adds nothing.
TEST_F(FileListWindow, AddFolderFromTheMenu) {
    const QString a = tree.file("tunes/a.ptcop");
    const QString c = tree.file("tunes/sub/c.pttune");
    tree.file("tunes/b.txt");
    // A different folder in the output field shows that this use of the chooser neither starts
    // from it nor writes to it.
    window->tfOutdir->setText(QStringLiteral("/typed"));
    window->dirChooser()->Directory = tree.path("start");

    // The same handler serves the button and this menu item, and the sender decides which. This
    // first call is a cancel, so the second one starts from the same folder.
    window->btnDirClick(window->pmiAddDir);
    EXPECT_TRUE(Texts(list).isEmpty());
    dialogs.folderAnswers.push_back(tree.path("tunes"));
    window->btnDirClick(window->pmiAddDir);
    ASSERT_EQ(dialogs.folderRequests.size(), 2u);
    EXPECT_EQ(dialogs.folderRequests[0].startFolder, tree.path("start"));
    EXPECT_EQ(dialogs.folderRequests[1].startFolder, tree.path("start"));
    QStringList sorted = Texts(list);
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({a, c}));
    EXPECT_EQ(window->txtFilesCount->text(), QStringLiteral("2個"));
    EXPECT_EQ(window->tfOutdir->text(), QStringLiteral("/typed"));
}
