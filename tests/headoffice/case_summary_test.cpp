// The summary the sync keeps for the head office's pages: after every
// commit it is what case_state says when counted afresh, and a sync that
// fails leaves it as it was. Its counts are summed with the day of whoever
// asks, so the same rows stay right as the days pass.
#include "central_test_db.h"
#include "desk_cases.h"
#include "summary_recount.h"
#include "sync_program.h"

#include "caselife/journal.h"
#include "caselife/journal_writer.h"
#include "headoffice/case_sync.h"
#include "headoffice/central_schema.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>

#include <stdexcept>

namespace tamarek {
namespace {

using caselife::NewEntry;
using testing::Outcome;
using testing::recountedSummary;
using testing::runCases;
using testing::storedSummary;
using testing::syncArgs;
using testing::TestDatabase;

// Today as the case file counts days (1899-12-30 is day 0).
int fileToday() { return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate())); }

// Cases dropped off over the last six weeks with every claim, so that their
// deadlines fall before, on and after today.
std::vector<TCaseRecord> recentCases(int from, int to) {
    const QString claims[] = {QStringLiteral("Csere"), QStringLiteral("Visszavétel"),
                              QStringLiteral("Szervizbe átvétel")};
    std::vector<TCaseRecord> out;
    for (int i = from; i < to; ++i)
        out.push_back(testing::caseRecord({.name = QStringLiteral("Vevő %1").arg(i),
                                           .fogyigeny = claims[i % 3],
                                           .datum = static_cast<double>(fileToday() - 42 + i % 43),
                                           .sorszam = i}));
    return out;
}

class CaseSummary : public ::testing::Test {
protected:
    // An entry about the case at `position`, written `daysAgo` days ago at noon UTC.
    caselife::AppendedEntry at(const QString& file, std::int64_t position, const NewEntry& e, int daysAgo) {
        const QDateTime noon(QDate::currentDate().addDays(-daysAgo), QTime(12, 0), QTimeZone::utc());
        return caselife::appendEntry(file.toStdString(), position, e,
                                     {noon.toMSecsSinceEpoch(), 60, QStringLiteral("Ági")});
    }
    void expectSummaryOf(const std::string& desk) {
        EXPECT_EQ(storedSummary(central, desk), recountedSummary(central, desk));
    }
    Outcome sync(const std::string& desk, const QString& file) {
        return runCases(syncArgs(desk, central.conninfo(), file));
    }

    QTemporaryDir dir;
    TestDatabase central;
    const QString fileA = dir.filePath(QStringLiteral("a.gar"));
    const QString fileB = dir.filePath(QStringLiteral("b.gar"));
};

// A first sync, then one of a few new cases and steps of old ones (a close,
// a close voided, which opens its case again, a trip to the service and
// back), then one that fails after sending its cases, and another desk's:
// each time the summary is the recount, and a desk's summary changes only
// with its own syncs.
TEST_F(CaseSummary, EqualsARecountAfterEverySyncAndAFailedOneLeavesIt) {
    ASSERT_TRUE(testing::writeCaseFile(fileA, recentCases(0, 30)));
    at(fileA, 0, NewEntry::closed(caselife::Settlement::Repaired, QStringLiteral("indok")), 20);
    at(fileA, 1, NewEntry::closed(caselife::Settlement::Refunded, QStringLiteral("nincs alkatrész")), 3);
    at(fileA, 2, NewEntry::sentToService(QStringLiteral("Szerviz Kft."), QStringLiteral("R-1")), 10);
    const auto wrongClose = at(fileA, 3, NewEntry::closed(caselife::Settlement::Rejected, QStringLiteral("x")), 5);
    ASSERT_EQ(sync("a", fileA).code, 0);
    const std::string first = storedSummary(central, "a");
    expectSummaryOf("a");

    ASSERT_TRUE(testing::writeCaseFile(fileA, recentCases(30, 40), true));
    at(fileA, 2, NewEntry::backFromService(), 2);
    at(fileA, 3, NewEntry::correction(wrongClose.sequence, QStringLiteral("tévedés")), 1);
    at(fileA, 5, NewEntry::closed(caselife::Settlement::Replaced, QStringLiteral("indok")), 0);
    at(fileA, 35, NewEntry::closed(caselife::Settlement::Repaired, QStringLiteral("indok")), 0);
    const Outcome next = sync("a", fileA);
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.out, "sent 10 cases; 40 held for desk a\nsent 4 journal entries; 8 held for desk a\n");
    EXPECT_NE(storedSummary(central, "a"), first);
    expectSummaryOf("a");

    // Fails after the cases and the deadlines went: nothing of it stays.
    const std::string before = storedSummary(central, "a");
    ASSERT_TRUE(testing::writeCaseFile(fileA, recentCases(40, 45), true));
    at(fileA, 6, NewEntry::closed(caselife::Settlement::Repaired, QStringLiteral("indok")), 0);
    headoffice::afterCasesSent = [] { throw std::runtime_error("the line went down"); };
    EXPECT_THROW(headoffice::syncCases(central.db(), "a", fileA.toStdString()), std::runtime_error);
    headoffice::afterCasesSent = nullptr;
    EXPECT_EQ(central.sent("a"), 40);
    EXPECT_EQ(storedSummary(central, "a"), before);
    expectSummaryOf("a");

    ASSERT_TRUE(testing::writeCaseFile(fileB, recentCases(100, 120)));
    at(fileB, 7, NewEntry::closed(caselife::Settlement::PriceReduced, QStringLiteral("indok")), 4);
    ASSERT_EQ(sync("b", fileB).code, 0);
    EXPECT_EQ(storedSummary(central, "a"), before);
    expectSummaryOf("b");

    // The failed sync's cases and entry come with the next one.
    ASSERT_EQ(sync("a", fileA).code, 0);
    EXPECT_EQ(central.sent("a"), 45);
    expectSummaryOf("a");
}

