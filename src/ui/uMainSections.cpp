// The settings section bar: loading a saved section into the option controls,
// saving the controls into a section, resetting the controls, and the Load
// button's state.
#include "ui/uMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "common/NumberText.h"
#include "settings/ColorText.h"
#include "settings/Settings.h"
#include "ui/InputColors.h"
#include "ui/uCalc.h"

namespace {

const QString kMissingSection = QStringLiteral("そのセクションは存在しません。");

// A number field's text that does not convert, named for the message.
struct BadNumber {
    QString fieldName;
    QString text;
    QLineEdit* field;
};

} // namespace

void TfrmSorvMain::comboSectionChange() {
    btnLoad->setEnabled(AppSettings && AppSettings->HasSection(comboSection->currentIndex()));
}

void TfrmSorvMain::btnLoadClick() {
    const int section = comboSection->currentIndex();
    if (section == -1 || !AppSettings || !AppSettings->LoadSection(section)) {
        Dlg.message(this, kMissingSection, QString(), MessageIcon::None);
        return;
    }
    const TSettings& s = *AppSettings;
    const QChar separator = systemDecimalSeparator();

    // An index outside its list leaves the list with no entry chosen.
    comboChannels->setCurrentIndex(s.Channels);
    comboHz->setCurrentIndex(s.Hz);
    comboBps->setCurrentIndex(s.Bps);
    tfVomitbuf->setText(QString::number(s.VomitBufferSize));
    tfSleep->setText(QString::number(s.SleepTime));
    chkClearDone->setChecked(s.ClearFileList);
    tfLoopTimes->setText(QString::number(s.BuildLoopTimes));
    tfSecond->setText(formatGeneral(s.SpecifySecond, separator));
    tfFadeInTime->setText(formatGeneral(s.FadeinTime, separator));
    tfFadeoutTime->setText(formatGeneral(s.FadeoutTime, separator));
    tfFadeoutLater->setText(formatGeneral(s.FadeoutLater, separator));
    SetRadioItemIndex(gbLength, s.Build);
    SetRadioItemIndex(gbFadeout, s.Fadeout);
    chkOutdir->setChecked(s.UseOutputDir);
    tfOutdir->setText(s.OutputDir);
    chkChangeVolume->setChecked(s.ChangeVolume);
    scrollVolume->setValue(s.Volume);
    chkSongName->setChecked(s.UseSongName);
    chkOnlyPtfiles->setChecked(s.OnlyPtfiles);
    chkLog->setChecked(s.SaveLog);
    chkShowLog->setChecked(s.ShowLog);
    chkShowLogAborted->setChecked(s.ShowLogAborted);
    chkIfNoname->setChecked(s.IfNoname);
    tfIfNoname->setText(s.NonameStr);

    for (QLineEdit* field : {tfSecond, tfFadeInTime, tfFadeoutTime, tfFadeoutLater})
        tfSecondExit(field);
    EnableControls();

    // Both texts are converted before any control is coloured, so a bad one
    // changes no colour.
    const auto back = ColorFromText(s.BackColor);
    const auto fore = ColorFromText(s.ForeColor);
    if (!back || !fore) {
        Dlg.message(this, QStringLiteral("色の変更に失敗しました。"), QString(), MessageIcon::None);
        return;
    }
    SetInputColors(this, ResolveColor(*fore, QPalette::Text), ResolveColor(*back, QPalette::Base));
    if (frmCalc->isVisible())
        SetInputColors(frmCalc, InputForeColor(tfOutdir), InputBackColor(tfOutdir));
}

