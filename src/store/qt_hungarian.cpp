#include "store/qt_hungarian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tamarek {

QString qtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool installQtHungarian(QCoreApplication& application, const QString& folder) {
    auto* translator = new QTranslator(&application);
    // Hungarian whatever the machine's locale: the desk is Hungarian, and a
    // shop's PC set up in English must not give it English dialogs.
    if (!translator->load(QStringLiteral("qtbase_hu"), folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace tamarek
