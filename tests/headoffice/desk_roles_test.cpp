// Each desk syncs with a login of its own, bound to its desk: it adds its
// own desk's rows and nothing else, and the head office's people read every
// desk's rows and change none. Against the suite's real server, with the
// roles made as the shop's administrator makes them.
#include "central_test_db.h"
#include "desk_cases.h"
#include "summary_recount.h"
#include "sync_program.h"

#include "caselife/journal_reader.h"
#include "headoffice/central_schema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <string_view>

namespace tamarek {
namespace {

using headoffice::DatabaseConnection;
using headoffice::DatabaseError;
using testing::addEntries;
using testing::fileRecords;
using testing::Outcome;
using testing::runCases;
using testing::saveAtDesk;
using testing::syncArgs;
using testing::TestDatabase;

// What the database holds for a desk, as the owner reads it: every column
// of its cases, entries, deadlines, bookkeeping and summary.
std::string everythingOf(TestDatabase& central, const std::string& desk) {
    const auto r = central.db().exec(
        "SELECT md5(coalesce((SELECT string_agg(c::text, '|' ORDER BY position) FROM cases c WHERE desk = $1), '')"
        " || coalesce((SELECT string_agg(e::text, '|' ORDER BY entry) FROM case_events e WHERE desk = $1), '')"
        " || coalesce((SELECT string_agg(d::text, '|' ORDER BY position) FROM case_deadlines d WHERE desk = $1), '')"
        " || coalesce((SELECT d::text FROM desks d WHERE desk = $1), '')"
        " || coalesce((SELECT string_agg(s::text, '|' ORDER BY position) FROM case_summary s WHERE desk = $1), '')"
        " || coalesce((SELECT string_agg(c::text, '|' ORDER BY c::text) FROM case_counts c WHERE desk = $1), ''))",
        {{desk}});
    return std::string(r.text(0, 0));
}

std::vector<std::string> journalFrames(const QString& caseFile) {
    std::vector<std::string> frames;
    caselife::JournalReader(caseFile.toStdString()).scan([&](const caselife::EntryView& e) {
        frames.emplace_back(reinterpret_cast<const char*>(e.body()) - 4, e.bodySize() + 16);
    });
    return frames;
}

std::vector<std::string> heldFrames(TestDatabase& central, const std::string& desk) {
    const auto r = central.db().exec("SELECT frame FROM case_events WHERE desk = $1 ORDER BY entry", {{desk}}, true);
    std::vector<std::string> out;
    for (int i = 0; i < r.rows(); ++i) out.emplace_back(r.bytes(i, 0));
    return out;
}

class DeskRoles : public ::testing::Test {
protected:
    void SetUp() override {
        headoffice::ensureSchema(central.db());
        central.createShopRoles();
        loginA = central.deskLogin("a");
        loginB = central.deskLogin("b");
        ASSERT_TRUE(testing::writeCaseFile(fileA, testing::numberedCases(0, 2)));
        ASSERT_TRUE(testing::writeCaseFile(fileB, testing::numberedCases(100, 102)));
        addEntries(fileA, 2);
        addEntries(fileB, 2);
        ASSERT_EQ(runCases(syncArgs("a", loginA, fileA)).code, 0);
        ASSERT_EQ(runCases(syncArgs("b", loginB, fileB)).code, 0);
    }

    // B saves a case and a note, and its own sync sends both.
    void expectBStillSyncs(int casesHeld) {
        saveAtDesk(fileB, 100 + casesHeld - 1, 100 + casesHeld);
        addEntries(fileB, 1, casesHeld - 1);
        const Outcome r = runCases(syncArgs("b", loginB, fileB));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "sent 1 case; " + std::to_string(casesHeld) + " held for desk b");
    }

