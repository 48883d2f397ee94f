// Backups taken the hard way: while sixteen desks save into the case file,
// killed with SIGKILL at random moments of a large copy, and onto a full or a
// read-only disk. A backup is always a prefix of the case file in whole
// cases, and a file under a backup's name is always a whole backup.
#include "hardening_support.h"

#include "backup/backup_name.h"
#include "backup/case_backup.h"
#include "store/path_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

using namespace tamarek;
using namespace tamarek::hardening;

namespace {

constexpr int kSavers = 16;
constexpr int kCasesEach = 300;

QStringList backupsIn(const QString& folder) {
    QStringList found;
    for (const QString& name : entries(folder))
        if (isBackupFileName(textPath(name))) found << name;
    return found;
}

}  // namespace

TEST(BackupSafety, BackupsTakenWhileSixteenDesksSaveAreWholePrefixesOfTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("garanciális_ügyek.gar");
    const QString folder = dir.filePath("mentés");
    ASSERT_TRUE(QDir().mkdir(folder));
    writeCases(path, 0);
    std::vector<std::unique_ptr<QProcess>> savers;
    for (int s = 0; s < kSavers; ++s)
        savers.push_back(startWorker({"TAMAREK_HARDENING_WORKER=save", "TAMAREK_CASE_FILE=" + path,
                                      QStringLiteral("TAMAREK_CASES=%1").arg(kCasesEach),
                                      QStringLiteral("TAMAREK_FIRST_SERIAL=%1").arg((s + 1) * 10000)}));
    // Each backup is named a second after the one before, so none is refused.
    QDateTime takenAt(QDate(2026, 12, 22), QTime(20, 0));
    std::vector<BackupResult> taken;
    const auto saving = [&] {
        return std::any_of(savers.begin(), savers.end(),
                           [](const auto& p) { return p->state() != QProcess::NotRunning; });
    };
    while (saving() || taken.empty()) {
        taken.push_back(takeBackup({textPath(path), textPath(folder), std::nullopt, takenAt}));
        takenAt = takenAt.addSecs(1);
        for (auto& p : savers) p->waitForFinished(0);
    }
    for (auto& p : savers) {
        if (p->state() != QProcess::NotRunning) {
            ASSERT_TRUE(p->waitForFinished(300000));
        }
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }

    const QByteArray final = fileBytes(path);
    ASSERT_EQ(final.size(), qsizetype{kSavers * kCasesEach} * static_cast<qsizetype>(kRecordSize));
    std::set<std::int64_t> sizes;
    for (const BackupResult& b : taken) {
        const QByteArray copy = fileBytes(pathText(b.backup));
        ASSERT_EQ(copy.size() % static_cast<qsizetype>(kRecordSize), 0) << pathText(b.backup).toStdString();
        EXPECT_EQ(copy.size(), b.records * static_cast<qsizetype>(kRecordSize));
        EXPECT_TRUE(final.startsWith(copy)) << pathText(b.backup).toStdString() << " is no prefix of the file";
        for (std::int64_t i = 0; i < b.records; ++i) EXPECT_EQ(caseDefect(recordAt(copy, i)), QString());
        sizes.insert(b.records);
    }
    // Backups that ran while the file grew, not only before and after.
    EXPECT_GE(sizes.size(), 3u);
    EXPECT_EQ(entries(folder).size(), taken.size());  // no part file left
    std::printf("backup beside saving: %zu backups of %zu sizes while %d desks saved %d cases each\n", taken.size(),
                sizes.size(), kSavers, kCasesEach);
}

