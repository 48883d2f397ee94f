// The journal beside the case file, sent with the cases: each entry once,
// byte for byte, refused when the journal does not continue what was sent,
// and each case's state as the database's view gives it.
#include "central_test_db.h"
#include "desk_cases.h"
#include "sync_program.h"

#include "caselife/journal.h"
#include "caselife/journal_reader.h"
#include "caselife/journal_writer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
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
    const std::string arrived = one(central, "SELECT string_agg(received_at::text, ',' ORDER BY position) FROM cases");
    testing::saveAtDesk(file, 2, 3);
    addEntries(file, 1);

    const Outcome r = runCases(syncArgs(kDesk, central.conninfo(), file));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, cases(3, 1) + entries(1, 1));
    EXPECT_EQ(one(central, "SELECT max(version) FROM tamarek_schema"), "5");
    EXPECT_EQ(central.records(kDesk), testing::fileRecords(file));
    EXPECT_EQ(one(central, "SELECT string_agg(received_at::text, ',' ORDER BY position) FROM cases WHERE position < 2"),
              arrived);
    EXPECT_EQ(one(central, "SELECT string_agg(phone_key, ',' ORDER BY position) FROM cases"),
              "30123456,30123456,30123456");
    EXPECT_EQ(one(central, "SELECT count(*) FROM case_deadlines WHERE answer_due IS NOT NULL"), "3");
    EXPECT_EQ(one(central, "SELECT count(*) FROM case_state"), "3");
    EXPECT_EQ(heldFrames(central), journalFrames(file));
}

// Six syncs started at one moment on tables of version 1: one of them
// brings the tables to this version, the others wait for it and then send
// their cases; the rows held before keep every column, received_at too.
TEST(JournalSync, SixSyncsAtOnceOnTablesOfVersion1MigrateOnceAndKeepEveryRow) {
    QTemporaryDir dir;
    TestDatabase central;
    std::vector<QString> files;
    for (int d = 0; d < 6; ++d) {
        files.push_back(dir.filePath(QStringLiteral("desk%1.gar").arg(d)));
        ASSERT_TRUE(testing::writeCaseFile(files.back(), testing::numberedCases(d * 10, d * 10 + 3)));
    }
    central.holdAsVersion1("desk-0", files[0]);
    central.holdAsVersion1("desk-1", files[1]);
    const char* heldRows =
        "SELECT md5(string_agg(c::text, '|' ORDER BY desk, position)) FROM"
        " (SELECT desk, position, name, telsz, datum, sorszam, record, received_at FROM cases) c";
    const std::string before = one(central, heldRows);
    for (int d = 0; d < 2; ++d) testing::saveAtDesk(files[static_cast<std::size_t>(d)], d * 10 + 3, d * 10 + 4);

    std::vector<std::unique_ptr<QProcess>> syncs;
    for (int d = 0; d < 6; ++d) {
        syncs.push_back(std::make_unique<QProcess>());
        syncs.back()->start(QStringLiteral(TAMAREK_CASES_EXE), syncArgs("desk-" + std::to_string(d), central.conninfo(),
                                                                        files[static_cast<std::size_t>(d)]));
    }
    for (auto& p : syncs) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(one(central, "SELECT string_agg(version::text, ',') FROM tamarek_schema"), "5");
    EXPECT_EQ(one(central,
                  "SELECT md5(string_agg(c::text, '|' ORDER BY desk, position)) FROM"
                  " (SELECT desk, position, name, telsz, datum, sorszam, record, received_at FROM cases"
                  "  WHERE desk IN ('desk-0', 'desk-1') AND position < 3) c"),
              before);
    for (int d = 0; d < 6; ++d)
        EXPECT_EQ(central.records("desk-" + std::to_string(d)),
                  testing::fileRecords(files[static_cast<std::size_t>(d)]));
}

// Seven repairs dropped off on Friday 2025-12-19, before the Christmas days:
// the answer is due five working days later (the 24th a rest day moved that
// year, the 25th and 26th holidays), the repair 15 days later, on Saturday
// 2026-01-03, so on the Monday after. A voided sending leaves the return
// after it out of turn: it neither brings the case back nor meets the
// repair.
TEST(JournalSync, TheViewGivesEachCasesStateSettlementDeadlinesAndDaysOpen) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    const double friday = 46010;  // 2025-12-19
    std::vector<TCaseRecord> records;
    for (int i = 0; i < 7; ++i)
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
    for (const std::int64_t position : {5, 6}) {
        const auto sent = at(position, caselife::NewEntry::sentToService(QStringLiteral("Szerviz Kft."), {}), 1);
        at(position, caselife::NewEntry::backFromService(), 2);
        at(position, caselife::NewEntry::correction(sent.sequence, QStringLiteral("nem ment el")), 3);
    }
    at(6, caselife::NewEntry::sentToService(QStringLiteral("Szerviz Kft."), {}), 4);
    at(6, caselife::NewEntry::backFromService(), 5);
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
                        "5|open|-|2025-12-31|-|2026-01-05|-|-|3|overdue|true",
                        "6|ready to collect|-|2025-12-31|-|2026-01-05|2025-12-24|-|5|overdue|true",
                    }));
}

