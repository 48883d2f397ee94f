// Files that a command writes over one the manager already has: the report's
// PDF and PNG and the workbook, on a disk that fills up part-way and in a
// folder that may not be written. The old file stays exactly as it was, the
// run says why with exit status 2, and no hidden part file is left behind.
#include "hardening_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamarek;
using namespace tamarek::hardening;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Fills `folder` with a file of `bytes`, leaving the rest of its disk free.
void fill(const QString& folder, qsizetype bytes) { writeFile(folder + "/fill", QByteArray(bytes, 'x')); }

struct Output {
    QStringList args;  // the case file's name follows
    QString file;      // what it would replace
    QString says;      // its one line
};

}  // namespace

TEST(ReplacedFile, OnADiskThatFillsUpTheOldReportOrWorkbookStaysAsItWas) {
    if (!privateMounts()) GTEST_SKIP() << "needs root with CAP_SYS_ADMIN to mount a small tmpfs";
    QTemporaryDir dir;
    const QString cases = dir.filePath("garanciális_ügyek.gar");
    ASSERT_TRUE(writeCasesAtOnce(cases, 4000));  // about 200 kB as a workbook
    const QString disk = dir.filePath("kicsi");
    ASSERT_TRUE(QDir().mkdir(disk));
    const QByteArray old = "old\n";
    // 100 kB with 84 kB taken: room for the start of each file, not for all
    // of it (the report's PDF is 12 to 16 kB, its PNG about 200 kB).
    const QString cannotWrite = QStringLiteral("tamarek-cases: Cannot write the file \"%1\": Disk full\n");
    const Output outputs[] = {
        {{"report", "-o", disk + "/r.pdf"}, disk + "/r.pdf", cannotWrite.arg(disk + "/r.pdf")},
        {{"report", "-o", disk + "/r.png"}, disk + "/r.png", cannotWrite.arg(disk + "/r.png")},
        {{"list", "--xlsx", disk + "/ügyek.xlsx"},
         disk + "/ügyek.xlsx",
         "tamarek-cases: " + disk + "/ügyek.xlsx: Disk full; nothing was written\n"},
    };
    for (const Output& o : outputs) {
        ASSERT_TRUE(mountTmpfs(disk, 100 << 10));
        writeFile(o.file, old);
        fill(disk, 84 << 10);
        const CasesRun r = runCases(o.args + QStringList{cases});
        EXPECT_EQ(r.code, 2) << o.file.toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.err, o.says);
        EXPECT_EQ(fileBytes(o.file).toStdString(), old.toStdString()) << o.file.toStdString();
        EXPECT_EQ(entries(disk), (QStringList{"fill", QFileInfo(o.file).fileName()})) << o.file.toStdString();
        unmount(disk);
    }
}

TEST(ReplacedFile, InAFolderThatMayNotBeWrittenTheOldReportStaysAsItWas) {
    if (!privateMounts()) GTEST_SKIP() << "needs root with CAP_SYS_ADMIN to mount a read-only folder";
    QTemporaryDir dir;
    const QString cases = dir.filePath("garanciális_ügyek.gar");
    ASSERT_TRUE(writeCasesAtOnce(cases, 10));
    const QString folder = dir.filePath("csak olvasható");
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString name : {"r.pdf", "r.png"}) writeFile(folder + "/" + name, "old\n");
    ASSERT_TRUE(makeReadOnly(folder, true));
    for (const QString name : {"r.pdf", "r.png"}) {
        const QString file = folder + "/" + name;
        const CasesRun r = runCases({"report", "-o", file, cases});
        EXPECT_EQ(r.code, 2) << name.toStdString();
        EXPECT_EQ(r.err.toStdString(),
                  ("tamarek-cases: Cannot write the file \"" + file + "\": File access denied\n").toStdString());
        EXPECT_EQ(fileBytes(file).toStdString(), "old\n");
    }
    EXPECT_EQ(entries(folder), (QStringList{"r.pdf", "r.png"}));
    unmount(folder);
}
