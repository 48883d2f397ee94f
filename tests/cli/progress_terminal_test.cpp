// The progress line as a person at a terminal sees it: the program run under
// a pseudo-terminal (util-linux's script), its standard error on it.
#include "case_fixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tamarek {
namespace {

using namespace testing;

QString quoted(const QString& word) { return QLatin1Char('\'') + word + QLatin1Char('\''); }

// What the terminal was shown; the program's exit status in `code`.
QByteArray onATerminal(const QStringList& args, const QString& workingDir, const QString& locale, int& code) {
    QStringList words{QStringLiteral("env"), locale, quoted(QStringLiteral(TAMAREK_CASES_EXE))};
    for (const QString& a : args) words << quoted(a);
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral("script"), {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-c"),
                                       words.join(QLatin1Char(' ')), QStringLiteral("/dev/null")});
    p.closeWriteChannel();
    code = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

TEST(ProgressOnATerminal, ALongBackupAndWorkbookShowTheLineAndClearItBeforeTheirLastWords) {
    constexpr int kCases = 200000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        const TCaseRecord r = makeCase(1, QStringLiteral("Kovács Anna"));
        QByteArray block;
        for (int i = 0; i < 1000; ++i)
            block.append(reinterpret_cast<const char*>(r.bytes().data()), static_cast<qsizetype>(kRecordSize));
        QFile f(dir.filePath(QStringLiteral("cases.gar")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < kCases / 1000; ++i) ASSERT_EQ(f.write(block), block.size());
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mentés")));

    const QStringList xlsx{QStringLiteral("list"), QStringLiteral("--xlsx"), QStringLiteral("cases.xlsx"),
                           QStringLiteral("cases.gar")};
    const struct {
        QStringList args;
        QString locale;
        QString cases;          // the line's word for them
        const char* lastWords;  // what the program says once done, after the line is cleared
    } runs[] = {
        {{QStringLiteral("backup"), QStringLiteral("mentés"), QStringLiteral("cases.gar")},
         QStringLiteral("LC_ALL=C.UTF-8"),
         QStringLiteral("cases"),
         "backup: "},
        {xlsx, QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("cases"), nullptr},
        {xlsx, QStringLiteral("LC_ALL=hu_HU.UTF-8"), QStringLiteral("ügy"), nullptr},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE((run.locale + QLatin1Char(' ') + run.args.join(QLatin1Char(' '))).toStdString());
        const QRegularExpression line(
            QStringLiteral("\r[0-9 ]+ / 200 000 %1 \\([0-9]+%\\), [0-9 ]+/s *").arg(run.cases));
        int code = -1;
        const QString shown = QString::fromUtf8(onATerminal(run.args, dir.path(), run.locale, code));
        ASSERT_EQ(code, 0) << shown.toStdString();
        const auto first = line.match(shown);
        ASSERT_TRUE(first.hasMatch()) << shown.toStdString();
        // Cleared: the last line overwritten by as many spaces, and the
        // cursor back at its start.
        qsizetype lastEnd = 0, lastWidth = 0;
        for (auto it = line.globalMatch(shown); it.hasNext();) {
            const auto m = it.next();
            lastEnd = m.capturedEnd();
            lastWidth = std::max(lastWidth, m.capturedLength() - 1);
        }
        const QString clearing = QLatin1Char('\r') + QString(lastWidth, QLatin1Char(' ')) + QLatin1Char('\r');
        EXPECT_EQ(shown.mid(lastEnd, clearing.size()), clearing) << shown.toStdString();
        const QString after = shown.mid(lastEnd + clearing.size());
        if (run.lastWords)
            EXPECT_TRUE(after.startsWith(QLatin1String(run.lastWords))) << after.toStdString();
        else
            EXPECT_EQ(after, QString()) << after.toStdString();
    }
}

}  // namespace
}  // namespace tamarek
