// The journal beside the case file, sent with the cases: each entry once,
// byte for byte, refused when the journal does not continue what was sent,
// and each case's state as the database's view gives it.
#include "central_test_db.h"
#include "desk_cases.h"
#include "sync_program.h"

#include "caselife/journal.h"
#include "caselife/journal_reader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <iostream>
#include <random>
#include <thread>

namespace tamarek {
namespace {

using testing::addEntries;
using testing::Outcome;
using testing::runCases;
using testing::syncArgs;
using testing::TestDatabase;

constexpr const char* kDesk = "pecs-2";

// The journal's confirmed frames, in file order, as raw bytes.
std::vector<std::string> journalFrames(const QString& caseFile) {
    std::vector<std::string> frames;
    caselife::JournalReader(caseFile.toStdString()).scan([&](const caselife::EntryView& e) {
        frames.emplace_back(reinterpret_cast<const char*>(e.body()) - 4, e.bodySize() + 16);
    });
    return frames;
}

// The frames held for the desk, by entry from 0; a gap shows as a wrong list.
std::vector<std::string> heldFrames(TestDatabase& central) {
    const auto dense = central.db().exec(
        "SELECT count(*) = coalesce(max(entry) + 1, 0) FROM case_events WHERE desk = $1", {{kDesk}});
    if (dense.text(0, 0) != "t") return {"entries with gaps"};
    const auto r = central.db().exec("SELECT frame FROM case_events WHERE desk = $1 ORDER BY entry", {{kDesk}}, true);
    std::vector<std::string> out;
    for (int i = 0; i < r.rows(); ++i) out.emplace_back(r.bytes(i, 0));
    return out;
}

std::string one(TestDatabase& central, const std::string& sql) {
    const auto r = central.db().exec(sql.c_str());
    return r.rows() == 1 && !r.isNull(0, 0) ? std::string(r.text(0, 0)) : "(none)";
}

std::string cases(int held, int sent = 0) {
    return "sent " + std::to_string(sent) + (sent == 1 ? " case; " : " cases; ") + std::to_string(held) +
           " held for desk pecs-2\n";
}
std::string entries(int sent, int held) {
    return "sent " + std::to_string(sent) + (sent == 1 ? " journal entry; " : " journal entries; ") +
           std::to_string(held) + " held for desk pecs-2\n";
}

TEST(JournalSync, NoJournalThenOneThatAppearsThenMoreEntriesEachSentOnce) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 3)));

    Outcome r = runCases(syncArgs(kDesk, central.conninfo(), file));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, cases(3, 3));  // no journal: nothing more is said
    EXPECT_EQ(one(central, "SELECT count(*) FROM case_events"), "0");

    addEntries(file, 3);
    r = runCases(syncArgs(kDesk, central.conninfo(), file));
    EXPECT_EQ(r.out, cases(3) + entries(3, 3)) << r.err;
    addEntries(file, 2, 1);
    r = runCases(syncArgs(kDesk, central.conninfo(), file));
    EXPECT_EQ(r.out, cases(3) + entries(2, 5)) << r.err;
    r = runCases(syncArgs(kDesk, central.conninfo(), file));
    EXPECT_EQ(r.out, cases(3) + entries(0, 5)) << r.err;

    EXPECT_EQ(heldFrames(central), journalFrames(file));
    // The decoded fields of the first entry: a note by Ági at 2027-01-01
    // 00:00 UTC, her clock an hour east, about case 0.
    EXPECT_EQ(one(central,
                  "SELECT concat_ws('|', case_position, case_matches, sequence, written_at AT TIME ZONE 'UTC',"
                  " utc_offset, clerk, kind, detail, first_text, second_text, voids IS NULL, journal_offset)"
                  " FROM case_events WHERE entry = 0"),
              "0|t|0|2027-01-01 00:00:00|60|Ági|5|0|hívás 0||t|64");
    EXPECT_EQ(one(central, "SELECT string_agg(case_position::text, ',' ORDER BY entry) FROM case_events"), "0,1,2,1,2");
}

