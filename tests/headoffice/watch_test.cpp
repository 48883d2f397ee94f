// sync --watch: a case saved at the desk reaches the database within a
// second, a database that goes away and comes back is waited for with one
// line for each change, and SIGTERM or SIGINT stop it cleanly.
#include "central_test_db.h"
#include "desk_cases.h"
#include "headoffice/database_connection.h"
#include "sync_program.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace tamarek {
namespace {

using testing::fileRecords;
using testing::OwnServer;
using testing::syncArgs;
using testing::TestDatabase;
using testing::Watcher;
using Clock = std::chrono::steady_clock;

// A desk's case file in a folder of its own, and a database of the
// suite's server to watch it into.
class SyncWatch : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("garanciális_ügyek.gar"));
};

// Long enough for anything on the busiest machine; a wait ends as soon as
// its line comes.
constexpr std::chrono::seconds kGenerous{120};

// A watch on a file of `cases` cases (two or more), once it has said its first sync.
void expectStarted(Watcher& watch, int cases, const QString& file) {
    EXPECT_EQ(watch.nextLine(),
              "sent " + std::to_string(cases) + " cases; " + std::to_string(cases) + " held for desk w");
    EXPECT_EQ(watch.nextLine(), "watching " + file.toStdString() + " for desk w");
}

// Saves at the desk, one after another, from case `from` to 5: the watch
// says each one sent, and the database then holds it. How soon a save
// arrives is measured by bench/watch_latency.sh, not here: on a busy machine
// any bound would be a guess.
void expectSavesSeen(Watcher& watch, TestDatabase& central, const QString& file, int from) {
    for (int i = from; i < 5; ++i) {
        testing::saveAtDesk(file, i, i + 1);
        EXPECT_EQ(watch.nextLine(kGenerous), "sent 1 case; " + std::to_string(i + 1) + " held for desk w");
        EXPECT_EQ(central.sent("w"), i + 1) << "case " << i;
    }
}

TEST_F(SyncWatch, SeesEachCaseSavedAtTheDesk) {
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 2)));
    Watcher watch(syncArgs("w", central.conninfo(), file));
    expectStarted(watch, 2, file);
    expectSavesSeen(watch, central, file, 2);
    EXPECT_EQ(watch.stop(SIGTERM), 0);
    EXPECT_EQ(watch.nextLine(), "stopped; 5 held for desk w");
    EXPECT_EQ(watch.rest(), "");
    EXPECT_EQ(central.records("w"), fileRecords(file));
}

// A clerk adds entries to the journal and saves no case: the watch sends
// each entry (that a change of the journal wakes it, before its periodic
// look, is FileWatch's test).
TEST_F(SyncWatch, SeesEachJournalEntry) {
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 2)));
    Watcher watch(syncArgs("w", central.conninfo(), file));
    expectStarted(watch, 2, file);
    for (int i = 1; i <= 3; ++i) {
        testing::addEntries(file, 1);
        EXPECT_EQ(watch.nextLine(kGenerous), "sent 0 cases; 2 held for desk w");
        EXPECT_EQ(watch.nextLine(kGenerous), "sent 1 journal entry; " + std::to_string(i) + " held for desk w");
        EXPECT_EQ(central.db().exec("SELECT count(*) FROM case_events").integer(0, 0), i) << "entry " << i;
    }
    EXPECT_EQ(watch.stop(SIGTERM), 0);
}

