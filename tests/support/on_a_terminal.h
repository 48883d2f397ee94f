// A program run as a person at a terminal runs it: under a pseudo-terminal
// (util-linux's script), its standard output and standard error both on it.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace tamarek::testing {

// What the terminal was shown; the program's exit status in `code` (-1 when
// it did not end normally). `env` holds NAME=VALUE words for the program.
inline QByteArray onATerminal(const QString& program, const QStringList& args, const QString& workingDir,
                              const QStringList& env, int& code) {
    const auto quoted = [](const QString& word) {
        return QLatin1Char('\'') + QString(word).replace(QLatin1String("'"), QLatin1String("'\\''")) +
               QLatin1Char('\'');
    };
    QStringList words{QStringLiteral("env")};
    for (const QString& e : env) words << quoted(e);
    words << quoted(program);
    for (const QString& a : args) words << quoted(a);
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral("script"), {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-c"),
                                       words.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
    p.closeWriteChannel();
    code = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// Where the terminal's last progress line of `cases` (the line's word for
// them) is cleared: the text after it, or a null text when no line was shown
// or the last one was not overwritten by as many spaces, the cursor back at
// its start.
inline QString afterProgress(const QString& shown, int total, const QString& cases) {
    QString whole = QString::number(total);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char(' '));
    const QRegularExpression line(
        QStringLiteral("\r[0-9 ]+ / %1 %2 \\([0-9]+%\\), [0-9 ]+/s *").arg(whole, QRegularExpression::escape(cases)));
    qsizetype end = -1, width = 0;
    for (auto it = line.globalMatch(shown); it.hasNext();) {
        const auto m = it.next();
        end = m.capturedEnd();
        width = std::max(width, m.capturedLength() - 1);
    }
    if (end < 0) return {};
    const QString clearing = QLatin1Char('\r') + QString(width, QLatin1Char(' ')) + QLatin1Char('\r');
    if (shown.mid(end, clearing.size()) != clearing) return {};
    return shown.mid(end + clearing.size());
}

}  // namespace tamarek::testing
