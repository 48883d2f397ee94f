// Starts the built tamarek-cases as a shop starts it, in a folder of the
// test's choosing, and keeps its exit status and the bytes it wrote.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tamarek::testing {

struct Outcome {
    int code;  // -1: it crashed or did not finish
    QByteArray out;
    QByteArray err;
};

inline Outcome start(const QStringList& args, const QString& workingDir, int timeoutMs = 30000,
                     const QString& program = QStringLiteral(TAMAREK_CASES_EXE)) {
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) return {-1, {}, {}};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

}  // namespace tamarek::testing
