// The program's texts in the language of the process. The texts are written
// in Japanese in the code (a few in English); a translation takes their
// place where one is built in for the user's language (English, and Japanese
// for those few). C, POSIX and every language without a translation keep
// the texts as they are written.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The text `source` (UTF-8) of `context` in the process's language: its
// translation, or the source itself where there is none. The translation
// tools read these calls as they read QCoreApplication::translate.
QString Translate(const char* context, const char* source);

// `text` with each place marker %1 .. %9 replaced by the value of its number,
// in one pass: a translation may take the values in any order or leave one
// out (the English names the tune where the Japanese names only its file),
// and a "%" within a value stays as it is.
QString FilledText(const QString& text, const QStringList& values);

// Chooses the translation for the languages of `locale` (the system's: the
// user's languages as Qt reads them from LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG), in place of any chosen before for other languages, before the first
// text is translated; the application object, when there is one, gets it
// too, for Qt's own tr(). Returns the chosen translation's language ("en"; "ja" for
// the few texts written in English), or an empty string for none.
QString InstallProgramTranslation(const QLocale& locale = QLocale::system());