// An old copy of the journal put back, another one in its place, or none:
// each is refused with one line, and nothing of the batch is kept.
TEST(JournalSync, AJournalThatDoesNotContinueWhatWasSentIsRefused) {
    struct Case {
        const char* name;
        std::function<void(const QString& journal, const QString& twoEntries)> change;
        std::string line;
    };
    const std::vector<Case> table = {
        {"an older copy", [](const QString& j, const QString& two) { QFile::remove(j), QFile::copy(two, j); },
         "tamarek-cases: desk pecs-2: the journal does not continue what was sent: it ends at byte 222 but 3 "
         "entries up to byte 301 were sent; nothing was sent\n"},
        {"as long, but another last entry",
         [](const QString& j, const QString& two) {
             QFile::remove(j);
             QFile::copy(two, j);
             QFile(j).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
             addEntries(j.chopped(6) + QStringLiteral(".gar"), 1, 2);  // one entry in place of the one sent
         },
         "tamarek-cases: desk pecs-2: the journal does not continue what was sent: the entry sent last (entry 2) "
         "is not the one there; nothing was sent\n"},
        {"gone", [](const QString& j, const QString&) { QFile::remove(j); },
         "tamarek-cases: desk pecs-2: the journal does not continue what was sent: it ends at byte 0 but 3 "
         "entries up to byte 301 were sent; nothing was sent\n"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        TestDatabase central;
        const QString file = dir.filePath(QStringLiteral("cases.gar"));
        const QString journal = dir.filePath(QStringLiteral("cases.naplo"));
        const QString two = dir.filePath(QStringLiteral("two.copy"));
        ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 3)));
        addEntries(file, 2);
        ASSERT_TRUE(QFile::copy(journal, two));
        // A later clock, so that the entry put in its place differs.
        caselife::appendEntry(file.toStdString(), 2, caselife::NewEntry::note(QStringLiteral("hívás 2")),
                              {1798761600000 - 3600000, 60, QStringLiteral("Ági")});
        ASSERT_EQ(runCases(syncArgs(kDesk, central.conninfo(), file)).code, 0);
        const auto held = heldFrames(central);
        c.change(journal, two);
        testing::saveAtDesk(file, 3, 4);

        const Outcome r = runCases(syncArgs(kDesk, central.conninfo(), file));
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, c.line);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(heldFrames(central), held);
        EXPECT_EQ(central.sent(kDesk), 3);  // the new case waits with the entries
    }
}

TEST(JournalSync, SyncsKilledAtRandomMomentsLeaveEveryEntryExactlyOnce) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 50)));
    addEntries(file, 400);
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 40);
    std::atomic<bool> stop{false};
    std::atomic<int> added{0};
    std::thread clerk([&] {
        while (!stop) {
            addEntries(file, 1, added);
            ++added;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    int killed = 0;
    for (int run = 0; run < 30; ++run) {
        QProcess sync;
        sync.start(QStringLiteral(TAMAREK_CASES_EXE), syncArgs(kDesk, central.conninfo(), file));
        ASSERT_TRUE(sync.waitForStarted());
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        if (!sync.waitForFinished(0)) {
            sync.kill();
            ++killed;
            ASSERT_TRUE(sync.waitForFinished(30000));
        }
    }
    stop = true;
    clerk.join();
    const Outcome last = runCases(syncArgs(kDesk, central.conninfo(), file));
    ASSERT_EQ(last.code, 0) << last.err;
    const auto frames = journalFrames(file);
    EXPECT_EQ(frames.size(), 400u + static_cast<std::size_t>(added));
    EXPECT_EQ(heldFrames(central), frames) << "seed " << seed;
    std::cout << "journal kill test: " << killed << " of 30 syncs killed while running, " << frames.size()
              << " entries held, each once (seed " << seed << ")\n";
}

// Tables of version 1, before the phone key and the journal, with a desk's
// cases in them as that version's sync left them: the next sync takes them
// through both steps in one go, keeps every row, fills the phone keys and
// sends the deadlines of the cases already held too.
TEST(JournalSync, TablesOfVersion1AreBroughtUpStepByStepWithTheirRowsKept) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 2)));
    central.holdAsVersion1(kDesk, file);
    testing::saveAtDesk(file, 2, 3);
    addEntries(file, 1);

    const Outcome r = runCases(syncArgs(kDesk, central.conninfo(), file));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, cases(3, 1) + entries(1, 1));
    EXPECT_EQ(one(central, "SELECT max(version) FROM tamarek_schema"), "3");
    EXPECT_EQ(central.records(kDesk), testing::fileRecords(file));
    EXPECT_EQ(one(central, "SELECT string_agg(phone_key, ',' ORDER BY position) FROM cases"),
              "30123456,30123456,30123456");
    EXPECT_EQ(one(central, "SELECT count(*) FROM case_deadlines WHERE answer_due IS NOT NULL"), "3");
    EXPECT_EQ(one(central, "SELECT count(*) FROM case_state"), "3");
    EXPECT_EQ(heldFrames(central), journalFrames(file));
}

