// The conversion options that a saved settings section stands for: what the
// window converts with after loading the section into its controls, with the
// controls' own rules applied on the way (list indexes, the two-decimal form
// and lower bounds of the seconds fields, the volume's range). The command
// line's --section uses it, so both give the same files.
#pragma once

#include "convert/ConversionOptions.h"
#include "settings/Settings.h"

// Applies `section` to `options`. A list index outside its list gives 0 for
// that value (no format chosen: the batch refuses to start); a length or
// fade-out index outside its group keeps the mode `options` had, as the radio
// group keeps its checked button.
void ApplySection(const SettingsFields& section, ConversionOptions& options);
