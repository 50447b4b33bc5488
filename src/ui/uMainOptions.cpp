// Option rules: enabled states, dependent fields and labels, the exit rules of
// the number fields, the help messages.
#include "ui/uMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <algorithm>

#include "common/NumberText.h"
#include "common/Translation.h"
#include "settings/OptionTable.h"
#include "ui/InputColors.h"
#include "ui/uCalc.h"

namespace {

// The field's text read as a whole number (0 when it is none), clamped to
// its option's range and written back in plain decimal.
void ApplyIntegerRule(QLineEdit* field, const char* key) {
    field->setText(LeftIntegerText(field->text(), OptionRowOf(key)));
}

} // namespace

int TfrmSorvMain::SelectedFileIndex() const {
    const QModelIndexList selected = lbFiles->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

// The rules of a page not built yet run as it is built.
void TfrmSorvMain::EnableControls() {
    const int selected = SelectedFileIndex();
    const int count = Files.count();
    btnRem->setEnabled(selected != -1);
    btnClear->setEnabled(count > 0);
    btnSaveTxt->setEnabled(btnClear->isEnabled());
    btnGo->setEnabled(btnClear->isEnabled());
    btnOnlySelected->setEnabled(btnRem->isEnabled());
    btnMoveDown->setEnabled(btnRem->isEnabled() && selected < count - 1);
    btnMoveUp->setEnabled(selected > 0);
    txtFilesCount->setText(Translate("TfrmSorvMain", "%1個").arg(count));
    RulesApplied = true;
    for (int page = 1; page < BuiltPages; ++page)
        ApplyPageRules(page);
}

void TfrmSorvMain::ApplyPageRules(int index) {
    switch (index) {
    case 1:
        radioLenNoLoopClick();
        break;
    case 2:
        tfOutdir->setEnabled(chkOutdir->isChecked());
        btnDir->setEnabled(chkOutdir->isChecked());
        comboChannelsChange(comboChannels);
        comboFormatChange();
        break;
    case 3:
        chkShowLogClick();
        break;
    case 6:
        chkSongNameClick();
        break;
    default:
        break;
    }
}

// The radio buttons among the group box's children, in their order, count
// 0, 1, 2 ...; other children are skipped.
int TfrmSorvMain::GetRadioItemIndex(QGroupBox* group) const {
    int index = 0;
    for (QObject* child : group->children()) {
        auto* radio = qobject_cast<QRadioButton*>(child);
        if (!radio)
            continue;
        if (radio->isChecked())
            return index;
        ++index;
    }
    return -1;
}

// Checking the button unchecks its siblings and, when it was unchecked, runs
// its click handler. An index outside the buttons changes nothing.
void TfrmSorvMain::SetRadioItemIndex(QGroupBox* group, int index) {
    int count = 0;
    for (QObject* child : group->children()) {
        auto* radio = qobject_cast<QRadioButton*>(child);
        if (!radio)
            continue;
        if (count == index) {
            radio->setChecked(true);
            return;
        }
        ++count;
    }
}

void TfrmSorvMain::radioLenNoLoopClick() {
    const bool loopTimes = radioLenLoopTimes->isChecked();
    tfLoopTimes->setVisible(loopTimes);
    txtLoopTimes->setVisible(loopTimes);
    const bool seconds = radioLenSecond->isChecked();
    tfSecond->setVisible(seconds);
    txtSecond->setVisible(seconds);
}

// The sender decides, not the check states.
void TfrmSorvMain::radioNoFadeoutClick(QObject* sender) {
    const bool length = sender != radioNoFadeout;
    tfFadeoutTime->setVisible(length);
    txtFadeoutTime->setVisible(length);
    const bool delay = sender == radioFadeoutLater;
    tfFadeoutLater->setVisible(delay);
    txtFadeoutLater->setVisible(delay);
}

// The chunk field keeps a size as large as typed, as the settings keep it:
// the render asks the library for at most MaxChunkFrames at a time whatever
// it says. Only what lies below its range, or does not read, is put right.
void TfrmSorvMain::tfVomitbufExit() {
    const std::int32_t low = OptionRowOf("VomitBufferSize").low;
    tfVomitbuf->setText(
        QString::number(std::max(ParseInteger(tfVomitbuf->text()).value_or(low), low)));
}

void TfrmSorvMain::tfSleepExit() {
    ApplyIntegerRule(tfSleep, "SleepTime");
}

void TfrmSorvMain::tfJobsExit() {
    ApplyIntegerRule(tfJobs, "Jobs");
}

void TfrmSorvMain::tfLoopTimesExit() {
    ApplyIntegerRule(tfLoopTimes, "BuildLoopTimes");
}

// The field's bound is that of the option it shows.
void TfrmSorvMain::tfSecondExit(QObject* sender) {
    auto* field = qobject_cast<QLineEdit*>(sender);
    if (!field)
        return;
    for (const OptionRow& row : SectionOptionRows()) {
        if (row.kind == OptionKind::Seconds && field->objectName() == QLatin1String(row.control)) {
            field->setText(LeftSecondsText(field->text(), row.seconds));
            return;
        }
    }
}

void TfrmSorvMain::chkChangeVolumeClick() {
    scrollVolume->setVisible(chkChangeVolume->isChecked());
    txtVolume->setVisible(chkChangeVolume->isChecked());
    scrollVolumeChange();
}

void TfrmSorvMain::scrollVolumeChange() {
    txtVolume->setText(QStringLiteral("%1%").arg(scrollVolume->value()));
}

// A list with no chosen entry (only a stored out-of-range index can cause
// that) counts as 0, so the estimate reads 0.0.
void TfrmSorvMain::comboChannelsChange(QObject* sender) {
    const std::int32_t channels = ChoiceValue(ChannelChoices, comboChannels->currentIndex());
    if (sender == comboChannels)
        txtChannels2->setText(QStringLiteral("%1ch").arg(channels));
    const std::int32_t bits = ChoiceValue(BitsChoices, comboBps->currentIndex());
    const std::int32_t rate = ChoiceValue(SampleRateChoices, comboHz->currentIndex());
    const std::int32_t bytesPerSecond = bits / 8 * rate * channels;
    txtCalc->setText(Translate("TfrmSorvMain", "1秒間の最大バッファサイズ: 約%1KB")
                         .arg(FormatFixed(bytesPerSecond / 1024.0L, 1, SystemDecimalSeparator())));
}

// The quality field of the chosen format, with what its number means beside
// it and its range as the tip; nothing for WAVE or no format. WAVEに曲名 is
// open for WAVE alone.
void TfrmSorvMain::comboFormatChange() {
    const int index = comboFormat->currentIndex();
    const OptionRow* row = index < 0 ? nullptr : QualityRowOf(static_cast<OutputFormat>(index));
    stackQuality->setCurrentIndex(row ? index : 0);
    // The bit rate's unit says more than its name.
    txtQuality2->setText(!row ? QString()
                         : static_cast<OutputFormat>(index) == OutputFormat::Opus
                             ? QStringLiteral("kbit/s")
                             : LabelText(*row));
    const QString range =
        row ? Translate("TfrmSorvMain", "%1〜%2").arg(row->low).arg(row->high) : QString();
    stackQuality->currentWidget()->setToolTip(range);
    txtQuality2->setToolTip(range);
    // The tags are WAVE's; the other formats always hold the title.
    chkWaveTags->setEnabled(index == static_cast<int>(OutputFormat::Wave));
}

void TfrmSorvMain::tfQualityExit(QObject* sender) {
    const int index = stackQuality->indexOf(static_cast<QWidget*>(sender));
    if (const OptionRow* row = QualityRowOf(static_cast<OutputFormat>(index)))
        ApplyIntegerRule(static_cast<QLineEdit*>(sender), row->key);
}

void TfrmSorvMain::btnHelpVomitbufClick(QObject* sender) {
    const QString text =
        sender == btnHelpVomitbuf
            ? Translate("TfrmSorvMain", "一度にバッファに書き込む最大サンプル数を指定します。\r\n"
                                        "0にすると、サンプリングレートと同じ値が使用されます。\r\n"
                                        "\r\n"
                                        "* よくわからなければ、0のままにしてください。\r\n"
                                        "* 一部の処理では、一時的にバッファサイズが変更されます。")
        : sender == btnHelpJobs
            ? Translate("TfrmSorvMain", "同時に変換する曲の数を指定します。\r\n"
                                        "0にすると、CPUのコア数と同じ値が使用されます。\r\n"
                                        "1にすると、1曲ずつ変換します。\r\n"
                                        "\r\n"
                                        "* 変換されるファイルとその名前、ログは変わりません。")
            : Translate("TfrmSorvMain",
                        "サンプルをバッファに書き込んだ後、指定した時間のウェイトを入れます。\r\n"
                        "単位はミリ秒で、1秒のウェイトを入れたい場合は1000を指定します。\r\n"
                        "\r\n"
                        "* 曲の内容には影響しません。");
    dialogs().message(this, text, QString(), MessageIcon::None);
}

void TfrmSorvMain::chkShowLogClick() {
    chkShowLogAborted->setEnabled(chkShowLog->isChecked());
}

// tfIfNoname follows chkSongName through chkIfNoname's enabled state, not
// through its check state.
void TfrmSorvMain::chkSongNameClick() {
    chkIfNoname->setEnabled(chkSongName->isChecked());
    tfIfNoname->setEnabled(chkIfNoname->isEnabled());
}

// The calculator takes the window's font and input colours each time it
// opens, and keeps the values it held when it was last closed.
void TfrmSorvMain::btnCalcMachineClick() {
    EnsurePages(2); // tfOutdir's colours
    frmCalc->setFont(font());
    QPalette palette = frmCalc->palette();
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    frmCalc->setPalette(palette);
    SetInputColors(frmCalc, InputForeColor(tfOutdir), InputBackColor(tfOutdir));
    frmCalc->show();
    frmCalc->raise();
    frmCalc->activateWindow();
}
