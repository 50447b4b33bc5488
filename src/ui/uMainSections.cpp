// The settings section bar and the option values of the window: loading a
// saved section into the option controls, saving the controls into a
// section, resetting the controls, the Load button's state, and the
// conversion options that the controls stand for. Every option is one row of
// the option table; the controls are found by the row's object name.
#include "ui/uMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>

#include "common/NumberText.h"
#include "common/Translation.h"
#include "settings/ColorText.h"
#include "settings/OptionTable.h"
#include "ui/InputColors.h"
#include "ui/uCalc.h"

QWidget* TfrmSorvMain::OptionControl(const OptionRow& row) const {
    EnsurePages();
    auto* control = pcTabs->findChild<QWidget*>(QLatin1String(row.control));
    Q_ASSERT(control);
    return control;
}

void TfrmSorvMain::ShowOptionValues(const SettingsFields& values,
                                    std::span<const OptionRow* const> order) {
    EnsurePages();
    ShowValues(values, order);
}

void TfrmSorvMain::ShowValues(const SettingsFields& values,
                              std::span<const OptionRow* const> order) {
    const QChar separator = SystemDecimalSeparator();
    const auto controlOf = [this](const OptionRow& row) {
        return pcTabs->findChild<QWidget*>(QLatin1String(row.control));
    };
    for (const OptionRow* row : order) {
        QWidget* control = controlOf(*row);
        const OptionValue value = ValueOf(values, *row);
        switch (row->kind) {
        case OptionKind::ListIndex:
            // An index outside its list leaves the list with no entry chosen.
            static_cast<QComboBox*>(control)->setCurrentIndex(std::get<std::int32_t>(value));
            break;
        case OptionKind::Integer:
            static_cast<QLineEdit*>(control)->setText(
                QString::number(std::get<std::int32_t>(value)));
            break;
        case OptionKind::Seconds:
            static_cast<QLineEdit*>(control)->setText(
                FormatGeneral(std::get<long double>(value), separator));
            break;
        case OptionKind::Check:
            static_cast<QCheckBox*>(control)->setChecked(std::get<bool>(value));
            break;
        case OptionKind::Radio:
            SetRadioItemIndex(static_cast<QGroupBox*>(control), std::get<std::int32_t>(value));
            break;
        case OptionKind::Text:
            static_cast<QLineEdit*>(control)->setText(std::get<QString>(value));
            break;
        case OptionKind::Percent:
            static_cast<QScrollBar*>(control)->setValue(std::get<std::int32_t>(value));
            break;
        }
    }
    // Each seconds text becomes a number with two decimals, raised to its
    // field's lower bound where it has one.
    for (const OptionRow* row : order)
        if (row->kind == OptionKind::Seconds)
            tfSecondExit(controlOf(*row));
}

TfrmSorvMain::TakenValues TfrmSorvMain::TakeOptionValues() const {
    TakenValues taken;
    const auto number = [&](const OptionRow& row, const auto& read) {
        const QString text = static_cast<QLineEdit*>(OptionControl(row))->text();
        const auto value = read(text);
        if (!value && !taken.badRow) {
            taken.badRow = &row;
            taken.badText = text;
        }
        return value.value_or(0);
    };
    for (const OptionRow* savedRow : SaveOrder()) {
        const OptionRow& row = *savedRow;
        QWidget* control = OptionControl(row);
        OptionValue value;
        switch (row.kind) {
        case OptionKind::ListIndex:
            value = std::int32_t{static_cast<QComboBox*>(control)->currentIndex()};
            break;
        case OptionKind::Integer:
            value = std::int32_t{number(row, ParseInteger)};
            break;
        case OptionKind::Seconds:
            value = static_cast<long double>(number(row, ReadFieldDecimal));
            break;
        case OptionKind::Check:
            value = static_cast<QCheckBox*>(control)->isChecked();
            break;
        case OptionKind::Radio:
            value = std::int32_t{GetRadioItemIndex(static_cast<QGroupBox*>(control))};
            break;
        case OptionKind::Text:
            value = static_cast<QLineEdit*>(control)->text();
            break;
        case OptionKind::Percent:
            value = std::int32_t{static_cast<QScrollBar*>(control)->value()};
            break;
        }
        SetValue(taken.values, row, value);
    }
    return taken;
}

// A field that does not read as a number counts as 0, as its exit rule takes it.
ConversionOptions TfrmSorvMain::ReadConversionOptions() const {
    ConversionOptions options;
    options.decimalSeparator = SystemDecimalSeparator();
    ApplyOptionValues(TakeOptionValues().values, options);
    return options;
}

void TfrmSorvMain::comboSectionChange() {
    btnLoad->setEnabled(AppSettings && AppSettings->HasSection(comboSection->currentIndex()));
}

void TfrmSorvMain::btnLoadClick() {
    const int section = comboSection->currentIndex();
    if (section == -1 || !AppSettings || !AppSettings->LoadSection(section)) {
        Dlg.message(this, Translate("TfrmSorvMain", "そのセクションは存在しません。"), QString(),
                    MessageIcon::None);
        return;
    }
    const TSettings& s = *AppSettings;
    ShowOptionValues(s, LoadOrder());
    EnableControls();

    // Both texts are converted before any control is coloured, so a bad one
    // changes no colour.
    const auto back = ColorFromText(s.BackColor);
    const auto fore = ColorFromText(s.ForeColor);
    if (!back || !fore) {
        Dlg.message(this, Translate("TfrmSorvMain", "色の変更に失敗しました。"), QString(),
                    MessageIcon::None);
        return;
    }
    SetInputColors(this, ResolveColor(*fore, QPalette::Text), ResolveColor(*back, QPalette::Base));
    if (frmCalc->isVisible())
        SetInputColors(frmCalc, InputForeColor(tfOutdir), InputBackColor(tfOutdir));
}

void TfrmSorvMain::btnSaveClick() {
    if (!AppSettings)
        return;
    // No section chosen (start-up asked for one outside the list): there is
    // nowhere that Load could find the values again.
    if (comboSection->currentIndex() < 0) {
        Dlg.message(
            this,
            Translate("TfrmSorvMain", "セクションが選ばれていないため、セーブしませんでした。"),
            QString(), MessageIcon::Exclamation);
        return;
    }
    // Every number is converted before anything is stored: a field that
    // still holds letters (Save pressed by its accelerator while the field
    // is being edited) stops the save with nothing written.
    const TakenValues taken = TakeOptionValues();
    if (taken.badRow) {
        Dlg.message(this,
                    Translate("TfrmSorvMain", "「%1」の値「%2」は数値ではありません。\r\n"
                                              "セーブしませんでした。")
                        .arg(LabelText(*taken.badRow), taken.badText),
                    QString(), MessageIcon::Exclamation);
        OptionControl(*taken.badRow)->setFocus();
        return;
    }

    TSettings& s = *AppSettings;
    for (const OptionRow& row : SectionOptionRows())
        SetValue(s, row, ValueOf(taken.values, row));
    QString message;
    if (!s.SaveSection(comboSection->currentIndex(), message)) {
        Dlg.message(this, message, QString(), MessageIcon::Error);
        return;
    }
    comboSectionChange();
}

void TfrmSorvMain::btnInitClick() {
    ShowOptionValues(SettingsFields{}, InitOrder());
    EnableControls();
}
