// Every option of a settings section, described once: its key in the settings
// file, its type and default, the control that shows it in the main window,
// the rule a value follows once it is in that control, the conversion option
// it feeds and the command-line option that sets it. The settings store, the
// window's Load, Save and Init, the conversion options of a section and the
// command line are all driven by this table; CODING.md lists what else a new
// option needs (its fields, its control, its words in the completion and the
// manual page, the tests' values).
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "convert/ConversionOptions.h"
#include "settings/Settings.h"

// How an option is kept and shown. Each kind has one kind of control.
enum class OptionKind {
    ListIndex, // int32, the chosen index of a drop-down list (QComboBox)
    Integer,   // int32, a whole-number field (QLineEdit)
    Seconds,   // decimal, a seconds field with two decimals (QLineEdit)
    Check,     // bool, a check box
    Radio,     // int32, the index of the checked radio button of a group box
    Text,      // string, a text field (QLineEdit)
    Percent,   // int32, the position of a scroll bar
};

using OptionValue = std::variant<std::int32_t, bool, long double, QString>;

// The four seconds fields, each with its lower bound.
enum class SecondsField { None, PlayTime, FadeIn, FadeOut, FadeOutDelay };

// A command-line option that sets the row's value (and the values that go
// with it, such as the mode of a length).
struct CliOption {
    const char* name = nullptr;      // without the leading "--"; null for none
    const char* valueName = nullptr; // shown in the help; null for a flag
    const char* help = nullptr;      // UTF-8 source text; HelpText gives it translated
    // Puts `value` into `fields`; returns the accepted forms for the message
    // when the value is not one of them (then `fields` may be half changed).
    QString (*apply)(const QString& value, SettingsFields& fields) = nullptr;
};

// A row is written with designated initializers, its members in this order;
// a member left out keeps its default.
struct OptionRow {
    const char* key; // the settings-file key and the SettingsFields member
    std::variant<std::int32_t SettingsFields::*, bool SettingsFields::*,
                 long double SettingsFields::*, QString SettingsFields::*>
        field;
    OptionKind kind;
    const char* control; // object name of the main window's control
    // UTF-8 source text of a number field's name in messages (LabelText gives
    // it translated); null for others.
    const char* label = nullptr;
    // The value's rule: an Integer or Percent field's range; a Seconds field's
    // bound; a ListIndex's list; a Radio group's button count.
    std::int32_t low = 0;
    std::int32_t high = 0;
    SecondsField seconds = SecondsField::None;
    FormatList list = {};
    // Puts the value into the conversion options; null for options that only
    // the window uses (the log, the list's rules).
    void (*toOptions)(const OptionValue& value, ConversionOptions& options) = nullptr;
    CliOption cli = {};
};

// The rows in the order of the settings file's keys.
std::span<const OptionRow> SectionOptionRows();
const OptionRow& OptionRowOf(const char* key);

// A number field's name in the process's language, for messages; empty for a
// row without one.
QString LabelText(const OptionRow& row);
// A command-line option's help in the process's language.
QString HelpText(const CliOption& option);
// The row of the format's quality; null for a format without one (WAVE) and
// for an index outside the list.
const OptionRow* QualityRowOf(OutputFormat format);

// The orders in which the window copies values: Load into the controls, Save
// out of them, Init into them. Each follows a fixed list of the keys it has
// always had; rows that the list does not name follow at its end, in table
// order, so that a new option needs no more than its row.
using OptionOrder = std::span<const OptionRow* const>;
OptionOrder LoadOrder();
OptionOrder SaveOrder();
OptionOrder InitOrder();

OptionValue ValueOf(const SettingsFields& fields, const OptionRow& row);
void SetValue(SettingsFields& fields, const OptionRow& row, const OptionValue& value);

// A seconds field's text once the field is left: read as a decimal (0 when it
// does not read), raised to the field's lower bound, written with two decimals.
QString LeftSecondsText(const QString& text, SecondsField field);
// A whole-number field's text once it is left: read (0 when it does not),
// held to the row's range.
QString LeftIntegerText(const QString& text, const OptionRow& row);

// The value that a conversion takes for the row: a whole number (an Integer
// or Percent row) held to the row's range, the nearest value that its field's
// exit rule or its scroll bar allows; any other value as it is.
OptionValue HeldValue(const OptionRow& row, const OptionValue& value);
// The whole numbers of `values` that a conversion holds to another value, each
// as "Key value → held" ("SleepTime 2147483647 → 60000"), in table order.
QStringList HeldValueNotes(const SettingsFields& values);

// The values as the window holds them after loading `stored` into controls
// that held `before`: seconds with their field's rule, the volume clamped by
// its scroll bar, a list index outside its list as no entry (-1), a radio
// index outside its group leaving the group as it was. Whole numbers stay as
// they were stored until their field is left (a conversion holds them).
SettingsFields LoadedValues(const SettingsFields& stored, const SettingsFields& before);

// The conversion options that the values stand for, each value as HeldValue
// holds it. The decimal separator of the log's seconds is left as `options`
// has it.
void ApplyOptionValues(const SettingsFields& values, ConversionOptions& options);

// The conversion options of a saved section, as the window converts with them
// after loading it into controls that held the defaults.
ConversionOptions SectionConversionOptions(const SettingsFields& stored, QChar decimalSeparator);
