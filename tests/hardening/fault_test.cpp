// A desk on a failing disk: a read-only case file or folder, a disk that
// fills up in the middle of a save, a case file removed under the running
// program, a broken receipt layout. Each failure is shown with the case
// file's or the receipt's own text, and no case is shown as saved that is
// not on the disk whole.
#include "case_records.h"
#include "fake_desk.h"
#include "hardening_support.h"

#include "report/receipt_run.h"
#include "store/platform_file.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

using namespace tamarek;
using namespace tamarek::hardening;
using tamarek::testing::DeskHarness;
using tamarek::testing::Seen;

namespace {

const QString kShippedProject = QStringLiteral(TAMAREK_SHARE_DIR "/Project1.rav");

// Work in the harness's folder again after something was mounted on it.
void reenter(DeskHarness& h) { ASSERT_TRUE(QDir::setCurrent(h.dir.path())); }

struct WriteFault {
    WriteFault(std::int64_t bytes, int error) { platform::testing::failWritesAfter(bytes, error); }
    ~WriteFault() { platform::testing::failWritesAfter(-1, 0); }
};

struct ReadFault {
    ReadFault(std::int64_t bytes, int error) { platform::testing::failReadsAfter(bytes, error); }
    ~ReadFault() { platform::testing::failReadsAfter(-1, 0); }
};

}  // namespace

TEST(ReadOnly, ACaseFileThatCannotBeWrittenIsRefusedAtStartUpAndOnSaving) {
    DeskHarness h;
    writeCases(h.casePath(), 2);
    const QByteArray before = h.caseBytes();
    if (!makeReadOnly(h.casePath(), false))
        GTEST_SKIP() << "root without CAP_SYS_ADMIN: no way to make a file read-only";
    reenter(h);

    h.desk.FormCreate();
    EXPECT_EQ(h.dialogs.seen, Seen{"error: File access denied."});
    EXPECT_EQ(h.form.text(Input::editid), QString());

    h.dialogs.seen.clear();
    h.fillCase();
    h.form.setText(Input::editid, "2");
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    EXPECT_EQ(h.dialogs.seen, Seen{"error: File access denied."});
    EXPECT_TRUE(h.form.saveVisible);
    EXPECT_EQ(h.form.text(Input::Editn), "Kovács Dani");
    EXPECT_TRUE(h.receipt.runs.empty());

    // The searches open the file the same way and are refused alike.
    h.dialogs.seen.clear();
    h.dialogs.inputAnswers = {"1"};
    runGuarded(h.dialogs, [&] { h.desk.keresClick(); });
    EXPECT_EQ(h.dialogs.seen, (Seen{"input: Keresés / Keresendő sorszám / sorszám", "error: File access denied."}));
    unmount(h.casePath());
    EXPECT_EQ(h.caseBytes(), before);
}

TEST(ReadOnly, AFolderWhereTheCaseFileCannotBeCreated) {
    DeskHarness h;
    if (!makeReadOnly(h.dir.path(), true))
        GTEST_SKIP() << "root without CAP_SYS_ADMIN: no way to make a folder read-only";
    reenter(h);
    h.desk.FormCreate();
    EXPECT_EQ(h.dialogs.seen, Seen{"error: File access denied."});
    EXPECT_EQ(h.form.text(Input::editid), QString());
    EXPECT_EQ(h.form.caption, "Garanciális ügyek.");

    // Saving then finds no file to open, and creates none.
    h.dialogs.seen.clear();
    h.fillCase();
    h.form.setText(Input::editid, "0");
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    EXPECT_EQ(h.dialogs.seen, Seen{"error: File not found."});
    EXPECT_FALSE(QFile::exists(h.casePath()));
    unmount(h.dir.path());
    ::chmod(QFile::encodeName(h.dir.path()).constData(), 0755);
}