TEST(BackupSafety, ABackupKilledAtAnyMomentLeavesNoFileUnderABackupsName) {
    constexpr int kRounds = 40;
    constexpr int kCases = 100000;  // 49 MB: a copy that takes a while
    QTemporaryDir dir;
    const QString path = dir.filePath("garanciális_ügyek.gar");
    const QString folder = dir.filePath("mentés");
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(writeCasesAtOnce(path, kCases));
    const QByteArray source = fileBytes(path);

    // How long a whole backup takes here, so the kills fall all across it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runCases({"backup", folder, path}).code, 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    for (const QString& b : backupsIn(folder)) QFile::remove(QDir(folder).filePath(b));

    std::mt19937 random(20261222);
    int killedBeforeTheName = 0, finished = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto p = startCases({"backup", folder, path});
        ASSERT_TRUE(p->waitForStarted(10000));
        // Now and then a little after the whole run, so that some finish.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole.count() * 5 / 4 + 1)));
        ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
        ASSERT_TRUE(p->waitForFinished(10000));
        if (p->exitStatus() == QProcess::NormalExit) ++finished;
        const QStringList names = backupsIn(folder);
        if (names.isEmpty()) ++killedBeforeTheName;
        for (const QString& b : names) {
            EXPECT_EQ(fileBytes(QDir(folder).filePath(b)), source) << b.toStdString() << " is not a whole backup";
            QFile::remove(QDir(folder).filePath(b));
        }
    }
    // Where the copy is written as a file with no name (Linux, on this
    // machine's file systems), a kill leaves nothing at all; elsewhere at
    // most its part file, never anything else.
    const QStringList left = entries(folder);
    for (const QString& name : left)
        EXPECT_TRUE(name.startsWith(QLatin1Char('.')) && name.endsWith(QStringLiteral(".part"))) << name.toStdString();
    const auto partsLeft = left.size();
    EXPECT_GT(killedBeforeTheName, 0);
    std::printf(
        "backup killed: %d rounds over a %d-case copy of %.0f ms; %d killed before the name, %d finished, "
        "%lld part files left by the kills\n",
        kRounds, kCases, whole.count() / 1000.0, killedBeforeTheName, finished, static_cast<long long>(partsLeft));
}

TEST(BackupSafety, AFullOrReadOnlyDiskGivesExit2AClearMessageAndNoFile) {
    if (!privateMounts()) GTEST_SKIP() << "needs root with CAP_SYS_ADMIN to mount a small tmpfs and a read-only folder";
    QTemporaryDir dir;
    const QString path = dir.filePath("garanciális_ügyek.gar");
    ASSERT_TRUE(writeCasesAtOnce(path, 4000));  // 1.9 MB, and about 200 kB as a workbook
    const QString full = dir.filePath("tele");
    const QString tiny = dir.filePath("kicsi");
    const QString readOnly = dir.filePath("csak olvasható");
    ASSERT_TRUE(QDir().mkdir(full) && QDir().mkdir(tiny) && QDir().mkdir(readOnly));
    ASSERT_TRUE(mountTmpfs(full, 1 << 20));
    ASSERT_TRUE(mountTmpfs(tiny, 64 << 10));
    ASSERT_TRUE(makeReadOnly(readOnly, true));

    CasesRun r = runCases({"backup", full, path});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "tamarek-cases: " + full + ": Disk full; no backup was written\n");
    EXPECT_EQ(entries(full), QStringList());
    r = runCases({"backup", readOnly, path});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "tamarek-cases: " + readOnly + ": File access denied (creating the copy); no backup was written\n");
    EXPECT_EQ(entries(readOnly), QStringList());

    // The workbook of the same cases: a disk too small for it, a folder that
    // may not be written.
    const QString xlsx = tiny + "/ügyek.xlsx";
    r = runCases({"list", "--xlsx", xlsx, path});
    EXPECT_EQ(r.code, 2);
    // One line, the program's: none of libxlsxwriter's own.
    EXPECT_EQ(r.err, "tamarek-cases: " + xlsx + ": Disk full; nothing was written\n");
    EXPECT_EQ(entries(tiny), QStringList());
    r = runCases({"list", "--xlsx", readOnly + "/ügyek.xlsx", path});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "tamarek-cases: " + readOnly +
                         "/ügyek.xlsx: File access denied (creating the workbook beside it); nothing was written\n");
    EXPECT_EQ(entries(readOnly), QStringList());
    for (const QString& d : {full, tiny, readOnly}) unmount(d);
}