// A sync of many cases into a desk works the desk out whole, and gives the
// same as case by case.
TEST_F(CaseSummary, ABigSyncWorksTheDeskOutWholeAlike) {
    ASSERT_TRUE(testing::writeCaseFile(fileA, recentCases(0, 100)));
    ASSERT_EQ(sync("a", fileA).code, 0);
    ASSERT_TRUE(testing::writeCaseFile(fileA, recentCases(100, 5000), true));
    for (int p = 0; p < 5000; p += 500)
        at(fileA, p, NewEntry::closed(caselife::Settlement::Repaired, QStringLiteral("indok")), 0);
    ASSERT_EQ(sync("a", fileA).code, 0);
    EXPECT_EQ(central.sent("a"), 5000);
    expectSummaryOf("a");
}

// A desk worked out whole gives what case_state gives, and what case by
// case gives, over entries of every kind in many orders: several trips, a
// return with no sending before it, steps after a close, corrections of a
// close, of a sending, of a correction, of an entry written after them and
// of none, entries about a case no longer at their position, and days out
// of journal order and across midnight with the entry's UTC offset.
TEST_F(CaseSummary, WholeDeskEqualsCaseState) {
    ASSERT_TRUE(testing::writeCaseFile(fileA, recentCases(0, 60)));
    ASSERT_EQ(sync("a", fileA).code, 0);
    central.db().run(
        "INSERT INTO case_events (desk, entry, journal_offset, case_position, case_matches, sequence, written_at,"
        " utc_offset, clerk, kind, detail, first_text, second_text, voids, frame)"
        " SELECT 'a', 1000 + k * 60 + p, 0, p, (p + k) % 11 <> 0, 1000 + k * 60 + p,"
        "  date_trunc('day', now()) - ((p * 13 + k * 29) % 50) * interval '1 day' + interval '20 hours',"
        "  ((p + k) % 5 - 2) * 300, 'x', kind, 1 + (p + k) % 5, '', '',"
        "  CASE WHEN kind = 6 THEN 1000 + (CASE WHEN p % 7 = 0 THEN k + 1 ELSE k - 1 - p % 3 END) * 60 + p END,"
        "  '\\x00'"
        " FROM generate_series(0, 59) p, generate_series(0, 11) k,"
        "  LATERAL (SELECT (ARRAY[2, 1, 4, 2, 3, 4, 5, 6, 1, 2, 6, 4])[1 + (p + k * (1 + p % 5)) % 12] AS kind) x"
        " WHERE k < p % 12");
    central.db().run("SELECT tamarek_summarize('a', NULL)");
    EXPECT_EQ(
        testing::textOf(central, "SELECT string_agg(DISTINCT state, ', ') FROM case_summary WHERE desk = $1", "a"),
        "at service, closed, open, ready to collect");
    expectSummaryOf("a");
    const std::string whole = storedSummary(central, "a");
    central.db().run("SELECT tamarek_summarize('a', ARRAY(SELECT generate_series(0::bigint, 59)))");
    EXPECT_EQ(storedSummary(central, "a"), whole);
}