// A stop asked for while a first sync of a large file is sending ends it
// between two chunks of rows, as psql cancels a COPY: the transaction is
// abandoned and the database holds what it held. The test holds the cases'
// table locked until the stop has been sent, so the stop comes, every time,
// while the sync waits to send its first chunk.
TEST_F(SyncWatch, AStopWhileALargeFirstSyncSendsAbandonsItBetweenChunks) {
    // The tables, made by another desk's sync.
    const QString other = dir.filePath(QStringLiteral("other.gar"));
    ASSERT_TRUE(testing::writeCaseFile(other, testing::numberedCases(0, 1)));
    ASSERT_EQ(testing::runCases(syncArgs("other", central.conninfo(), other)).code, 0);
    // Some twenty chunks of rows.
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 5000)));

    headoffice::DatabaseConnection locker(central.conninfo());
    locker.run("BEGIN");
    locker.run("LOCK TABLE cases IN SHARE MODE");
    Watcher watch(syncArgs("w", central.conninfo(), file));
    headoffice::DatabaseConnection looker(central.conninfo());
    const auto deadline = Clock::now() + kGenerous;
    bool waiting = false;
    while (!waiting && Clock::now() < deadline) {
        waiting = looker
                      .exec(
                          "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                          " AND query LIKE 'COPY%'")
                      .integer(0, 0) > 0;
        if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(waiting) << "the sync never came to its COPY";
    watch.send(SIGTERM);
    // The stop is the program's before it can send a row: its handler runs
    // as soon as it is scheduled, and it is blocked until the lock goes.
    locker.run("COMMIT");
    EXPECT_EQ(watch.exitCode(), 0);
    EXPECT_EQ(watch.nextLine(), "stopped; 0 held for desk w");
    EXPECT_EQ(watch.rest(), "");
    EXPECT_EQ(central.rowCount("w"), 0);
    EXPECT_EQ(central.sent("w"), -1);
}

// The service's folder holds a link to the desk's file, which lies elsewhere.
TEST_F(SyncWatch, SeesACaseSavedThroughALinkIntoAnotherFolder) {
    QTemporaryDir serviceDir;
    const QString link = serviceDir.filePath(QStringLiteral("garanciális_ügyek.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 2)));
    std::filesystem::create_symlink(file.toStdString(), link.toStdString());
    Watcher watch(syncArgs("w", central.conninfo(), link));
    expectStarted(watch, 2, link);
    expectSavesSeen(watch, central, file, 2);
    EXPECT_EQ(watch.stop(SIGTERM), 0);
    EXPECT_EQ(watch.nextLine(), "stopped; 5 held for desk w");
    EXPECT_EQ(central.records("w"), fileRecords(file));
}

TEST_F(SyncWatch, WaitsForACaseFileThatIsNotThereYet) {
    Watcher watch(syncArgs("w", central.conninfo(), file));
    EXPECT_EQ(watch.nextLine(), "cannot read the case file " + file.toStdString() + ": File not found; trying again");
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 1)));
    EXPECT_EQ(watch.nextLine(), "the case file can be read again");
    EXPECT_EQ(watch.nextLine(), "sent 1 case; 1 held for desk w");
    EXPECT_EQ(watch.nextLine(), "watching " + file.toStdString() + " for desk w");
    EXPECT_EQ(watch.stop(SIGTERM), 0);
    EXPECT_EQ(watch.nextLine(), "stopped; 1 held for desk w");
}

TEST_F(SyncWatch, AFileThatNoLongerContinuesWhatWasSentEndsTheWatchWithStatus1) {
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 3)));
    Watcher watch(syncArgs("w", central.conninfo(), file));
    expectStarted(watch, 3, file);
    // An old backup put back in one step (renamed over the file), so the
    // watch cannot catch it half-written.
    const QString backup = dir.filePath(QStringLiteral("backup.gar"));
    ASSERT_TRUE(testing::writeCaseFile(backup, testing::numberedCases(0, 2)));
    std::filesystem::rename(backup.toStdString(), file.toStdString());
    EXPECT_EQ(watch.exitCode(), 1);
    EXPECT_EQ(watch.rest(),
              "tamarek-cases: desk w: the case file does not continue what was sent: it holds 2 whole "
              "records but 3 were sent, so position 2 is missing from it; nothing was sent\n");
    EXPECT_EQ(central.sent("w"), 3);
}

// A server that goes away: stopped by its administrator ("halt": it says
// goodbye with an error) or crashed ("crash": its last words are a warning
// to every session, which is not the program's to print).
class SyncWatchOwnServer : public ::testing::TestWithParam<const char*> {};

TEST_P(SyncWatchOwnServer, WaitsForAStoppedServerWithOneLineAndSendsWhenItIsBack) {
    QTemporaryDir dir;
    OwnServer server(dir.filePath(QStringLiteral("server")));
    TestDatabase central(server.folder());
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 2)));
    Watcher watch(syncArgs("w", central.conninfo(), file));
    expectStarted(watch, 2, file);

    // The test server does not wait for its log at a commit: what the first
    // sync committed is made to outlive a crash.
    central.db().run("CHECKPOINT");
    central.disconnect();
    ASSERT_EQ(server.script(GetParam()), 0);
    testing::saveAtDesk(file, 2, 3);
    const std::string away = watch.nextLine();
    EXPECT_EQ(away.rfind("database unreachable: ", 0), 0u) << away;
    EXPECT_EQ(away.substr(away.size() - 14), "; trying again") << away;
    // Several attempts fail meanwhile; none of them prints a line.
    EXPECT_EQ(watch.nextLine(std::chrono::milliseconds(1500)), "(none)");
    testing::saveAtDesk(file, 3, 4);
    ASSERT_EQ(server.script("resume"), 0);
    EXPECT_EQ(watch.nextLine(), "database reachable again");
    EXPECT_EQ(watch.nextLine(), "sent 2 cases; 4 held for desk w");

    EXPECT_EQ(watch.stop(SIGINT), 0);
    EXPECT_EQ(watch.nextLine(), "stopped; 4 held for desk w");
    EXPECT_EQ(watch.rest(), "");
    EXPECT_EQ(central.records("w"), fileRecords(file));
}