// Five repairs dropped off on Friday 2025-12-19, before the Christmas days:
// the answer is due five working days later (the 24th a rest day moved that
// year, the 25th and 26th holidays), the repair 15 days later, on Saturday
// 2026-01-03, so on the Monday after.
TEST(JournalSync, TheViewGivesEachCasesStateSettlementDeadlinesAndDaysOpen) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    const double friday = 46010;  // 2025-12-19
    std::vector<TCaseRecord> records;
    for (int i = 0; i < 5; ++i)
        records.push_back(
            testing::caseRecord({.fogyigeny = QStringLiteral("Szervizbe átvétel"), .datum = friday, .sorszam = i}));
    ASSERT_TRUE(testing::writeCaseFile(file, records));
    const auto at = [&](std::int64_t position, const caselife::NewEntry& e, int day) {
        // noon UTC on 2025-12-19 plus `day` days
        return caselife::appendEntry(file.toStdString(), position, e,
                                     {1766145600000 + std::int64_t{day} * 86400000, 60, QStringLiteral("Ági")});
    };
    // 0: nothing since the counter.
    at(1, caselife::NewEntry::sentToService(QStringLiteral("Szerviz Kft."), QStringLiteral("R-1")), 1);
    at(2, caselife::NewEntry::sentToService(QStringLiteral("Szerviz Kft."), QStringLiteral("R-2")), 1);
    at(2, caselife::NewEntry::backFromService(), 10);
    at(2, caselife::NewEntry::customerTold(caselife::ToldBy::Sms, QStringLiteral("átvehető")), 10);
    const auto refund = at(
        3, caselife::NewEntry::closed(caselife::Settlement::Refunded, QStringLiteral("nincs alkatrész")), 3);
    at(3, caselife::NewEntry::correction(refund.sequence, QStringLiteral("tévedés")), 4);
    at(3, caselife::NewEntry::closed(caselife::Settlement::Repaired), 5);
    at(4, caselife::NewEntry::closed(caselife::Settlement::Rejected, QStringLiteral("nem hiba")), 2);
    ASSERT_EQ(runCases(syncArgs(kDesk, central.conninfo(), file)).code, 0);

    const auto r = central.db().exec(
        "SELECT concat_ws('|', position, state, coalesce(settlement, '-'), answer_due, coalesce(answered_on::text, "
        "'-'),"
        " repair_due, coalesce(repaired_on::text, '-'), coalesce(closed_on::text, '-'), entries, urgency,"
        " CASE WHEN closed_on IS NULL THEN (days_open = current_date - datum)::text ELSE days_open::text END)"
        " FROM case_state ORDER BY position");
    std::vector<std::string> rows;
    for (int i = 0; i < r.rows(); ++i) rows.emplace_back(r.text(i, 0));
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "0|open|-|2025-12-31|-|2026-01-05|-|-|0|overdue|true",
                        "1|at service|-|2025-12-31|-|2026-01-05|-|-|1|overdue|true",
                        "2|ready to collect|-|2025-12-31|2025-12-29|2026-01-05|2025-12-29|-|3|within|true",
                        "3|closed|repaired|2025-12-31|2025-12-24|2026-01-05|2025-12-24|2025-12-24|3|within|5",
                        "4|closed|rejected|2025-12-31|2025-12-21|2026-01-05|2025-12-21|2025-12-21|1|within|2",
                    }));
}

}  // namespace
}  // namespace tamarek

namespace tamarek {
namespace {

// A flipped byte in the journal: the entries after it are sent all the same,
// and the sync says in one line that the journal is damaged and where.
TEST(JournalSync, ADamagedJournalIsSaidInOneLineAndTheEntriesAfterTheDamageAreSent) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 3)));
    const std::vector<std::int64_t> starts = addEntries(file, 3);
    QFile journal(dir.filePath(QStringLiteral("cases.naplo")));
    ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
    QByteArray bytes = journal.readAll();
    bytes[64] = static_cast<char>(bytes[64] ^ 0x10);
    ASSERT_TRUE(journal.seek(0));
    ASSERT_EQ(journal.write(bytes), bytes.size());
    journal.close();

    const Outcome r = runCases(syncArgs(kDesk, central.conninfo(), file));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, cases(3, 3) + entries(2, 2) + "cases.naplo is damaged: bytes 64 to " +
                         std::to_string(starts[1] - 1) +
                         " cannot be read as entries; the entries there are not "
                         "applied.\n");
    EXPECT_EQ(heldFrames(central), journalFrames(file));
}

}  // namespace
}  // namespace tamarek