// One CSV line's fields (a field in double quotes may hold commas and
// doubled quotes).
std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            out.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// The view and `status` tell each case alike: its state, settlement, the
// days its deadlines fall due and were met on, and its entries. The cases
// come with every claim; their entries with every step and settlement,
// clerks' clocks in five time zones whose days do not follow the journal's
// order, and corrections (of a close too, which opens the case again).
TEST(JournalSync, TheViewTellsEveryCaseAsStatusDoes) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    const QString claims[] = {QStringLiteral("Csere"), QStringLiteral("Visszavétel"),
                              QStringLiteral("Szervizbe átvétel"), QString()};
    const caselife::Settlement settlements[] = {caselife::Settlement::Repaired, caselife::Settlement::Replaced,
                                                caselife::Settlement::PriceReduced, caselife::Settlement::Refunded,
                                                caselife::Settlement::Rejected};
    constexpr int kCases = 60;
    std::vector<TCaseRecord> records;
    for (int i = 0; i < kCases; ++i)
        records.push_back(testing::caseRecord(
            {.fogyigeny = claims[i % 4], .datum = 46010.0 + i % 9, .sorszam = i}));  // from 2025-12-19
    ASSERT_TRUE(testing::writeCaseFile(file, records));

    std::mt19937 random(24);
    const std::int16_t zones[] = {-300, 0, 60, 120, 600};
    std::vector<std::vector<std::uint32_t>> sequences(kCases);  // each case's entries that are no correction
    for (int step = 0; step < 6 * kCases; ++step) {
        const int position = static_cast<int>(random() % kCases);
        // Around noon UTC, a few days after the drop-off, give or take 20
        // hours: a later entry may well be on an earlier day.
        const std::int64_t utc = 1766145600000 + (position % 9 + 1 + step / kCases) * std::int64_t{86400000} +
                                 (static_cast<std::int64_t>(random() % 40) - 20) * 3600000;
        const caselife::EntryStamp stamp{utc, zones[random() % 5], QStringLiteral("Ági")};
        const auto pick = random() % 12;
        const auto& earlier = sequences[static_cast<std::size_t>(position)];
        caselife::NewEntry e = caselife::NewEntry::note(QStringLiteral("hívás"));
        if (pick < 2)
            e = caselife::NewEntry::sentToService(QStringLiteral("Szerviz Kft."), QStringLiteral("R"));
        else if (pick < 4)
            e = caselife::NewEntry::backFromService();
        else if (pick < 6)
            e = caselife::NewEntry::customerTold(caselife::ToldBy::Phone, QStringLiteral("kész"));
        else if (pick < 8)
            e = caselife::NewEntry::closed(settlements[random() % 5], QStringLiteral("indok"));
        else if (pick < 10 && !earlier.empty())
            e = caselife::NewEntry::correction(earlier[random() % earlier.size()], QStringLiteral("tévedés"));
        // A step the case's life does not allow (back from a service it is
        // not at, a second close) is refused as the board refuses it; the
        // journal then holds only what a clerk could have written.
        caselife::AppendedEntry added{};
        try {
            added = caselife::appendEntry(file.toStdString(), position, e, stamp);
        } catch (const caselife::EntryRefused&) {
            continue;
        }
        if (pick >= 10 || pick < 8 || earlier.empty())
            sequences[static_cast<std::size_t>(position)].push_back(added.sequence);
    }
    const Outcome synced = runCases(syncArgs(kDesk, central.conninfo(), file));
    ASSERT_EQ(synced.code, 0) << synced.err;

    const Outcome status = runCases({QStringLiteral("status"), file});
    ASSERT_EQ(status.code, 0) << status.err;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = status.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(status.out.substr(at, end - at - (end > at && status.out[end - 1] == '\r')));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kCases + 1));
    const std::vector<std::string> header = csvFields(lines[0]);
    const auto column = [&](const char* name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const std::size_t wanted[] = {column("position"),   column("state"),      column("settlement"),
                                  column("answer_due"), column("answer_met"), column("repair_due"),
                                  column("repair_met"), column("entries")};
    std::vector<std::string> byStatus;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = csvFields(lines[i]);
        std::string row;
        for (std::size_t c : wanted) {
            std::string v = c < f.size() ? f[c] : "?";
            std::replace(v.begin(), v.end(), '-', ' ');  // "at-service" as the view's "at service"
            row += (row.empty() ? "" : "|") + v;
        }
        byStatus.push_back(row);
    }
    const auto r = central.db().exec(
        "SELECT concat_ws('|', position, replace(state, '-', ' '), coalesce(settlement, ''),"
        " coalesce(replace(answer_due::text, '-', ' '), ''), coalesce(replace(answered_on::text, '-', ' '), ''),"
        " coalesce(replace(repair_due::text, '-', ' '), ''), coalesce(replace(repaired_on::text, '-', ' '), ''),"
        " entries) FROM case_state ORDER BY position");
    std::vector<std::string> byView;
    for (int i = 0; i < r.rows(); ++i) byView.emplace_back(r.text(i, 0));
    EXPECT_EQ(byView, byStatus);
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
