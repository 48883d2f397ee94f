// tamarek-cases report when memory runs out: started under `ulimit -v` at
// a few levels above what the program needs to start at all, it ends with
// its one line and status 2 (or, given enough, writes the report), never by
// a signal, and a report it could not finish leaves the old file as it was.
#include "case_fixture.h"
#include "cases_program.h"

#include "casetext/convert.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace tamarek {
namespace {

struct Limited {
    bool signalled;  // ended by a signal (a crash), not by exiting
    int code;
    QByteArray err;
};

// The program under an address-space limit of `kilobytes`, without core dumps.
Limited underLimit(long kilobytes, const QStringList& args, const QString& workingDir) {
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("ulimit -c 0; ulimit -v %1; exec \"$0\" \"$@\"").arg(kilobytes),
                        QStringLiteral(TAMAREK_CASES_EXE)} +
                args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {true, -1, "did not finish"};
    }
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(), p.readAllStandardError()};
}

// The smallest limit, to a quarter megabyte, at which `--help` runs: what
// the program and its libraries take before it does anything.
long startingLimit(const QString& dir) {
    long enough = 1 << 21, notEnough = 1 << 14;  // 2 GB, 16 MB
    while (enough - notEnough > 256) {
        const long middle = (enough + notEnough) / 2;
        const Limited r = underLimit(middle, {"--help"}, dir);
        (r.code == 0 && !r.signalled ? enough : notEnough) = middle;
    }
    return enough;
}

TEST(ReportProgram, WhenMemoryRunsOutItSaysSoInOneLineExits2AndLeavesTheOldReport) {
    QTemporaryDir dir;
    // Twenty thousand cases over three years, of a thousand customers.
    std::vector<TCaseRecord> cases;
    for (int i = 0; i < 20000; ++i) {
        TCaseRecord r = testing::makeCase(i + 1, QStringLiteral("Ügyfél %1").arg(i % 1000),
                                          *dayNumber(2024 + i % 3, i % 12 + 1, i % 28 + 1));
        r.setText(field::telsz, QStringLiteral("0630%1").arg(i % 1000, 7, 10, QLatin1Char('0')));
        r.setText(field::sku, QStringLiteral("SKU-%1").arg(i % 60));
        r.setText(field::fogyigeny, QString::fromUtf16(kClaimTexts[static_cast<std::size_t>(i) % 3]));
        cases.push_back(r);
    }
    ASSERT_TRUE(testing::writeCaseFile(dir.filePath("cases.gar"), cases));
    const QByteArray old = "the report of last month\n";

    // Below about 5 MB over the start, fontconfig itself may crash when a
    // font lookup finds no memory; the report's own work begins above that.
    const long start = startingLimit(dir.path());
    int stopped = 0, written = 0;
    for (long overStart : {10, 16, 22, 28, 34, 40, 60}) {
        const long limit = start + overStart * 1024;
        for (const char* name : {"r.pdf", "r.png"}) {
            SCOPED_TRACE(std::to_string(limit) + " KB, " + name);
            {
                QFile f(dir.filePath(name));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(old);
            }
            const Limited r = underLimit(limit, {"report", "-o", name, "cases.gar"}, dir.path());
            ASSERT_FALSE(r.signalled) << r.err.toStdString();
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray now = f.readAll();
            const bool pdf = QByteArray(name).endsWith(".pdf");
            if (r.code == 0) {
                ++written;
                EXPECT_EQ(r.err, QByteArray());
                EXPECT_TRUE(now.startsWith(pdf ? QByteArray("%PDF") : QByteArray("\x89PNG")));
                continue;
            }
            ++stopped;
            EXPECT_EQ(r.code, 2) << r.err.toStdString();
            EXPECT_EQ(now, old);
            if (pdf) {
                EXPECT_EQ(r.err, "tamarek-cases: out of memory; the command was stopped\n");
            } else {
                // Out of memory, or the image that could not be encoded; libpng
                // writes a line of its own before that one.
                QList<QByteArray> lines = r.err.split('\n');
                EXPECT_EQ(lines.takeLast(), QByteArray()) << r.err.toStdString();
                if (lines.size() == 2) {
                    EXPECT_TRUE(lines.front().startsWith("libpng error: ")) << r.err.toStdString();
                }
                EXPECT_TRUE(lines.back() == "tamarek-cases: out of memory; the command was stopped" ||
                            lines.back().startsWith("tamarek-cases: Cannot write the file"))
                    << r.err.toStdString();
                EXPECT_LE(lines.size(), 2) << r.err.toStdString();
            }
        }
    }
    // Some of the levels stop the report, and the highest lets it through.
    EXPECT_GT(stopped, 0);
    EXPECT_GT(written, 0);
}

}  // namespace
}  // namespace tamarek
