// tamarek-cases backup on the command line: what it says, where it looks for
// the case file, and its exit status for a wrong command line, a missing case
// file and a refused backup.
#include "case_fixture.h"
#include "caselife/journal_reader.h"
#include "caselife/journal_writer.h"
#include "cases_run.h"
#include "cli/cases_command.h"
#include "store/path_text.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>

namespace tamarek {
namespace {

using namespace testing;  // tamarek::testing: the case files and runCases

class BackupCommand : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mentés"))); }
    std::string folder() const { return dir.filePath(QStringLiteral("mentés")).toStdString(); }
    // A backup's name in the folder, as the system joins a file's name to its folder.
    std::string inFolder(const QString& name) const {
        return folder() + char(std::filesystem::path::preferred_separator) + name.toStdString();
    }
    QStringList backups() const { return QDir(dir.filePath(QStringLiteral("mentés"))).entryList(QDir::Files); }

    QTemporaryDir dir;
};

TEST_F(BackupCommand, SaysWhatItWroteAndWhatItLeftOut) {
    const std::string file = writeCaseFile(
        dir, {makeCase(1, QStringLiteral("Kovács Dani")), makeCase(2, QStringLiteral("Nagy Éva"))},
        QByteArray(10, 'x'));
    const CasesResult r = runCases({"backup", folder(), file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(backups().size(), 1);
    // Named after the file backed up.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^cases-20[0-9]{6}-[0-9]{6}\\.gar$")).match(backups()[0]).hasMatch())
        << backups()[0].toStdString();
    EXPECT_EQ(r.out, "backup: " + inFolder(backups()[0]) +
                         ": 2 cases, 976 bytes, equal to the case file as written, flushed to the disk\n"
                         "not copied: the partial record of 10 bytes at the end of " +
                         file + " (the desk does not count it either)\n");
}

TEST_F(BackupCommand, WrongCommandLinesMissingFilesAndRefusalsExitWith2) {
    const std::string file = writeCaseFile(dir, {makeCase(1, QStringLiteral("Kovács Dani"))});
    // The case file is one of its own backups under another name.
    const std::string ownBackup = folder() + "/cases-20260101-080000.gar";
    std::filesystem::create_hard_link(textPath(QString::fromStdString(file)),
                                      textPath(QString::fromStdString(ownBackup)));
    const std::string tryHelp = "\nTry 'tamarek-cases --help'.\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"backup"}, "tamarek-cases: backup needs a DEST_FOLDER" + tryHelp},
        {{"backup", folder(), "--keep", "0", file},
         "tamarek-cases: option '--keep': '0' is not a whole number of at least 1" + tryHelp},
        {{"backup", folder(), "--keep=2x", file},
         "tamarek-cases: option '--keep': '2x' is not a whole number of at least 1" + tryHelp},
        {{"backup", folder(), "--keep"}, "tamarek-cases: option '--keep' needs a N" + tryHelp},
        {{"backup", folder(), dir.filePath("nincs.gar").toStdString()},
         "tamarek-cases: " + dir.filePath("nincs.gar").toStdString() + ": File not found\n"},
        {{"backup", folder(), file, "--keep", "1"},
         "tamarek-cases: " + file + " is the backup " + inFolder(QStringLiteral("cases-20260101-080000.gar")) +
             " itself; a backup is not taken into the folder of its own source, where it could replace or remove "
             "it\n"},
    };
    for (const Case& c : cases) {
        const CasesResult r = runCases(c.args);
        EXPECT_EQ(r.code, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(backups(), QStringList{QStringLiteral("cases-20260101-080000.gar")});
}

TEST_F(BackupCommand, WithoutAFileItBacksUpTheDesksOwnFileInTheWorkingFolder) {
    writeCaseFile(dir, {makeCase(1, QStringLiteral("Kovács Dani"))}, {}, QStringLiteral("garanciális_ügyek.gar"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const CasesResult r = runCases({"backup", "mentés", "--keep", "1"});
    QDir::setCurrent(before);
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(backups().size(), 1);
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("mentés/")) + backups()[0]).size(), 488);
}

// Two case files backed up into one folder: each backup is named after its
// own file, --keep counts that file's backups alone, and the journal goes
// with its case file, its confirmed entries only.
TEST_F(BackupCommand, EachFileKeepsItsOwnBackupsAndItsJournalGoesWithIt) {
    const std::string one = writeCaseFile(dir, {makeCase(1, QStringLiteral("Kovács Dani"))}, {}, "pult1.gar");
    const std::string two = writeCaseFile(dir, {makeCase(2, QStringLiteral("Nagy Éva"))}, {}, "pult2.gar");
    caselife::appendEntry(one, 0, caselife::NewEntry::note(QStringLiteral("hívtuk")),
                          {1798761600000, 60, QStringLiteral("Ági")});
    QFile journal(dir.filePath(QStringLiteral("pult1.naplo")));
    const qint64 confirmed = journal.size();
    ASSERT_TRUE(journal.open(QIODevice::Append));
    journal.write("torn");  // a write that was not confirmed
    journal.close();

    CasesResult r = runCases({"backup", folder(), "--keep", "1", one});
    ASSERT_EQ(r.code, 0) << r.err;
    r = runCases({"backup", folder(), "--keep", "1", two});
    ASSERT_EQ(r.code, 0) << r.err;
    const QStringList names = backups();
    ASSERT_EQ(names.size(), 3) << names.join(' ').toStdString();
    EXPECT_TRUE(names[0].startsWith("pult1-") && names[0].endsWith(".gar"));
    EXPECT_TRUE(names[1].startsWith("pult1-") && names[1].endsWith(".naplo"));
    EXPECT_TRUE(names[2].startsWith("pult2-") && names[2].endsWith(".gar"));
    const QString copy = dir.filePath(QStringLiteral("mentés/")) + names[1];
    EXPECT_EQ(QFileInfo(copy).size(), confirmed);
    // The copy is the journal of the backup beside it, whole.
    const caselife::JournalScan scan = caselife::JournalReader(
                                           textPath(dir.filePath(QStringLiteral("mentés/")) + names[0]))
                                           .scan([](const caselife::EntryView&) {});
    EXPECT_EQ(scan.entries, 1u);
    EXPECT_FALSE(scan.isDamaged());
    EXPECT_EQ(scan.tailBytes, 0);
}

}  // namespace
}  // namespace tamarek