// A disk that fills up in the middle of a record: the bytes that fit land
// as a torn tail, the clerk reads "Disk full" and no confirmation, the case
// stays in the form, and once there is room again the same save lands at the
// record count over the tail.
TEST(DiskFull, ATmpfsThatFillsUpPartWayThroughASave) {
    DeskHarness h;
    if (!privateMounts()) GTEST_SKIP() << "needs root with CAP_SYS_ADMIN to mount a small tmpfs";
    ASSERT_TRUE(mountTmpfs(h.dir.path(), 64 * 1024));
    reenter(h);
    writeCases(h.casePath(), 8);  // 3904 bytes: 192 bytes left in its first page
    const QByteArray before = h.caseBytes();
    {
        QFile filler(h.dir.filePath("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'f');
        while (filler.write(page) == page.size()) {
        }
    }
    h.desk.FormCreate();
    EXPECT_EQ(h.form.text(Input::editid), "8");
    h.fillCase();
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    EXPECT_EQ(h.dialogs.seen, Seen{"error: Disk full."});
    EXPECT_TRUE(h.form.saveVisible);
    EXPECT_EQ(h.form.text(Input::Editn), "Kovács Dani");
    EXPECT_TRUE(h.receipt.runs.empty());
    const QByteArray torn = h.caseBytes();
    EXPECT_EQ(torn.size(), 8 * 488 + 192);
    EXPECT_EQ(torn.left(8 * 488), before);

    ASSERT_TRUE(QFile::remove(h.dir.filePath("filler")));
    h.dialogs.seen.clear();
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    EXPECT_EQ(h.dialogs.seen, Seen{"notice: Az adatok mentve."});
    const QByteArray bytes = h.caseBytes();
    ASSERT_EQ(bytes.size(), 9 * 488);
    EXPECT_EQ(recordAt(bytes, 8).text(field::name), "Kovács Dani");
    EXPECT_EQ(recordAt(bytes, 8).sorszam(), 8);
    h.store.file.close();
    QDir::setCurrent(h.dir.previous());
    unmount(h.dir.path());
}

// The same below the file layer, on any machine: a write that fails after
// some bytes with each kind of system error the disk can give.
TEST(DiskFull, AWriteFaultPartWayShowsTheErrorTextAndTheNextSaveOverwritesTheTail) {
    const struct {
        int error;
        const char* shown;
    } cases[] = {
        {ENOSPC, "error: Disk full."},         {EDQUOT, "error: Disk full."},
        {EROFS, "error: File access denied."}, {EIO, "error: I/O error 5."},  // the system's 5, not the table's
        {EFBIG, "error: I/O error 27."},
    };
    for (const auto& c : cases) {
        DeskHarness h;
        writeCases(h.casePath(), 3);
        h.desk.FormCreate();
        h.fillCase();
        {
            WriteFault fault(100, c.error);
            runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
        }
        EXPECT_EQ(h.dialogs.seen, Seen{c.shown});
        EXPECT_TRUE(h.form.saveVisible);
        EXPECT_TRUE(h.receipt.runs.empty());
        EXPECT_EQ(h.caseBytes().size(), 3 * 488 + 100) << c.shown;

        h.dialogs.seen.clear();
        runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
        EXPECT_EQ(h.dialogs.seen, Seen{"notice: Az adatok mentve."});
        const QByteArray bytes = h.caseBytes();
        ASSERT_EQ(bytes.size(), 4 * 488);
        EXPECT_EQ(recordAt(bytes, 3).text(field::cim), "Budapest, Fő utca 1.");
    }
}

TEST(CaseFileRemoved, WhileTheDeskRunsEveryHandlerSaysFileNotFoundAndNothingIsRecreated) {
    DeskHarness h;
    writeCases(h.casePath(), 2);
    h.desk.FormCreate();
    ASSERT_TRUE(QFile::remove(h.casePath()));

    h.dialogs.inputAnswers = {"1"};
    runGuarded(h.dialogs, [&] { h.desk.keresClick(); });
    EXPECT_EQ(h.dialogs.seen, (Seen{"input: Keresés / Keresendő sorszám / sorszám", "error: File not found."}));

    h.dialogs.seen.clear();
    h.fillCase();
    h.form.setText(Input::editid, "2");
    h.form.setSaveVisible(true);
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    EXPECT_EQ(h.dialogs.seen, Seen{"error: File not found."});
    EXPECT_EQ(h.form.text(Input::Editn), "Kovács Dani");

    h.dialogs.seen.clear();
    runGuarded(h.dialogs, [&] { h.desk.torolClick(); });
    EXPECT_EQ(h.dialogs.seen, Seen{"error: File not found."});
    EXPECT_EQ(h.form.text(Input::Editd), QString());
    EXPECT_EQ(h.app.quits + h.app.restarts, 0);
    EXPECT_FALSE(QFile::exists(h.casePath()));
}

// A disk that stops giving the case file's bytes part-way through start-up's
// reading: the error box shows the system's text, the file is closed, and the
// serial number proposed is what the records read before the failure proposed.
TEST(ReadFault, AStartUpReadThatFailsKeepsTheCountTheRecordsReadBeforeItProposed) {
    constexpr std::int64_t kRecords = 5000;  // more than start-up reads at one go
    const struct {
        std::int64_t recordsReadable;
        const char* proposed;
    } cases[] = {
        {0, "0"},        // before the first record: the "0" of the step before
        {4000, "5000"},  // after some: the record count, as each record read proposes it
    };
    for (const auto& c : cases) {
        DeskHarness h;
        ASSERT_TRUE(tamarek::testing::writeCaseFile(
            h.casePath(), std::vector<TCaseRecord>(kRecords, tamarek::testing::caseRecord({}))));
        {
            ReadFault fault(c.recordsReadable * static_cast<std::int64_t>(kRecordSize), EIO);
            h.desk.FormCreate();
        }
        EXPECT_EQ(h.dialogs.seen, Seen{"error: I/O error 5."}) << c.recordsReadable;
        EXPECT_EQ(h.form.text(Input::editid), c.proposed) << c.recordsReadable;
        EXPECT_FALSE(h.store.file.isOpen());
        EXPECT_EQ(h.form.caption, "Garanciális ügyek.");
    }
}

// A receipt layout that is no project: the case is saved and confirmed
// first, then the error box names what is wrong, and the form keeps the case.
class BrokenProject : public ::testing::Test {
protected:
    Seen saveWithProject(const std::function<void(const QString& path)>& make) {
        DeskHarness h;
        make(h.dir.filePath("Project1.rav"));
        ReceiptRun receipt;
        CaseDesk desk(h.form, h.dialogs, receipt, h.app, h.store, h.desk.environment());
        desk.FormCreate();
        h.fillCase();
        runGuarded(h.dialogs, [&] { desk.mentClick(); });
        EXPECT_EQ(h.caseBytes().size(), 488);
        EXPECT_FALSE(h.form.saveVisible);
        EXPECT_EQ(h.form.text(Input::Editn), "Kovács Dani");
        EXPECT_FALSE(receipt.projectLoaded());
        fullPath_ = QDir::toNativeSeparators(h.dir.filePath("Project1.rav"));
        return h.dialogs.seen;
    }
    QString fullPath_;
};

TEST_F(BrokenProject, EmptyHugeOrCutShortIsAnInvalidProjectFormat) {
    const QByteArray shipped = fileBytes(kShippedProject);
    ASSERT_GT(shipped.size(), 1000);
    const Seen invalid{"notice: Az adatok mentve.", "error: Invalid Project Format."};
    const auto write = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
    };
    EXPECT_EQ(saveWithProject(write("")), invalid) << "empty";
    for (qsizetype cut : {qsizetype{1}, shipped.size() / 3, shipped.size() / 2, shipped.size() - 2})
        EXPECT_EQ(saveWithProject(write(shipped.left(cut))), invalid) << "cut at " << cut;
    // Valid JSON padded past the size a layout can have: refused unread.
    EXPECT_EQ(saveWithProject(write(shipped + QByteArray(5 * 1024 * 1024, ' '))), invalid) << "5 MiB";
    EXPECT_EQ(saveWithProject([](const QString& path) {
                  QFile f(path);
                  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                  ASSERT_TRUE(f.resize(qint64{8} << 30));  // sparse: 8 GiB that take no room
              }),
              invalid)
        << "8 GiB";
}

TEST_F(BrokenProject, AFolderOfThatNameIsNoProjectFile) {
    const Seen seen = saveWithProject([](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); });
    EXPECT_EQ(seen, (Seen{"notice: Az adatok mentve.",
                          "error: The following reporting project does not exist:\r\"" + fullPath_ + "\""}));
}
