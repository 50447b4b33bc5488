// The conversion options that a saved settings section stands for: what the
// window converts with after loading the section into its controls, with the
// controls' own rules applied on the way (list indexes, the two-decimal form
// and lower bounds of the seconds fields, the volume's range). The command
// line's --section uses it, so both give the same files.
#pragma once

#include <QString>

#include "convert/ConversionOptions.h"
#include "settings/Settings.h"

// The four seconds fields of the options, each with its lower bound.
enum class SecondsField { PlayTime, FadeIn, FadeOut, FadeOutDelay };

// A seconds field's text once the field is left: read as a decimal (0 when it
// does not read), raised to the field's lower bound, written with two decimals.
QString LeftSecondsText(const QString& text, SecondsField field, QChar separator);

// Applies `section` to `options`. A list index outside its list gives 0 for
// that value (no format chosen: the batch refuses to start); a length or
// fade-out index outside its group keeps the mode `options` had, as the radio
// group keeps its checked button.
void ApplySection(const SettingsFields& section, ConversionOptions& options);
