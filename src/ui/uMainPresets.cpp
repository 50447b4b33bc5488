// The presets page and the show handler that offers it.
#include "ui/uMain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <iterator>

#include "common/NumberText.h"
#include "common/Translation.h"
#include "convert/ConversionOptions.h"
#include "settings/Settings.h"

namespace {

constexpr int kPresetPage = 5;

// The quality presets by button tag: the format and the description.
struct QualityPreset {
    int channels;
    int rate;
    int bits;
    const char* description;
};

constexpr QualityPreset kQualityPresets[] = {
    {1, 11025, 8,
     QT_TRANSLATE_NOOP("TfrmSorvMain",
                       "音質は劣りますが、ファイルサイズの軽量化と変換速度の向上が期待できます。")},
    {2, 22050, 16, QT_TRANSLATE_NOOP("TfrmSorvMain", "ほどよい音質です。")},
    {2, 44100, 16,
     QT_TRANSLATE_NOOP("TfrmSorvMain", "マシンの性能に自信があれば、こちらを推奨します。")},
};

const QualityPreset* PresetOf(const QObject* button) {
    const int tag = button->property(TfrmSorvMain::TagProperty).toInt();
    return tag >= 0 && tag < int(std::size(kQualityPresets)) ? &kQualityPresets[tag] : nullptr;
}

QString Confirmation(const QPushButton* button) {
    return Translate("TfrmSorvMain", "%1\r\nに設定しました。").arg(button->text());
}

} // namespace

void TfrmSorvMain::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// With ForDebug set in the settings, a last top-level node leads to the
// presets page. The window is shown once a run; a node already there is kept.
void TfrmSorvMain::FormShow() {
    if (!AppSettings || !AppSettings->ForDebug)
        return;
    for (int i = 0; i < tvScreen->topLevelItemCount(); ++i)
        if (tvScreen->topLevelItem(i)->data(0, PageIndexRole).toInt() == kPresetPage)
            return;
    auto* node = new QTreeWidgetItem(tvScreen, {Translate("TfrmSorvMain", "おまかせ設定")});
    node->setData(0, PageIndexRole, kPresetPage);
}

void TfrmSorvMain::btnLowQClick(QObject* sender) {
    const QualityPreset* preset = PresetOf(sender);
    if (!preset)
        return;
    comboChannels->setCurrentIndex(ChoiceIndex(ChannelChoices, preset->channels));
    comboHz->setCurrentIndex(ChoiceIndex(SampleRateChoices, preset->rate));
    comboBps->setCurrentIndex(ChoiceIndex(BitsChoices, preset->bits));
    EnableControls();
    Dlg.message(this, Confirmation(static_cast<QPushButton*>(sender)), QString(),
                MessageIcon::None);
}

void TfrmSorvMain::btnLowQMouseMove(QObject* sender) {
    if (const QualityPreset* preset = PresetOf(sender))
        txtAutoDesc->setText(Translate("TfrmSorvMain", preset->description));
}

void TfrmSorvMain::tabAutoMouseMove() {
    txtAutoDesc->clear();
}

// The texts are written as they stand (with the locale's separator); the
// fields' exit rules run when they next lose the focus.
void TfrmSorvMain::btnRepeatOnceClick(QObject* sender) {
    const QString fiveSeconds = FieldDecimalText(5);
    if (sender == btnRepeatOnce) {
        SetRadioItemIndex(gbLength, 1);
        tfLoopTimes->setText(QStringLiteral("1"));
        SetRadioItemIndex(gbFadeout, 2);
        tfFadeoutTime->setText(fiveSeconds);
        tfFadeoutLater->setText(fiveSeconds);
    } else if (sender == btnHalfMin) {
        SetRadioItemIndex(gbLength, 2);
        tfSecond->setText(FieldDecimalText(30));
        SetRadioItemIndex(gbFadeout, 1);
        tfFadeoutTime->setText(fiveSeconds);
    } else {
        return;
    }
    EnableControls();
    Dlg.message(this, Confirmation(static_cast<QPushButton*>(sender)), QString(),
                MessageIcon::None);
}
