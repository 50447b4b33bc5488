// Qt's own texts (the buttons and labels of the standard dialogs) in
// Japanese, as every other text of the program is.
#pragma once

// Installs Qt's Japanese translations on the application, whatever the
// user's locale, with the program's own words where they have none; once per
// application. Without the translation files (Debian's
// qt6-translations-l10n) the texts stay in English. Returns whether they
// were found.
bool InstallJapaneseQtTranslations();
