#include "app/program_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace tamarek::app {

void ProgramControl::quit() { QCoreApplication::quit(); }

std::optional<QString> ProgramControl::startAgain() {
    QProcess process;
    process.setProgram(program_.isEmpty() ? QCoreApplication::applicationFilePath() : program_);
    process.setWorkingDirectory(QDir::currentPath());
    if (!process.startDetached()) return process.errorString();
    return std::nullopt;
}

}  // namespace tamarek::app
