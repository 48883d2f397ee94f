// Qt's own dialogs in Hungarian: the print, page-setup and file dialogs and
// the standard buttons speak the clerk's language only when Qt's translation
// of itself is loaded. The desk's own texts are set in the code and never go
// through a translator, so loading it changes none of them.
#pragma once

#include <QString>

class QCoreApplication;

namespace tamarek {

// The folder Qt's translations are looked up in (Debian's
// qt6-translations-l10n puts qtbase_hu.qm there).
QString qtTranslationsFolder();

// Installs Qt's Hungarian translation (qtbase_hu.qm in `folder`) on
// `application`, which owns it from then on. Call it before any window is
// made: a widget takes its texts when it is built. Returns false, and leaves
// Qt in English, when the file is missing or is no translation; the program
// runs on either way.
bool installQtHungarian(QCoreApplication& application, const QString& folder = qtTranslationsFolder());

}  // namespace tamarek
