/*
 * Registers the .ttf files beside the program with Qt, in name order, unless the family is known
 * already, as after an earlier call that loaded it.
 */
#include "manager_report/shipped_fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

namespace tamarek::manager {

void loadShippedFonts() {
    if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))) return;
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& file : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        QFontDatabase::addApplicationFont(folder.filePath(file));
}

}  // namespace tamarek::manager
