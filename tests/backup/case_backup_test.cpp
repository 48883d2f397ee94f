// Backups of a case file in one process: what lands in the folder, what is
// refused, and what "keep" removes. The backups taken while desks save, and
// the killed, full-disk and read-only runs, are in the hardening tests.
#include "backup/case_backup.h"
#include "backup/backup_name.h"
#include "case_records.h"
#include "store/path_text.h"
#include "store/platform_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>

using namespace tamarek;
using namespace tamarek::testing;
namespace fs = std::filesystem;

namespace {

const QDateTime kNoon(QDate(2026, 12, 22), QTime(12, 0, 5));

std::vector<TCaseRecord> cases(int count) {
    std::vector<TCaseRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(caseRecord({.name = QStringLiteral("Ügyfél %1").arg(i), .sorszam = i}));
    return records;
}

QByteArray bytesOf(const fs::path& p) {
    QFile f(pathText(p));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::set<QString> namesIn(const fs::path& folder) {
    std::set<QString> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(pathText(e.path().filename()));
    return names;
}

template <typename F>
QString backupFailure(F&& f) {
    try {
        f();
    } catch (const BackupError& e) {
        return e.text();
    }
    return QStringLiteral("(no BackupError)");
}

// Each test takes both roads a copy can take until it is named: a file
// with no name yet (Linux, on most local file systems) and a part file.
class CaseBackupTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        platform::testing::refuseUnnamedFiles(!GetParam());
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("mentés")));
        source = textPath(root.filePath(QStringLiteral("garanciális_ügyek.gar")));
        folder = textPath(root.filePath(QStringLiteral("mentés")));
    }
    void TearDown() override { platform::testing::refuseUnnamedFiles(false); }
    BackupRequest request(std::optional<int> keep = std::nullopt) const { return {source, folder, keep, kNoon}; }
    void put(const QString& name, const QByteArray& bytes = "x") const {
        QFile f(pathText(folder / textPath(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir root;
    fs::path source, folder;
};

}  // namespace

TEST(BackupName, IsTheCaseFileNameWithTheLocalTimeAndNothingElseMatches) {
    EXPECT_EQ(pathText(backupFileName(kNoon)), QStringLiteral("garanciális_ügyek-20261222-120005.gar"));
    EXPECT_TRUE(isBackupFileName(backupFileName(kNoon)));
    for (const char* other :
         {"garanciális_ügyek.gar", "garanciális_ügyek-20261222-120005.gar.bak", "garanciális_ügyek-2026122-120005.gar",
          "garanciális_ügyek-20261222-120005-2.gar", "x-garanciális_ügyek-20261222-120005.gar",
          "garancialis_ugyek-20261222-120005.gar", ".garanciális_ügyek-20261222-120005.gar.123.part"})
        EXPECT_FALSE(isBackupFileName(textPath(QString::fromUtf8(other)))) << other;
    EXPECT_FALSE(isBackupFileName(partFileName(backupFileName(kNoon))));
}

TEST(BackupName, OnlyARealDateAndTimeMakesABackupsName) {
    const struct {
        const char* stamp;
        bool real;
    } rows[] = {
        {"20240229-235959", true},   // a leap day, the last second of it
        {"20000229-000000", true},   // every 400th year is a leap year
        {"00010101-000000", true},   // the first day there is
        {"99991231-235959", true},   // and the last
        {"20231301-120000", false},  // month 13
        {"20230001-120000", false},  // month 0
        {"20230100-120000", false},  // day 0
        {"20230230-120000", false},  // 30 February
        {"20230229-120000", false},  // 2023 is no leap year
        {"19000229-120000", false},  // nor is 1900
        {"20230431-120000", false},  // April has 30 days
        {"00000101-120000", false},  // there was no year 0
        {"20230101-240000", false},  // hour 24
        {"20230101-236000", false},  // minute 60
        {"20230101-235960", false},  // second 60
        {"20230101-999999", false},
    };
    for (const auto& row : rows) {
        const QString name = QStringLiteral("garanciális_ügyek-%1.gar").arg(QLatin1String(row.stamp));
        EXPECT_EQ(isBackupFileName(textPath(name)), row.real) << row.stamp;
    }
}

TEST_P(CaseBackupTest, CopiesTheWholeRecordsAndLeavesOnlyTheBackup) {
    const QByteArray torn(100, '\x7f');
    ASSERT_TRUE(writeCaseFile(pathText(source), cases(3), false, torn));
    const BackupResult r = takeBackup(request());

    EXPECT_EQ(r.backup, folder / textPath(QStringLiteral("garanciális_ügyek-20261222-120005.gar")));
    EXPECT_EQ(r.records, 3);
    EXPECT_EQ(r.tailBytes, 100);
    EXPECT_TRUE(r.removed.empty());
    const QByteArray whole = bytesOf(source).left(3 * static_cast<qsizetype>(kRecordSize));
    EXPECT_EQ(bytesOf(r.backup), whole);
    EXPECT_EQ(namesIn(folder), std::set<QString>{QStringLiteral("garanciális_ügyek-20261222-120005.gar")});
}

TEST_P(CaseBackupTest, TheBackupIsOpenToNoOneTheCaseFileIsNotOpenTo) {
    ASSERT_TRUE(writeCaseFile(pathText(source), cases(1)));
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write);
    const BackupResult r = takeBackup(request());
    EXPECT_EQ(fs::status(r.backup).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_P(CaseBackupTest, AnEmptyCaseFileGivesAnEmptyBackup) {
    ASSERT_TRUE(writeCaseFile(pathText(source), {}));
    const BackupResult r = takeBackup(request());
    EXPECT_EQ(r.records, 0);
    EXPECT_TRUE(fs::exists(r.backup));
    EXPECT_EQ(fs::file_size(r.backup), 0u);
}

TEST_P(CaseBackupTest, ABackupOfTheSameSecondIsRefusedAndTheFirstKept) {
    ASSERT_TRUE(writeCaseFile(pathText(source), cases(2)));
    const BackupResult first = takeBackup(request());
    const QByteArray before = bytesOf(first.backup);
    ASSERT_TRUE(writeCaseFile(pathText(source), cases(5)));
    EXPECT_EQ(backupFailure([&] { takeBackup(request()); }),
              pathText(first.backup) + QStringLiteral(" already exists (a backup taken in the same second); it was "
                                                      "left as it is and no new backup was written"));
    EXPECT_EQ(bytesOf(first.backup), before);
    EXPECT_EQ(namesIn(folder).size(), 1u);
}

TEST_P(CaseBackupTest, KeepLeavesExactlyTheNewestNAndTouchesNoOtherFile) {
    ASSERT_TRUE(writeCaseFile(pathText(source), cases(1)));
    const std::vector<QString> old = {"garanciális_ügyek-20261220-235959.gar", "garanciális_ügyek-20251231-120000.gar",
                                      "garanciális_ügyek-20261222-115959.gar", "garanciális_ügyek-20240101-000000.gar"};
    for (const QString& n : old) put(n);
    // Names near a backup's, names whose times never were, and one backup
    // name that is a folder: none is a file this command wrote.
    const std::vector<QString> others = {"garanciális_ügyek.gar",
                                         "garanciális_ügyek-20200101-000000.gar.bak",
                                         "garanciális_ügyek-2020011-000000.gar",
                                         "garanciális_ügyek-20231301-000000.gar",
                                         "garanciális_ügyek-20230230-000000.gar",
                                         "garanciális_ügyek-20230101-246000.gar",
                                         "jegyzet.txt",
                                         ".garanciális_ügyek-20200101-000000.gar.1.part"};
    for (const QString& n : others) put(n, "keep me");
    ASSERT_TRUE(QDir(pathText(folder)).mkdir(QStringLiteral("garanciális_ügyek-20190101-000000.gar")));

    const BackupResult r = takeBackup(request(3));
    EXPECT_EQ(r.removed, (std::vector<fs::path>{folder / textPath(old[3]), folder / textPath(old[1])}));
    std::set<QString> expected = {QStringLiteral("garanciális_ügyek-20261222-120005.gar"), old[0], old[2],
                                  QStringLiteral("garanciális_ügyek-20190101-000000.gar")};
    expected.insert(others.begin(), others.end());
    EXPECT_EQ(namesIn(folder), expected);
    for (const QString& n : others) EXPECT_EQ(bytesOf(folder / textPath(n)), "keep me") << n.toStdString();

    // keep 1: only the new backup of all backups is left.
    const BackupResult again = takeBackup({source, folder, 1, kNoon.addSecs(1)});
    EXPECT_EQ(again.removed.size(), 3u);
    for (const QString& n : {old[0], old[2]}) EXPECT_FALSE(fs::exists(folder / textPath(n)));
    EXPECT_TRUE(fs::exists(again.backup));
}

TEST_P(CaseBackupTest, RefusesWhenTheSourceIsOneOfTheFoldersBackupsByAnyName) {
    const fs::path inFolder = folder / textPath(QStringLiteral("garanciális_ügyek-20261201-080000.gar"));
    ASSERT_TRUE(writeCaseFile(pathText(inFolder), cases(2)));
    // The same file by its own name, and by a second name outside the folder.
    const fs::path link = textPath(root.filePath(QStringLiteral("másik név.gar")));
    fs::create_hard_link(inFolder, link);
    for (const fs::path& asGiven : {inFolder, link}) {
        EXPECT_EQ(backupFailure([&] {
                      takeBackup({asGiven, folder, 1, kNoon});
                  }),
                  pathText(asGiven) + QStringLiteral(" is the backup ") + pathText(inFolder) +
                      QStringLiteral(" itself; a backup is not taken into the folder of its own source, where it "
                                     "could replace or remove it"));
    }
    EXPECT_EQ(namesIn(folder), std::set<QString>{QStringLiteral("garanciális_ügyek-20261201-080000.gar")});
    EXPECT_EQ(fs::file_size(inFolder), 2 * kRecordSize);
}

TEST_P(CaseBackupTest, AMissingSourceOrFolderSaysWhichAndWritesNothing) {
    try {
        takeBackup(request());
        ADD_FAILURE() << "no error for a missing case file";
    } catch (const IoError& e) {
        EXPECT_EQ(e.code(), IoError::FileNotFound);
    }
    ASSERT_TRUE(writeCaseFile(pathText(source), cases(1)));
    const fs::path missing = folder / "nincs";
    EXPECT_EQ(backupFailure([&] {
                  takeBackup({source, missing, std::nullopt, kNoon});
              }),
              pathText(missing) + QStringLiteral(": File not found (the backup folder)"));
    EXPECT_EQ(backupFailure([&] {
                  takeBackup({source, source, std::nullopt, kNoon});
              }),
              pathText(source) + QStringLiteral(" is not a folder"));
    EXPECT_TRUE(namesIn(folder).empty());
}

TEST_P(CaseBackupTest, ADiskThatFillsPartWayLeavesNoFileBehind) {
    ASSERT_TRUE(writeCaseFile(pathText(source), cases(20)));
    platform::testing::failWritesAfter(3000, ENOSPC);
    const QString text = backupFailure([&] { takeBackup(request()); });
    platform::testing::failWritesAfter(-1, 0);
    EXPECT_EQ(text, pathText(folder) + QStringLiteral(": Disk full; no backup was written"));
    EXPECT_TRUE(namesIn(folder).empty());
}

// The step that gives a finished copy its name, on either road, when a file
// of that name turns up meanwhile (another backup in the same second).
TEST_P(CaseBackupTest, NamingTheCopyNeverReplacesAFile) {
    const fs::path taken = folder / backupFileName(kNoon);
    put(pathText(taken.filename()), "earlier");
    platform::FileHandle copy = platform::createUnnamedFile(folder);
    EXPECT_EQ(copy.valid(), GetParam());
    const fs::path part = folder / partFileName(taken.filename());
    if (!copy.valid()) copy = platform::createNewFile(part);
    platform::writeAt(copy, 0, "later", 5);
    bool named;
    if (GetParam()) {
        named = platform::nameUnnamedFile(copy, taken);
        platform::closeFile(copy);
    } else {
        platform::closeFile(copy);
        named = platform::renameNoReplace(part, taken);
        fs::remove(part);
    }
    EXPECT_FALSE(named);
    EXPECT_EQ(bytesOf(taken), "earlier");
    EXPECT_EQ(namesIn(folder), std::set<QString>{pathText(taken.filename())});
}

INSTANTIATE_TEST_SUITE_P(Roads, CaseBackupTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& road) {
    return road.param ? "Unnamed" : "PartFile";
});