// Tables of version 4 holding cases gain the summary of every desk when the
// owner's sync brings them to version 5.
TEST_F(CaseSummary, TablesOfVersion4GetTheSummaryOfTheCasesHeld) {
    ASSERT_TRUE(testing::writeCaseFile(fileA, recentCases(0, 20)));
    ASSERT_TRUE(testing::writeCaseFile(fileB, recentCases(20, 30)));
    at(fileA, 4, NewEntry::closed(caselife::Settlement::Repaired, QStringLiteral("indok")), 6);
    ASSERT_EQ(sync("a", fileA).code, 0);
    ASSERT_EQ(sync("b", fileB).code, 0);
    // What version 4 had: no summary.
    central.db().run(
        "DROP FUNCTION tamarek_summarize(text, bigint[]); DROP FUNCTION tamarek_count_summary(text, bigint[], integer);"
        "DROP FUNCTION tamarek_summarize_desk(text);"
        "DROP VIEW case_summary_facts; DROP TABLE case_summary, case_counts; UPDATE tamarek_schema SET version = 4");
    const Outcome r = sync("a", fileA);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(central.db().exec("SELECT version FROM tamarek_schema").integer(0, 0), 5);
    EXPECT_EQ(central.db().exec("SELECT count(*) FROM case_summary").integer(0, 0), 30);
    expectSummaryOf("a");
    expectSummaryOf("b");
}

// The overview's numbers from the counts, with the day of the session's
// time zone, are case_state's for that day: from the far west, where it is
// still yesterday or today, to the far east, where it is a day or two
// later, over the same rows and no sync between.
TEST_F(CaseSummary, TheCountsGiveTheDaysNumbersWhateverTheDay) {
    ASSERT_TRUE(testing::writeCaseFile(fileA, recentCases(0, 43)));
    for (int p = 0; p < 43; p += 5)
        at(fileA, p, NewEntry::closed(caselife::Settlement::Repaired, QStringLiteral("indok")), p % 7);
    ASSERT_EQ(sync("a", fileA).code, 0);
    const char* fromCounts =
        "SELECT concat_ws(' ', sum(n) FILTER (WHERE measure = 'state'),"
        " sum(n) FILTER (WHERE measure = 'state' AND state <> 'closed'),"
        " sum(n) FILTER (WHERE measure = 'with deadline')"
        "  - coalesce(sum(n) FILTER (WHERE measure = 'due' AND day >= current_date), 0),"
        " coalesce(sum(n) FILTER (WHERE measure = 'due' AND day = current_date), 0),"
        " coalesce(sum(n) FILTER (WHERE measure = 'closed on' AND day >= date_trunc('month', current_date)), 0))"
        " FROM case_counts WHERE desk = 'a'";
    const char* fromView =
        "SELECT concat_ws(' ', count(*), count(*) FILTER (WHERE state <> 'closed'),"
        " count(*) FILTER (WHERE urgency = 'overdue'), count(*) FILTER (WHERE urgency = 'due today'),"
        " count(*) FILTER (WHERE closed_on >= date_trunc('month', current_date)))"
        " FROM case_state WHERE desk = 'a'";
    long long overdue = 0, within = 0;
    for (const char* zone : {"Etc/GMT+12", "UTC", "Etc/GMT-14"}) {
        SCOPED_TRACE(zone);
        central.db().run((std::string("SET TimeZone = '") + zone + "'").c_str());
        EXPECT_EQ(central.db().exec(fromCounts).text(0, 0), central.db().exec(fromView).text(0, 0));
        const auto u = central.db().exec(
            "SELECT count(*) FILTER (WHERE urgency = 'overdue'), count(*) FILTER (WHERE urgency = 'within'"
            " AND next_due IS NOT NULL) FROM case_state");
        overdue += u.integer(0, 0);
        within += u.integer(0, 1);
    }
    // Not a comparison of nothings: some cases are late, and some are not yet.
    EXPECT_GT(overdue, 0);
    EXPECT_GT(within, 0);
}

}  // namespace
}  // namespace tamarek
