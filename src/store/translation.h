// The words of tamarek-cases and of the libraries it runs, in the user's
// language. Qt's QCoreApplication::translate looks only at the translators
// installed on a running application, and the command line runs none (the
// report starts its own QApplication only for as long as it draws), so the
// process's one translator is kept here. lupdate reads translate() below as
// it reads QCoreApplication::translate, whose arguments it takes; a table of
// texts marks its entries with QT_TRANSLATE_NOOP and translates them where
// they are shown.
//
// The desk's own texts do not come through here: they are Hungarian already,
// or English texts that the desk's error box shows as they stand (the case
// file's "File not found" and the rest), and stay so on the command line.
#pragma once

#include <QString>

namespace tamarek {

// `sourceText` in the language of the translation in use, or as it stands
// when there is none or it has no entry for the text. With `n` >= 0, "%n"
// in the text becomes n.
QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr, int n = -1);

// Takes `folder`/`baseName`_LANG.qm into use when LANG, the user's language
// as QLocale::system() reads it from the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), has one there; English, the source language, has
// none, and the C locale (C, POSIX, C.UTF-8) is English whatever LANGUAGE
// says. Call it before any thread is started: translate() reads the
// translation without a lock. Returns whether a translation is in use.
bool useUserLanguage(const QString& folder, const QString& baseName);

// Takes `folder`/`name`.qm into use whatever the user's language: for a
// program that speaks one language throughout (the board, in Hungarian), so
// that the texts of the libraries it shows are in it too. Returns whether it
// was found.
bool useTranslation(const QString& folder, const QString& name);

}  // namespace tamarek
