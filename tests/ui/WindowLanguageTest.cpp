// The window speaks the language of the translation chosen before it is
// built: English under an English locale, today's Japanese under C and under
// a Japanese locale (whose translation holds the few texts written in
// English).
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "common/Translation.h"
#include "ui/uCalc.h"

namespace {

// Builds the main window once for each locale and compares its texts with a Japanese and an
// English version. SetUp installs the translation before a test body builds its window, and
// TearDown goes back to the C locale for later tests. The parameter's english flag decides through
// Expected which version must appear, so C and Japanese share one set of texts.
struct Caption {
    // The object name by which findChild looks the control up. Plain pointers to UTF-8 text let
    // the whole table be constexpr.
    const char* control;
    const char* japanese;
    const char* english;
};

// Controls across the pages, the section bar and the calculator.
constexpr Caption kCaptions[] = {
    {"btnAdd", "追加(&A)", "&Add"},
    {"btnGo", "全曲変換(&G)", "Co&nvert All"},
    {"btnOnlySelected", "1曲変換(&O)", "C&onvert Selected"},
    {"btnAbort", "中止(&X)", "S&top"},
    {"radioLenLoopTimes", "ループ回数で指定する", "By number of loops"},
    {"gbFadeout", " フェードアウト ", " Fade-out "},
    {"chkOutdir", "出力先を指定する(&O)", "Set the &output folder"},
    {"txtHz", "サンプリングレート:", "Sample rate:"},
    {"chkSplitLoop", "イントロとループを分ける(&J)", "Split &intro and loop"},
    {"txtJobs", "並列数:", "Jobs:"},
    {"chkShowLog", "変換終了後にウィンドウで表示する(&W)", "Show in a &window after converting"},
    {"btnHiQ", "高音質 (ステレオ / 44100Hz / 16ビット)",
     "High quality (stereo / 44100 Hz / 16-bit)"},
    {"chkSongName", "出力ファイル名に曲名を使用する(&R)", "&Use the tune's title as the file name"},
    {"btnLoad", "ロード(&L)", "&Load"},
    {"btnInit", "初期化(&I)", "&Reset"},
    {"btnClose", "閉じる(&C)", "&Close"},
};

// Asks for base classes, so QAbstractButton covers push buttons, check boxes and radio buttons
// alike. Another kind of widget gives a text with its class name, which matches no caption and
// explains the failure.
QString CaptionOf(const QWidget* w) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        return group->title();
    return QStringLiteral("<no caption: %1>").arg(w->metaObject()->className());
}

// The flag is stated for each locale rather than worked out from its name, since C expects
// Japanese.
struct Language {
    const char* name;
    const char* locale;
    bool english;
};

class WindowLanguage : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override { InstallProgramTranslation(QLocale(QLatin1String(GetParam().locale))); }
    void TearDown() override { InstallProgramTranslation(QLocale::c()); }

    // The text that the locale's window shows.
    static QString Expected(const char* japanese, const char* english) {
        return QString::fromUtf8(GetParam().english ? english : japanese);
    }

    // Declared in the fixture, so it outlives the window that each test body builds on it.
    FakeDialogs dialogs;
};

TEST_P(WindowLanguage, CaptionsOfThePages) {
    TfrmSorvMain window(dialogs);
    // The pages and the calculator must exist before the loop, because findChild finds only
    // widgets already built.
    window.EnsurePages();
    window.btnCalcMachineClick();
    for (const Caption& c : kCaptions) {
        const QWidget* control = window.findChild<QWidget*>(QLatin1String(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        EXPECT_EQ(CaptionOf(control), Expected(c.japanese, c.english)) << c.control;
    }
    EXPECT_EQ(window.tvScreen->topLevelItem(2)->text(0), Expected("出力先 / 音質", "Output"));
    EXPECT_EQ(window.CalcWindow()->windowTitle(),
              Expected("時間計算マシ～ン", "Play Time Calculator"));
    window.CalcWindow()->hide();
}

// A name put into a text lands where the language places it.
TEST_P(WindowLanguage, PopupMenuNamesTheSelectedTune) {
    TfrmSorvMain window(dialogs);
    // Only the file name reaches the menu: /tunes/a.ptcop appears as a.ptcop.
    window.fileList().assign({QStringLiteral("/tunes/a.ptcop")});
    window.SelectFileIndex(0);
    window.EnableControls();
    // Comes after the selection, because this handler puts the selected tune's name into the menu
    // texts.
    window.pmFilesListPopup();
    EXPECT_EQ(window.pmiRem->text(), Expected("「a.ptcop」を削除(&R)", "&Remove “a.ptcop”"));
    EXPECT_EQ(window.pmiOnlySelected->text(),
              Expected("「a.ptcop」を変換(&O)", "C&onvert “a.ptcop”"));
}

// A help button's message box, through the dialog seam, after a real click.
TEST_P(WindowLanguage, HelpMessageBox) {
    TfrmSorvMain window(dialogs);
    window.EnsurePages();
    // The button must be on the page in front to take a real click.
    window.TreeViewTabIndex(3);
    ASSERT_TRUE(ShowActive(window));
    QTest::mouseClick(window.btnHelpJobs, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Compares only the first line of the help text, so the lines below it can change freely.
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        Expected("同時に変換する曲の数を指定します。\r\n",
                 "The number of tunes converted at the same time.\r\n")))
        << dialogs.messages[0].text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, WindowLanguage,
                         ::testing::Values(Language{"C", "C", false},
                                           Language{"Japanese", "ja_JP", false},
                                           Language{"English", "en_US", true}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                             // gtest appends this to the test's name, as in
                             // HelpMessageBox/English, and allows only letters, digits and
                             // underscores there.
                             return std::string(info.param.name);
                         });

} // namespace