void TfrmSorvMain::btnSaveClick() {
    if (!AppSettings)
        return;
    // Every number is converted before anything is stored: a field that
    // still holds letters (Save pressed by its accelerator while the field
    // is being edited) stops the save with nothing written.
    const QChar separator = systemDecimalSeparator();
    std::optional<BadNumber> bad;
    const auto integer = [&](QLineEdit* field, const QString& name) {
        const auto value = parseInteger(field->text());
        if (!value && !bad)
            bad = BadNumber{name, field->text(), field};
        return value.value_or(0);
    };
    const auto decimal = [&](QLineEdit* field, const QString& name) {
        const auto value = parseDecimal(field->text(), separator);
        if (!value && !bad)
            bad = BadNumber{name, field->text(), field};
        return value.value_or(0);
    };
    const std::int32_t vomitBufferSize = integer(tfVomitbuf, QStringLiteral("最大バッファサイズ"));
    const std::int32_t sleepTime = integer(tfSleep, QStringLiteral("ウェイト"));
    const std::int32_t loopTimes = integer(tfLoopTimes, QStringLiteral("ループ回数"));
    const long double second = decimal(tfSecond, QStringLiteral("演奏時間（秒）"));
    const long double fadeoutTime = decimal(tfFadeoutTime, QStringLiteral("フェードアウト時間"));
    const long double fadeinTime = decimal(tfFadeInTime, QStringLiteral("フェードイン時間"));
    const long double fadeoutLater =
        decimal(tfFadeoutLater, QStringLiteral("フェードアウトまでの時間"));
    if (bad) {
        Dlg.message(this,
                    QStringLiteral("「%1」の値「%2」は数値ではありません。\r\n"
                                   "セーブしませんでした。")
                        .arg(bad->fieldName, bad->text),
                    QString(), MessageIcon::Exclamation);
        bad->field->setFocus();
        return;
    }

    TSettings& s = *AppSettings;
    s.Channels = comboChannels->currentIndex();
    s.Hz = comboHz->currentIndex();
    s.Bps = comboBps->currentIndex();
    s.VomitBufferSize = vomitBufferSize;
    s.SleepTime = sleepTime;
    s.BuildLoopTimes = loopTimes;
    s.ClearFileList = chkClearDone->isChecked();
    s.SpecifySecond = second;
    s.FadeoutTime = fadeoutTime;
    s.FadeinTime = fadeinTime;
    s.FadeoutLater = fadeoutLater;
    s.Build = GetRadioItemIndex(gbLength);
    s.Fadeout = GetRadioItemIndex(gbFadeout);
    s.UseOutputDir = chkOutdir->isChecked();
    s.OutputDir = tfOutdir->text();
    s.ChangeVolume = chkChangeVolume->isChecked();
    s.Volume = scrollVolume->value();
    s.UseSongName = chkSongName->isChecked();
    s.OnlyPtfiles = chkOnlyPtfiles->isChecked();
    s.SaveLog = chkLog->isChecked();
    s.ShowLog = chkShowLog->isChecked();
    s.ShowLogAborted = chkShowLogAborted->isChecked();
    s.IfNoname = chkIfNoname->isChecked();
    s.NonameStr = tfIfNoname->text();

    QString error;
    if (!s.SaveSection(comboSection->currentIndex(), error)) {
        Dlg.message(this,
                    QStringLiteral("設定ファイルに書き込めませんでした。\r\n%1\r\n\r\n%2")
                        .arg(s.FilePath(), error),
                    QString(), MessageIcon::Error);
        return;
    }
    comboSectionChange();
}

void TfrmSorvMain::btnInitClick() {
    const QChar separator = systemDecimalSeparator();
    comboChannels->setCurrentIndex(1);
    comboHz->setCurrentIndex(3);
    comboBps->setCurrentIndex(1);
    chkChangeVolume->setChecked(false);
    scrollVolume->setValue(scrollVolume->maximum());
    chkOutdir->setChecked(false);
    tfOutdir->clear();
    radioLenNoLoop->setChecked(true);
    radioNoFadeout->setChecked(true);
    tfSecond->setText(formatFixed2(0.01L, separator));
    tfLoopTimes->setText(QStringLiteral("0"));
    tfFadeInTime->setText(formatFixed2(0, separator));
    tfFadeoutTime->setText(formatFixed2(0.01L, separator));
    tfFadeoutLater->setText(formatFixed2(0, separator));
    tfVomitbuf->setText(QStringLiteral("0"));
    tfSleep->setText(QStringLiteral("0"));
    chkClearDone->setChecked(false);
    chkSongName->setChecked(false);
    chkOnlyPtfiles->setChecked(true);
    chkLog->setChecked(false);
    chkShowLog->setChecked(false);
    chkShowLogAborted->setChecked(false);
    chkIfNoname->setChecked(false);
    tfIfNoname->setText(QStringLiteral("no name"));
    EnableControls();
}
