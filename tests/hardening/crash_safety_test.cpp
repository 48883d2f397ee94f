// A save cut short by a crash or a power cut: desks saving into one case
// file are killed with SIGKILL at random moments, over and over. Whatever
// the moment, the file holds whole cases plus at most one torn tail, every
// case whose save had been confirmed is there and intact, and the next save
// lands at the record count and writes over the tail.
#include "hardening_support.h"

#include "store/case_file.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

using namespace tamarek;
using namespace tamarek::hardening;

namespace {

constexpr int kRounds = 150;
constexpr int kSaversPerRound = 3;

std::unique_ptr<QProcess> startSaver(const QString& path, std::int32_t firstSerial, std::optional<int> tearAfter) {
    QStringList settings = {"TAMAREK_HARDENING_WORKER=save", "TAMAREK_CASE_FILE=" + path,
                            "TAMAREK_CASES=0",  // until killed
                            QStringLiteral("TAMAREK_FIRST_SERIAL=%1").arg(firstSerial)};
    if (tearAfter) settings << QStringLiteral("TAMAREK_TEAR_AFTER=%1").arg(*tearAfter);
    return startWorker(settings);
}

}  // namespace

TEST(CrashSafety, KilledSavesLoseNoConfirmedCaseAndLeaveOnlyATailTheNextSaveOverwrites) {
    QTemporaryDir dir;
    const QString path = dir.filePath("garanciális_ügyek.gar");
    writeCases(path, 0);
    std::mt19937 random(20261222);
    std::set<std::int32_t> confirmed;
    int tornTailsSeen = 0, tearsInjected = 0;

    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> savers;
        for (int s = 0; s < kSaversPerRound; ++s) {
            // Now and then a saver's first write fails part-way, as on a full
            // disk, before it goes on saving.
            std::optional<int> tear;
            if (random() % 4 == 0) {
                tear = 1 + static_cast<int>(random() % (kRecordSize - 1));
                ++tearsInjected;
            }
            savers.push_back(startSaver(path, (round * kSaversPerRound + s + 1) * 100000, tear));
        }
        // Each saver has confirmed a case before the kill, so on a busy
        // machine the rounds still kill savers in the middle of saving, not
        // while they are starting up.
        for (auto& p : savers) {
            ASSERT_TRUE(p->waitForStarted(10000));
            ASSERT_TRUE(p->bytesAvailable() > 0 || p->waitForReadyRead(30000)) << "saver confirmed nothing";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 40000));
        for (auto& p : savers) ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
        for (auto& p : savers) {
            ASSERT_TRUE(p->waitForFinished(10000));
            EXPECT_EQ(p->exitStatus(), QProcess::CrashExit) << p->readAllStandardError().toStdString();
            const auto lines = reportedSerials(p->readAllStandardOutput());
            confirmed.insert(lines.begin(), lines.end());
        }
        if (fileBytes(path).size() % kRecordSize != 0) ++tornTailsSeen;
    }

    const QByteArray bytes = fileBytes(path);
    const std::int64_t whole = bytes.size() / static_cast<qsizetype>(kRecordSize);
    std::map<std::int32_t, int> onFile;
    for (std::int64_t i = 0; i < whole; ++i) {
        const RecordView r = recordAt(bytes, i);
        EXPECT_EQ(caseDefect(r), QString()) << "record " << i;
        ++onFile[r.sorszam()];
    }
    for (const auto& [serial, times] : onFile) EXPECT_EQ(times, 1) << "serial " << serial << " saved twice";
    for (std::int32_t serial : confirmed)
        EXPECT_EQ(onFile.count(serial), 1u) << "confirmed serial " << serial << " lost";
    // Every case on file but the last few of each saver was confirmed; a
    // case not confirmed is one whose saver died between writing and telling.
    EXPECT_LE(onFile.size() - confirmed.size(), std::size_t{kRounds * kSaversPerRound});
    EXPECT_GT(confirmed.size(), std::size_t{kRounds});

    // A torn tail of its own, then the next save: it lands at the count,
    // over the tail, and the file is whole again.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(200, '\xAB'));
    }
    CaseFile f;
    f.bind(path.toStdString());
    f.open();
    const std::int64_t before = f.count();
    TCaseRecord buffer;
    EXPECT_EQ(f.append(buffer, [](TCaseRecord& r) { fillCase(r, 7); }), before);
    f.close();
    const QByteArray after = fileBytes(path);
    ASSERT_EQ(after.size(), (before + 1) * static_cast<qsizetype>(kRecordSize));
    EXPECT_EQ(caseDefect(recordAt(after, before)), QString());

    std::printf(
        "crash safety: %d rounds of %d savers killed, %zu cases on file, %zu confirmed and all present, "
        "%d injected torn writes, %d rounds ended on a torn tail\n",
        kRounds, kSaversPerRound, onFile.size(), confirmed.size(), tearsInjected, tornTailsSeen);
}
