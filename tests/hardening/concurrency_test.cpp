// Many desks on one shared case file: sixteen processes save hundreds of
// cases each at the same time, while two more scan the file as start-up and
// the searches do. Every case lands exactly once and whole, and no reader
// ever sees a torn case.
#include "hardening_support.h"

#include "store/case_file.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>

using namespace tamarek;
using namespace tamarek::hardening;

namespace {

// Runs savers and readers as separate worker processes against one file, each set up through the
// settings passed to startWorker. The savers report the serials they confirmed on standard output,
// and the test gathers these into one set. Once every process has ended, it reads the file's raw
// bytes and checks them against that set, record by record.
constexpr int kSavers = 16;
constexpr int kCasesEach = 300;
constexpr int kReaders = 2;

}  // namespace

TEST(Concurrency, SixteenDesksSavingAtOnceLoseNothingAndTearNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("garanciális_ügyek.gar");
    writeCases(path, 0);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<QProcess>> savers, readers;
    // Readers start first so that their scans overlap the saves.
    for (int r = 0; r < kReaders; ++r)
        readers.push_back(
            startWorker({"TAMAREK_HARDENING_WORKER=read", "TAMAREK_CASE_FILE=" + path, "TAMAREK_SCANS=150"}));
    // Saver s numbers its cases from (s + 1) * 10000: the first writes 10000 to 10299, the last
    // 160000 to 160299. The ranges stay apart only while kCasesEach is at most 10000.
    for (int s = 0; s < kSavers; ++s)
        savers.push_back(startWorker({"TAMAREK_HARDENING_WORKER=save", "TAMAREK_CASE_FILE=" + path,
                                      QStringLiteral("TAMAREK_CASES=%1").arg(kCasesEach),
                                      QStringLiteral("TAMAREK_FIRST_SERIAL=%1").arg((s + 1) * 10000)}));
    std::set<std::int32_t> confirmed;
    for (auto& p : savers) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const auto lines = reportedSerials(p->readAllStandardOutput());
        confirmed.insert(lines.begin(), lines.end());
    }
    // Taken before waiting for the readers, so the rate covers the savers alone, process start
    // included.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& p : readers) {
        ASSERT_TRUE(p->waitForFinished(300000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(confirmed.size(), std::size_t{kSavers * kCasesEach});

    const QByteArray bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), qsizetype{kSavers * kCasesEach} * static_cast<qsizetype>(kRecordSize));
    std::map<std::int32_t, int> onFile;
    std::map<int, std::int32_t> lastOfSaver;  // each desk's cases stay in its own order
    for (std::int64_t i = 0; i < kSavers * kCasesEach; ++i) {
        const RecordView r = recordAt(bytes, i);
        EXPECT_EQ(caseDefect(r), QString()) << "record at byte " << i * static_cast<std::int64_t>(kRecordSize);
        ++onFile[r.sorszam()];
        const int saver = r.sorszam() / 10000;
        // A saver's first case has no predecessor to compare. Other desks' cases may lie between:
        // 10000, 20000, 10001 passes, 10000, 10002 does not.
        if (lastOfSaver.count(saver)) {
            EXPECT_EQ(r.sorszam(), lastOfSaver[saver] + 1);
        }
        lastOfSaver[saver] = r.sorszam();
    }
    // Indexing adds a zero count for a missing serial, so the size comparison after this loop
    // reveals only cases on file that nobody confirmed.
    for (std::int32_t serial : confirmed) EXPECT_EQ(onFile[serial], 1) << "serial " << serial;
    EXPECT_EQ(onFile.size(), confirmed.size());
    std::printf(
        "concurrency: %d processes saved %d cases each in %.1f s (%.0f saves/s) beside %d scanning readers; "
        "%zu cases on file, each once and whole\n",
        kSavers, kCasesEach, seconds, kSavers * kCasesEach / seconds, kReaders, onFile.size());
}
