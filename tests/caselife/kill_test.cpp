// Journal writers killed with SIGKILL at random moments, again and again,
// while desks save cases into the case file: every entry a writer confirmed
// is in the journal once, the journal reads whole (a tail at most), and the
// case file holds exactly what the desks saved, untouched by the writers.
#include "caselife_fixture.h"
#include "kill_workers.h"

#include "caselife/case_life.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <thread>

using namespace tamarek;
using namespace tamarek::caselife;
using namespace tamarek::caselife::testing;

namespace {

constexpr int kRounds = 50;
constexpr int kWritersPerRound = 2;  // 100 writers killed in all
constexpr int kSavesPerRound = 4;
constexpr int kFirstCases = 30;

std::vector<QByteArray> lines(QProcess& p) {
    std::vector<QByteArray> out;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty()) out.push_back(line);
    return out;
}

}  // namespace

TEST(KilledWriters, EveryConfirmedEntryIsThereOnceAndTheCaseFileHoldsWhatTheDesksSaved) {
    const CaseFolder folder(std::vector<CaseFields>{});
    const QString caseFile = pathText(folder.caseFile());
    std::vector<TCaseRecord> firstCases;
    for (int i = 0; i < kFirstCases; ++i) firstCases.push_back(savedCase(i));
    ASSERT_TRUE(tamarek::testing::writeCaseFile(caseFile, firstCases));

    std::mt19937 random(20261102);
    std::set<QByteArray> confirmedEntries;
    std::set<std::int32_t> confirmedCases;
    int tearsInjected = 0, tornTailsSeen = 0;

    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < kWritersPerRound; ++w) {
            QStringList settings = {QStringLiteral("TAMAREK_WORKER=journal"),
                                    QStringLiteral("TAMAREK_CASE_FILE=") + caseFile,
                                    QStringLiteral("TAMAREK_CASES=%1").arg(kFirstCases),
                                    QStringLiteral("TAMAREK_TAG=w%1.%2").arg(round).arg(w)};
            // Now and then a writer's first entry fails part-way, as on a
            // full disk, before it goes on writing.
            if (random() % 4 == 0) {
                settings << QStringLiteral("TAMAREK_TEAR_AFTER=%1").arg(1 + random() % 60);
                ++tearsInjected;
            }
            writers.push_back(startWorker(settings));
        }
        const auto saver = startWorker({QStringLiteral("TAMAREK_WORKER=save"),
                                        QStringLiteral("TAMAREK_CASE_FILE=") + caseFile,
                                        QStringLiteral("TAMAREK_SAVES=%1").arg(kSavesPerRound),
                                        QStringLiteral("TAMAREK_FIRST_SERIAL=%1").arg(1000 * (round + 1))});
        // Each writer has confirmed an entry before it is killed, so that the
        // kills land while entries are being written, not at start-up.
        for (auto& p : writers) {
            ASSERT_TRUE(p->waitForStarted(10000));
            ASSERT_TRUE(p->bytesAvailable() > 0 || p->waitForReadyRead(30000))
                << "writer confirmed nothing: " << p->readAllStandardError().toStdString();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 25000));
        for (auto& p : writers) ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
        for (auto& p : writers) {
            ASSERT_TRUE(p->waitForFinished(10000));
            EXPECT_EQ(p->exitStatus(), QProcess::CrashExit) << p->readAllStandardError().toStdString();
            for (const QByteArray& line : lines(*p)) EXPECT_TRUE(confirmedEntries.insert(line).second) << line.data();
        }
        ASSERT_TRUE(saver->waitForFinished(30000));
        EXPECT_EQ(saver->exitCode(), 0) << saver->readAllStandardError().toStdString();
        for (const QByteArray& line : lines(*saver)) confirmedCases.insert(line.toInt());
        JournalScan scan;
        readAll(folder.caseFile(), &scan);
        if (scan.tailBytes > 0) ++tornTailsSeen;
    }

    // The journal: whole, numbered without a gap, every confirmed entry once.
    JournalScan scan;
    const std::vector<ReadEntry> entries = readAll(folder.caseFile(), &scan);
    EXPECT_EQ(scan.damaged, 0u);
    EXPECT_EQ(scan.outOfSequence, 0u);
    EXPECT_FALSE(scan.isDamaged());
    std::map<QByteArray, int> inJournal;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].sequence, i);
        ++inJournal[entries[i].first.toUtf8()];
    }
    for (const auto& [text, times] : inJournal) EXPECT_EQ(times, 1) << text.data() << " written twice";
    for (const QByteArray& tag : confirmedEntries) EXPECT_EQ(inJournal.count(tag), 1u) << tag.data() << " lost";
    // An entry not confirmed is one whose writer died between its flush and its line.
    EXPECT_LE(inJournal.size() - confirmedEntries.size(), std::size_t{kRounds * kWritersPerRound});

    // Every entry is about one of the first cases, which never changed.
    const CaseLives lives = CaseLives::read(folder.caseFile());
    EXPECT_EQ(lives.otherCase() + lives.noSuchCase() + lives.badCorrections(), 0u);

    // The case file: the first cases as written, then each saved case once,
    // byte for byte as its desk saved it, and nothing else.
    const QByteArray bytes = folder.caseBytes();
    ASSERT_EQ(bytes.size() % 488, 0);
    const qsizetype records = bytes.size() / 488;
    ASSERT_EQ(records, kFirstCases + static_cast<qsizetype>(confirmedCases.size()));
    std::set<std::int32_t> onFile;
    for (qsizetype i = 0; i < records; ++i) {
        const QByteArray record = bytes.mid(i * 488, 488);
        const std::int32_t serial = RecordView(reinterpret_cast<const std::uint8_t*>(record.constData())).sorszam();
        const TCaseRecord expected = savedCase(serial);
        EXPECT_EQ(record, QByteArray(reinterpret_cast<const char*>(expected.bytes().data()), 488)) << "record " << i;
        EXPECT_TRUE(onFile.insert(serial).second) << "serial " << serial << " twice";
        if (i < kFirstCases) {
            EXPECT_EQ(serial, i);
        }
    }
    EXPECT_EQ(onFile.size(), kFirstCases + confirmedCases.size());
    for (std::int32_t serial : confirmedCases) EXPECT_EQ(onFile.count(serial), 1u);

    std::printf(
        "killed writers: %d rounds, %d writers killed, %zu entries in the journal, %zu confirmed and all there once, "
        "%d injected torn writes, %d rounds ended on a torn tail; %zu cases saved meanwhile, all intact\n",
        kRounds, kRounds * kWritersPerRound, inJournal.size(), confirmedEntries.size(), tearsInjected, tornTailsSeen,
        confirmedCases.size());
}