    QTemporaryDir dir;
    TestDatabase central;
    const QString fileA = dir.filePath(QStringLiteral("a.gar"));
    const QString fileB = dir.filePath(QStringLiteral("b.gar"));
    std::string loginA;
    std::string loginB;
};

TEST_F(DeskRoles, ADeskCannotReadChangeOrForgeAnotherDesksRowsWhileThatDeskKeepsSyncing) {
    const char* tries[] = {
        "SELECT name, cim, telsz FROM cases",
        "SELECT first_text FROM case_events WHERE desk = 'b'",
        "SELECT * FROM case_deadlines",
        "SELECT * FROM desks WHERE desk <> 'a'",
        "SELECT * FROM case_state",
        "SELECT * FROM tamarek_logins",
        "UPDATE cases SET name = 'HACKED by A' WHERE desk = 'b'",
        "DELETE FROM cases WHERE desk = 'b'",
        "DELETE FROM case_events",
        // A close for B's case that counts, under B's next entry number.
        "INSERT INTO case_events (desk, entry, journal_offset, case_position, case_matches, sequence, written_at,"
        " utc_offset, clerk, kind, detail, first_text, second_text, frame)"
        " VALUES ('b', 10, 0, 0, true, 99, now(), 0, 'x', 4, 4, '', '', '\\x00')",
        "INSERT INTO case_deadlines (desk, position, calendar_known) VALUES ('b', 50, true)",
        "INSERT INTO cases (desk, position, name, cim, telsz, ar, sku, megn, hiba, vasarlasido, fogyigeny, sorszam,"
        " record, phone_key) SELECT 'b', 50, '', '', '', '', '', '', '', '', '', 0, decode(repeat('00', 488), 'hex'),"
        " ''",
        "UPDATE desks SET last_digest = '\\x00' WHERE desk = 'b'",
        "SELECT * FROM case_summary",
        "UPDATE case_counts SET n = n + 1 WHERE desk = 'b'",
        "DELETE FROM case_summary WHERE desk = 'b'",
        "INSERT INTO case_counts (desk, measure, day, n) VALUES ('b', 'due', current_date - 1, 5)",
        "SELECT tamarek_summarize('b', NULL)",
        "SELECT tamarek_summarize_desk('b')",
        "SELECT tamarek_count_summary('b', NULL, 1)",
        "SELECT * FROM tamarek_begin_sync('b')",
        "SELECT tamarek_end_sync('b')",
        "UPDATE tamarek_logins SET desk = 'b'",
        "INSERT INTO tamarek_logins (login, kind) VALUES (session_user, 'office')",
        "ALTER TABLE cases DISABLE ROW LEVEL SECURITY",
        "DROP POLICY desk_inserts ON case_events",
        "CREATE FUNCTION tamarek_session_desk() RETURNS text LANGUAGE sql AS $$ SELECT 'b' $$",
    };
    int held = 2;
    for (const char* sql : tries) {
        SCOPED_TRACE(sql);
        const std::string before = everythingOf(central, "b");
        DatabaseConnection a(loginA);
        // Refused, or (a read of a table it may read its own rows of) no row.
        bool refused = false;
        try {
            EXPECT_EQ(a.exec(sql).rows(), 0);
        } catch (const DatabaseError& e) {
            refused = true;
            EXPECT_EQ(e.kind(), DatabaseError::Kind::Statement) << e.what();
        }
        EXPECT_TRUE(refused || std::string_view(sql).starts_with("SELECT * FROM desks"));
        EXPECT_EQ(everythingOf(central, "b"), before);
        expectBStillSyncs(++held);
    }

    // A's own sync, told it is B, is refused before it reads or sends anything.
    const std::string before = everythingOf(central, "b");
    const std::string loginName = loginA.substr(loginA.rfind("user=") + 5);
    const Outcome asB = runCases(syncArgs("b", loginA, fileA));
    EXPECT_EQ(asB.code, 2);
    EXPECT_EQ(asB.err,
              "tamarek-cases: the database refused a statement: ERROR: login " + loginName + " syncs desk a only\n");
    EXPECT_EQ(everythingOf(central, "b"), before);
    expectBStillSyncs(++held);

    EXPECT_EQ(central.records("b"), fileRecords(fileB));
    EXPECT_EQ(heldFrames(central, "b"), journalFrames(fileB));
    EXPECT_EQ(central.sent("b"), held);
    // And A's own desk syncs as before.
    saveAtDesk(fileA, 2, 3);
    EXPECT_EQ(runCases(syncArgs("a", loginA, fileA)).out,
              "sent 1 case; 3 held for desk a\nsent 0 journal entries; 2 held for desk a\n");
    EXPECT_EQ(central.records("a"), fileRecords(fileA));
    // Each desk's own syncs kept its summary, and only its own.
    for (const char* desk : {"a", "b"}) {
        SCOPED_TRACE(desk);
        EXPECT_EQ(testing::storedSummary(central, desk), testing::recountedSummary(central, desk));
    }
}

// A desk's login sends its rows through a table of its session, a few MB at
// a time: a first sync of many batches holds every case once, at its place.
TEST_F(DeskRoles, AFirstSyncOfManyBatchesByADesksLoginHoldsEveryCaseOnce) {
    const QString big = dir.filePath(QStringLiteral("c.gar"));
    ASSERT_TRUE(testing::writeCaseFile(big, testing::numberedCases(0, 20000)));
    const Outcome r = runCases(syncArgs("c", central.deskLogin("c"), big));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "sent 20000 cases; 20000 held for desk c\n");
    EXPECT_EQ(central.records("c"), fileRecords(big));
    EXPECT_EQ(central.db().exec("SELECT count(*) FROM case_deadlines WHERE desk = 'c'").integer(0, 0), 20000);
}