INSTANTIATE_TEST_SUITE_P(Stopped, SyncWatchOwnServer, ::testing::Values("halt", "crash"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(SyncWatch, TablesOfAnotherVersionEndTheWatchWithStatus1) {
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 1)));
    ASSERT_EQ(testing::runCases(syncArgs("w", central.conninfo(), file)).code, 0);
    central.db().run("UPDATE tamarek_schema SET version = 6");
    Watcher watch(syncArgs("w", central.conninfo(), file));
    EXPECT_EQ(watch.exitCode(), 1);
    EXPECT_EQ(watch.rest(),
              "tamarek-cases: the database's tables are of version 6; this tamarek-cases knows version 5\n");
}

// A refusal that would refuse again ends the watch with one line and status
// 2, so that the service shows as failed: a constraint the new case breaks,
// and a role that may not write.
TEST_F(SyncWatch, ARefusalThatCannotPassEndsTheWatchWithOneLineAndStatus2) {
    const std::string reader = "reader_" + central.name();
    const struct {
        const char* name;
        std::string sql;  // run by the owner once case 0 is held
        std::string user;
        std::string line;
    } cases[] = {
        {"constraint", "ALTER TABLE cases ADD CONSTRAINT no_second CHECK (position < 1) NOT VALID", "",
         "tamarek-cases: the database refused the cases: ERROR: new row for relation \"cases\" violates check "
         "constraint \"no_second\""},
        {"permission", "CREATE ROLE " + reader + " LOGIN; GRANT SELECT ON tamarek_schema TO " + reader, reader,
         "tamarek-cases: the database refused a statement: ERROR: permission denied for function tamarek_begin_sync"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase db;
        QTemporaryDir folder;
        const QString cases = folder.filePath(QStringLiteral("cases.gar"));
        ASSERT_TRUE(testing::writeCaseFile(cases, testing::numberedCases(0, 1)));
        ASSERT_EQ(testing::runCases(syncArgs("w", db.conninfo(), cases)).code, 0);
        db.db().run(c.sql.c_str());
        testing::saveAtDesk(cases, 1, 2);
        Watcher watch(syncArgs("w", db.conninfo() + (c.user.empty() ? "" : " user=" + c.user), cases));
        EXPECT_EQ(watch.exitCode(), 2);
        const std::string rest = watch.rest();
        EXPECT_EQ(rest.rfind(c.line, 0), 0u) << rest;
        EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 1) << rest;
        EXPECT_EQ(db.sent("w"), 1);
        if (!c.user.empty()) db.db().run(("DROP OWNED BY " + c.user + "; DROP ROLE " + c.user).c_str());
    }
}

// A refusal that passes once another session lets go (here a lock held
// past the role's lock_timeout) is tried again, with one line that names
// the refusal once.
TEST_F(SyncWatch, ARefusalThatCanPassIsTriedAgainWithOneLine) {
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 2)));
    central.db().run(("ALTER DATABASE \"" + central.name() + "\" SET lock_timeout = '100ms'").c_str());
    Watcher watch(syncArgs("w", central.conninfo(), file));
    expectStarted(watch, 2, file);
    central.db().run("BEGIN; LOCK TABLE desks IN ACCESS EXCLUSIVE MODE");
    testing::saveAtDesk(file, 2, 3);
    const std::string retry = watch.nextLine();
    EXPECT_EQ(retry.rfind("the database refused a statement: ERROR: canceling statement due to lock timeout", 0), 0u)
        << retry;
    EXPECT_EQ(retry.find("refused", 30), std::string::npos) << retry;
    EXPECT_TRUE(retry.ends_with("; trying again")) << retry;
    central.db().run("ROLLBACK");
    EXPECT_EQ(watch.nextLine(), "database reachable again");
    EXPECT_EQ(watch.nextLine(), "sent 1 case; 3 held for desk w");
    EXPECT_EQ(watch.stop(SIGTERM), 0);
}

// Stopped while the case file cannot be read: the watch never synced, and
// says what the database holds for the desk all the same.
TEST_F(SyncWatch, StoppedBeforeItsFirstSyncItSaysWhatTheDatabaseHolds) {
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 3)));
    ASSERT_EQ(testing::runCases(syncArgs("w", central.conninfo(), file)).code, 0);
    std::filesystem::remove(file.toStdString());
    Watcher watch(syncArgs("w", central.conninfo(), file));
    EXPECT_EQ(watch.nextLine(), "cannot read the case file " + file.toStdString() + ": File not found; trying again");
    EXPECT_EQ(watch.stop(SIGTERM), 0);
    EXPECT_EQ(watch.nextLine(), "stopped; 3 held for desk w");
}

// A server that is down may come back; a string libpq cannot read never
// will, so the watch says so once and ends instead of trying for ever.
TEST_F(SyncWatch, AConnectionStringThatCannotBeReadEndsTheWatchAtOnce) {
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 1)));
    Watcher watch(syncArgs("w", "host=localhost password='S3cret", file));
    EXPECT_EQ(watch.exitCode(), 2);
    EXPECT_EQ(watch.rest(),
              "tamarek-cases: the connection string (--db) is not valid: a quoted value has no closing quote\n");
}

}  // namespace
}  // namespace tamarek
