// The built tamarek-cases, started as a shop's service starts it.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <signal.h>

#include <chrono>
#include <string>

namespace tamarek::testing {

struct Outcome {
    int code;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

inline QStringList syncArgs(const std::string& desk, const std::string& conninfo, const QString& file) {
    return {QStringLiteral("sync"), QStringLiteral("--desk"),         QString::fromStdString(desk),
            QStringLiteral("--db"), QString::fromStdString(conninfo), file};
}

// `env` adds NAME=VALUE entries to the test's own environment.
inline Outcome runCases(const QStringList& args, const QStringList& env = {}) {
    QProcess p;
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    for (const QString& e : env) all.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(all);
    p.start(QStringLiteral(TAMAREK_CASES_EXE), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, "did not finish"};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

// A `sync --watch` running in the background, read line by line.
class Watcher {
public:
    explicit Watcher(QStringList args) {
        args.insert(1, QStringLiteral("--watch"));
        p_.start(QStringLiteral(TAMAREK_CASES_EXE), args);
        p_.waitForStarted();
    }
    ~Watcher() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }

    // The next line it prints, or "(none)" when none comes in time.
    std::string nextLine(std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!p_.canReadLine()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (left.count() <= 0 || !p_.waitForReadyRead(static_cast<int>(left.count()))) {
                if (!p_.canReadLine()) return "(none)";
            }
        }
        QByteArray line = p_.readLine();
        line.chop(1);
        return line.toStdString();
    }
    // Sends the signal, and returns at once.
    void send(int signal) { ::kill(static_cast<pid_t>(p_.processId()), signal); }
    // Sends the signal and waits for the exit; returns its status.
    int stop(int signal) {
        ::kill(static_cast<pid_t>(p_.processId()), signal);
        return exitCode();
    }
    // Waits for it to end by itself; its status.
    int exitCode() {
        if (!p_.waitForFinished(20000)) return -1;
        return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
    }
    std::string rest() { return p_.readAllStandardOutput().toStdString() + p_.readAllStandardError().toStdString(); }

private:
    QProcess p_;
};

}  // namespace tamarek::testing