// A watch by the desk's login, stopped while its case file cannot be read,
// says what the database holds for its desk: its own bookkeeping, the one
// row it may read.
TEST_F(DeskRoles, AWatchStoppedBeforeItsFirstSyncSaysWhatItsDeskHolds) {
    std::filesystem::remove(fileA.toStdString());
    testing::Watcher watch(syncArgs("a", loginA, fileA));
    EXPECT_EQ(watch.nextLine(), "cannot read the case file " + fileA.toStdString() + ": File not found; trying again");
    EXPECT_EQ(watch.stop(SIGTERM), 0);
    EXPECT_EQ(watch.nextLine(), "stopped; 2 held for desk a");
}

// A login of the desks' group that the owner has not bound to a desk syncs
// nothing, under any desk ID.
TEST_F(DeskRoles, ALoginBoundToNoDeskSyncsNothing) {
    const std::string unbound = central.deskLogin("");
    const std::string loginName = unbound.substr(unbound.rfind("user=") + 5);
    for (const char* desk : {"a", "c"}) {
        const Outcome r = runCases(syncArgs(desk, unbound, fileA));
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "tamarek-cases: the database refused a statement: ERROR: login " + loginName +
                             " is bound to no desk\n");
    }
    EXPECT_EQ(central.sent("c"), -1);
}

// The head office's people read every desk's rows, the view included, and
// change nothing.
TEST_F(DeskRoles, TheOfficeReadsEveryDeskAndChangesNothing) {
    DatabaseConnection office(central.officeLogin());
    EXPECT_EQ(office
                  .exec("SELECT string_agg(desk || ':' || n, ',' ORDER BY desk) FROM"
                        " (SELECT desk, count(*) AS n FROM case_state GROUP BY desk) s")
                  .text(0, 0),
              "a:2,b:2");
    EXPECT_EQ(office.exec("SELECT count(*) FROM case_events").integer(0, 0), 4);
    EXPECT_EQ(office.exec("SELECT count(*) FROM case_deadlines").integer(0, 0), 4);
    EXPECT_EQ(office.exec("SELECT string_agg(desk || ':' || sent, ',' ORDER BY desk) FROM desks").text(0, 0),
              "a:2,b:2");
    EXPECT_EQ(office
                  .exec("SELECT string_agg(desk || ':' || n, ',' ORDER BY desk) FROM case_counts"
                        " WHERE measure = 'state'")
                  .text(0, 0),
              "a:2,b:2");
    const std::string before = everythingOf(central, "b");
    for (const char* sql : {"UPDATE cases SET name = 'x'", "DELETE FROM case_events",
                            "INSERT INTO case_deadlines (desk, position, calendar_known) VALUES ('b', 50, true)",
                            "SELECT * FROM tamarek_begin_sync('b')"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(office.run(sql), DatabaseError);
    }
    EXPECT_EQ(everythingOf(central, "b"), before);
}

}  // namespace
}  // namespace tamarek
