#include "app/program_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace tamarek::app {

void ProgramControl::quit() { QCoreApplication::quit(); }

void ProgramControl::startAgain() {
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {}, QDir::currentPath());
}

}  // namespace tamarek::app
