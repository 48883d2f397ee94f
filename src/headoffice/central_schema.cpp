#include "headoffice/central_schema.h"

#include "casetext/phone_key.h"
#include "headoffice/case_sync.h"
#include "headoffice/database_connection.h"
#include "store/translation.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <string>

namespace tamarek::headoffice {
namespace {

// Any fixed number does; it only has to be the same in every sync so that
// two first syncs do not both create the tables.
constexpr const char* kSchemaLockSql = "SELECT pg_advisory_xact_lock(7310036583871000001)";

// What fieldColumns() lists of each field: its name, for COPY, or its name
// and type, for CREATE TABLE.
enum class ColumnList { Names, Definitions };

// ", name text NOT NULL, cim text NOT NULL, ..., sorszam integer NOT NULL"
std::string fieldColumns(ColumnList list) {
    std::string s;
    for (const CaseField& f : kCaseFields) {
        s += ", ";
        s += f.name;
        if (list == ColumnList::Names) continue;
        switch (f.kind) {
        case FieldKind::Text: s += " text NOT NULL"; break;
        case FieldKind::Date: s += " date"; break;  // NULL when the stored value is no date
        case FieldKind::Serial: s += " integer NOT NULL"; break;
        }
    }
    return s;
}

}  // namespace

namespace {

// The columns the sync's rows carry, in COPY order, as "name type, ...".
std::string caseColumnTypes() {
    return "desk text, position bigint" + fieldColumns(ColumnList::Definitions) + ", record bytea, phone_key text";
}
constexpr const char* kEventColumnTypes =
    "desk text, entry bigint, journal_offset bigint, case_position bigint, case_matches boolean, sequence bigint,"
    " written_at timestamptz, utc_offset smallint, clerk text, kind smallint, detail smallint, first_text text,"
    " second_text text, voids bigint, frame bytea";
constexpr const char* kDeadlineColumnTypes =
    "desk text, position bigint, answer_due date, repair_due date, quick_replacement boolean, warranty_end date,"
    " claim_after_warranty boolean, calendar_known boolean";

// "desk, position, ..." of "desk text, position bigint, ...", for a list of
// plain types (no commas inside a type).
std::string namesOf(const std::string& columnTypes) {
    std::string names;
    std::size_t at = 0;
    while (at < columnTypes.size()) {
        const std::size_t end = std::min(columnTypes.find(',', at), columnTypes.size());
        std::string column = columnTypes.substr(at, end - at);
        column.erase(0, column.find_first_not_of(' '));
        names += (names.empty() ? "" : ", ") + column.substr(0, column.find(' '));
        at = end + 1;
    }
    return names;
}

struct RowTableSql {
    std::string copy;            // straight into the table
    std::string createIncoming;  // the session's own table of the same columns
    std::string copyIncoming;    // into that one
    std::string moveIncoming;    // from that one into the table, checked by its policies
};

RowTableSql rowTableSql(const std::string& table, const std::string& columnTypes) {
    const std::string names = namesOf(columnTypes);
    const std::string incoming = "pg_temp.incoming_" + table;
    return {"COPY " + table + " (" + names + ") FROM STDIN (FORMAT binary)",
            "CREATE TEMPORARY TABLE IF NOT EXISTS incoming_" + table + " (" + columnTypes + ") ON COMMIT DELETE ROWS",
            "COPY " + incoming + " (" + names + ") FROM STDIN (FORMAT binary)",
            "INSERT INTO " + table + " (" + names + ") SELECT " + names + " FROM " + incoming};
}

const RowTableSql& sqlOf(RowTable table) {
    static const RowTableSql cases = rowTableSql("cases", caseColumnTypes());
    static const RowTableSql events = rowTableSql("case_events", kEventColumnTypes);
    static const RowTableSql deadlines = rowTableSql("case_deadlines", kDeadlineColumnTypes);
    switch (table) {
    case RowTable::Cases: return cases;
    case RowTable::Events: return events;
    case RowTable::Deadlines: break;
    }
    return deadlines;
}

}  // namespace

const std::string& copyCasesSql() { return sqlOf(RowTable::Cases).copy; }
const std::string& copyEventsSql() { return sqlOf(RowTable::Events).copy; }
const std::string& copyDeadlinesSql() { return sqlOf(RowTable::Deadlines).copy; }
const std::string& createIncomingSql(RowTable table) { return sqlOf(table).createIncoming; }
const std::string& copyIncomingSql(RowTable table) { return sqlOf(table).copyIncoming; }
const std::string& moveIncomingSql(RowTable table) { return sqlOf(table).moveIncoming; }

const std::string& createSchemaSql() {
    static const std::string sql =
        "CREATE TABLE tamarek_schema (version integer NOT NULL);"
        "INSERT INTO tamarek_schema (version) VALUES (1);"
        // Desk IDs compare byte by byte: the same ID whatever the server's
        // locale, and the primary key's index is kept without collation
        // rules (a first sync of a million cases is a fifth faster or more).
        "CREATE TABLE desks ("
        " desk text COLLATE \"C\" PRIMARY KEY,"
        " sent bigint NOT NULL DEFAULT 0 CHECK (sent >= 0),"
        " last_digest bytea,"
        " updated_at timestamptz NOT NULL DEFAULT now());"
        "CREATE TABLE cases ("
        " desk text COLLATE \"C\" NOT NULL,"
        " position bigint NOT NULL CHECK (position >= 0)" +
        fieldColumns(ColumnList::Definitions) +
        ", record bytea NOT NULL CHECK (length(record) = " + std::to_string(kRecordSize) +
        "),"
        " received_at timestamptz NOT NULL DEFAULT now(),"
        " PRIMARY KEY (desk, position));";
    return sql;
}

namespace {

// A text as one field of COPY's CSV: in double quotes, each one doubled.
void appendCsvField(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// Version 2: phone_key, filled for the rows already held from their
// telsz, each spelling's key worked out here by the same PhoneKey the sync
// and the report use (a key needs only the text's ASCII digits and "+",
// which the decoded text keeps as the record has them). One statement per
// spelling would take hours on a big table: the keys go to a temporary
// table in one COPY and into cases in one UPDATE.
void migrateToVersion2(DatabaseConnection& db) {
    db.run(
        "ALTER TABLE cases ADD COLUMN phone_key text COLLATE \"C\";"
        "CREATE TEMPORARY TABLE phone_keys (telsz text NOT NULL, phone_key text NOT NULL) ON COMMIT DROP");
    const QueryResult spellings = db.exec("SELECT DISTINCT telsz FROM cases");
    db.copyBegin("COPY phone_keys (telsz, phone_key) FROM STDIN (FORMAT csv)");
    std::string rows;
    for (int i = 0; i < spellings.rows(); ++i) {
        const std::string_view telsz = spellings.text(i, 0);
        const PhoneKey key = PhoneKey::of(QString::fromUtf8(telsz.data(), static_cast<qsizetype>(telsz.size())));
        appendCsvField(rows, telsz);
        rows += ',';
        appendCsvField(rows, key.digits());
        rows += '\n';
        if (rows.size() >= 1 << 18 || i + 1 == spellings.rows()) {
            db.copyData(rows.data(), rows.size());
            rows.clear();
        }
    }
    db.copyEnd();
    db.run(
        "UPDATE cases SET phone_key = k.phone_key FROM phone_keys k WHERE cases.telsz = k.telsz;"
        "ALTER TABLE cases ALTER COLUMN phone_key SET NOT NULL");
}

// The view of each case's state. An entry counts when it is about the case
// the desk holds at its position (the sync compares the digests) and no
// correction voids it; a correction voids one earlier entry of its case
// that is not itself a correction.
//
// Version 3 took the last trip to or from the service and the last close,
// whatever came before them, the day a deadline was met from the first entry
// in journal order, and filled that day for a case without the deadline.
// From version 4 on it is as `status` has it (docs/case-life.md): the
// entries that count are folded by the step rules, in journal order, and a
// deadline's day is the earliest of the entries that meet it, only for a
// case that has the deadline. The step rules come down to three facts the
// view can take from windows instead of a fold entry by entry:
// - the first close that counts settles the case; every step after it is
//   refused (a note changes nothing anyway);
// - before it, the case is at a service exactly when its last trip was a
//   sending (a second sending is refused, and so is a return from no
//   service), so a return counts only when the trip before it was a sending:
//   a return whose sending was voided is a step out of turn;
// - a case not at a service is ready to collect once a return has counted,
//   and open before.
// The end of a sync, in tamarek_end_sync of every version: the desk's row
// records what the database now holds of its cases, deadlines and entries,
// and the digests of the last ones, for the next sync to check.
constexpr const char* kRecordWhatWasSent =
    "  UPDATE desks d SET sent = coalesce(c.n, 0), last_digest = c.digest,"
    "   deadlines_sent = coalesce((SELECT x.position + 1 FROM case_deadlines x WHERE x.desk = p_desk"
    "    ORDER BY x.position DESC LIMIT 1), 0),"
    "   events_sent = coalesce(e.n, 0), events_end = coalesce(e.stop, 0), last_event_digest = e.digest,"
    "   updated_at = now()"
    "  FROM (SELECT 1) one"
    "  LEFT JOIN LATERAL (SELECT x.position + 1 AS n, sha256(x.record) AS digest FROM cases x"
    "   WHERE x.desk = p_desk ORDER BY x.position DESC LIMIT 1) c ON true"
    "  LEFT JOIN LATERAL (SELECT x.entry + 1 AS n, x.journal_offset + length(x.frame) AS stop,"
    "   sha256(x.frame) AS digest FROM case_events x WHERE x.desk = p_desk ORDER BY x.entry DESC LIMIT 1) e"
    "   ON true"
    "  WHERE d.desk = p_desk;";

std::string caseStateViewSql(int version) {
    const bool v3 = version == 3;
    return std::string(v3 ? "CREATE VIEW case_state AS"
                          : "CREATE OR REPLACE VIEW case_state WITH (security_invoker = true) AS") +
           " WITH counted AS ("
           "  SELECT e.desk, e.case_position AS position, e.entry, e.kind, e.detail,"
           "   ((e.written_at AT TIME ZONE 'UTC') + e.utc_offset * interval '1 minute')::date AS day"
           "  FROM case_events e"
           "  WHERE e.case_matches AND e.kind <> 6 AND NOT EXISTS ("
           "   SELECT 1 FROM case_events c"
           "   WHERE c.desk = e.desk AND c.case_position = e.case_position AND c.case_matches AND c.kind = 6"
           "    AND c.voids = e.sequence AND c.sequence > e.sequence))," +
           (v3 ? " life AS ("
                 "  SELECT desk, position,"
                 "   (array_agg(day ORDER BY entry) FILTER (WHERE kind IN (3, 4)))[1] AS answered_on,"
                 "   (array_agg(day ORDER BY entry) FILTER (WHERE kind IN (2, 4)))[1] AS repaired_on,"
                 "   (array_agg(day ORDER BY entry DESC) FILTER (WHERE kind = 4))[1] AS closed_on,"
                 "   (array_agg(detail ORDER BY entry DESC) FILTER (WHERE kind = 4))[1] AS settled,"
                 "   (array_agg(kind ORDER BY entry DESC) FILTER (WHERE kind IN (1, 2)))[1] AS last_trip"
                 "  FROM counted GROUP BY desk, position),"
               // Each entry with the case's first close and, for a trip,
               // the trip before it; then the entries up to that close.
               // last_trip is then 1 for a case at a service, 2 for one
               // back from it.
               : " steps AS ("
                 "  SELECT *,"
                 "   min(entry) FILTER (WHERE kind = 4) OVER (PARTITION BY desk, position) AS first_close,"
                 "   lag(kind) OVER (PARTITION BY desk, position, kind IN (1, 2) ORDER BY entry) AS trip_before"
                 "  FROM counted),"
                 " life AS ("
                 "  SELECT desk, position,"
                 "   min(day) FILTER (WHERE kind IN (3, 4)) AS answered_on,"
                 "   min(day) FILTER (WHERE kind = 4 OR (kind = 2 AND trip_before = 1)) AS repaired_on,"
                 "   min(day) FILTER (WHERE kind = 4) AS closed_on,"
                 "   min(detail) FILTER (WHERE kind = 4) AS settled,"
                 "   CASE WHEN (array_agg(kind ORDER BY entry DESC) FILTER (WHERE kind IN (1, 2)))[1] = 1 THEN 1"
                 "    WHEN bool_or(kind = 2 AND trip_before = 1) THEN 2 END AS last_trip"
                 "  FROM steps WHERE first_close IS NULL OR entry <= first_close GROUP BY desk, position),") +
           " entries AS ("
           "  SELECT desk, case_position AS position, count(*) AS entries"
           "  FROM case_events WHERE case_matches GROUP BY desk, case_position),"
           " known AS ("
           "  SELECT c.desk, c.position, c.datum, c.fogyigeny,"
           "   CASE WHEN l.closed_on IS NOT NULL THEN 'closed' WHEN l.last_trip = 1 THEN 'at service'"
           "    WHEN l.last_trip = 2 THEN 'ready to collect' ELSE 'open' END AS state,"
           "   CASE l.settled WHEN 1 THEN 'repaired' WHEN 2 THEN 'replaced' WHEN 3 THEN 'price reduced'"
           "    WHEN 4 THEN 'refunded' WHEN 5 THEN 'rejected' END AS settlement," +
           (v3 ? "   d.answer_due, l.answered_on, d.repair_due, l.repaired_on, l.closed_on,"
               : "   d.answer_due, CASE WHEN d.answer_due IS NOT NULL THEN l.answered_on END AS answered_on,"
                 "   d.repair_due, CASE WHEN d.repair_due IS NOT NULL THEN l.repaired_on END AS repaired_on,"
                 "   l.closed_on,") +
           "   d.quick_replacement, d.warranty_end, d.claim_after_warranty, d.calendar_known,"
           "   coalesce(n.entries, 0) AS entries"
           "  FROM cases c"
           "  LEFT JOIN life l ON l.desk = c.desk AND l.position = c.position"
           "  LEFT JOIN entries n ON n.desk = c.desk AND n.position = c.position"
           "  LEFT JOIN case_deadlines d ON d.desk = c.desk AND d.position = c.position)"
           " SELECT k.*,"
           "  least(CASE WHEN answered_on IS NULL THEN answer_due END,"
           "        CASE WHEN repaired_on IS NULL THEN repair_due END) AS next_due,"
           "  CASE WHEN least(CASE WHEN answered_on IS NULL THEN answer_due END,"
           "                  CASE WHEN repaired_on IS NULL THEN repair_due END) < current_date THEN 'overdue'"
           "   WHEN least(CASE WHEN answered_on IS NULL THEN answer_due END,"
           "              CASE WHEN repaired_on IS NULL THEN repair_due END) = current_date THEN 'due today'"
           "   ELSE 'within' END AS urgency,"
           "  coalesce(closed_on, current_date) - datum AS days_open"
           " FROM known k;";
}

// Version 3: the journal's entries, each case's deadlines as the program
// works them out, and each case's state made of both.
void migrateToVersion3(DatabaseConnection& db) {
    db.run(
        "ALTER TABLE desks"
        " ADD COLUMN events_sent bigint NOT NULL DEFAULT 0 CHECK (events_sent >= 0),"
        " ADD COLUMN events_end bigint NOT NULL DEFAULT 0 CHECK (events_end >= 0),"
        " ADD COLUMN last_event_digest bytea,"
        " ADD COLUMN deadlines_sent bigint NOT NULL DEFAULT 0 CHECK (deadlines_sent >= 0);"
        "CREATE TABLE case_events ("
        " desk text COLLATE \"C\" NOT NULL,"
        " entry bigint NOT NULL CHECK (entry >= 0),"
        " journal_offset bigint NOT NULL,"
        " case_position bigint NOT NULL,"
        " case_matches boolean NOT NULL,"
        " sequence bigint NOT NULL,"
        " written_at timestamptz NOT NULL,"
        " utc_offset smallint NOT NULL,"
        " clerk text NOT NULL,"
        " kind smallint NOT NULL CHECK (kind BETWEEN 1 AND 6),"
        " detail smallint NOT NULL,"
        " first_text text NOT NULL,"
        " second_text text NOT NULL,"
        " voids bigint,"
        " frame bytea NOT NULL,"
        " received_at timestamptz NOT NULL DEFAULT now(),"
        " PRIMARY KEY (desk, entry));"
        "CREATE INDEX case_events_by_case ON case_events (desk, case_position);"
        "CREATE TABLE case_deadlines ("
        " desk text COLLATE \"C\" NOT NULL,"
        " position bigint NOT NULL,"
        " answer_due date,"
        " repair_due date,"
        " quick_replacement boolean,"
        " warranty_end date,"
        " claim_after_warranty boolean,"
        " calendar_known boolean NOT NULL,"
        " PRIMARY KEY (desk, position));");
    db.run(caseStateViewSql(3).c_str());
}

// Version 4: each desk's login bound to its desk, and row-level security on
// every table. The rows stay as they are.
//
// tamarek_logins, the owner's, binds a login role to its desk (kind 'desk')
// or lets it read every desk's rows (kind 'office'). The policies let a
// desk's login insert its own desk's rows and read its own desk's row of
// desks, and nothing else: it reads no other row, and updates or deletes
// none. What a sync must read and
// write of the bookkeeping goes through two functions that run as the owner
// and first check that the session's login is bound to the desk it names:
// tamarek_begin_sync locks the desk's row and returns what the sync needs
// (the counts and digests, the last record and where the last entry starts),
// and tamarek_end_sync sets the bookkeeping from the rows the desk holds, so
// it can say nothing the rows do not. A login bound to no desk may sync any
// desk only when it is the tables' owner (or a member of its role).
//
// The functions find their tables in the schema they were made in, and
// nothing the caller's search_path adds.
void migrateToVersion4(DatabaseConnection& db) {
    const std::string schema(db.exec("SELECT quote_ident(current_schema())").text(0, 0));
    const std::string definer = " SECURITY DEFINER SET search_path = " + schema + ", pg_temp";
    const std::string sql =
        "CREATE TABLE tamarek_logins ("
        " login name PRIMARY KEY,"
        " kind text NOT NULL CHECK (kind IN ('desk', 'office')),"
        " desk text COLLATE \"C\" UNIQUE,"
        " CHECK ((kind = 'desk') = (desk IS NOT NULL)));"
        // Session_user, not current_user: inside these functions the
        // current user is the owner, and SET ROLE does not change it.
        "CREATE FUNCTION tamarek_session_desk() RETURNS text LANGUAGE sql STABLE" +
        definer +
        " AS $$ SELECT desk FROM tamarek_logins WHERE login = session_user AND kind = 'desk' $$;"
        "CREATE FUNCTION tamarek_session_reads_all() RETURNS boolean LANGUAGE sql STABLE" +
        definer +
        " AS $$ SELECT EXISTS (SELECT 1 FROM tamarek_logins WHERE login = session_user AND kind = 'office') $$;"
        "CREATE FUNCTION tamarek_require_desk(p_desk text) RETURNS void LANGUAGE plpgsql STABLE" +
        definer +
        " AS $$ DECLARE bound text := tamarek_session_desk(); BEGIN"
        "  IF bound IS NULL THEN"
        "   IF NOT pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = 'desks'::regclass), 'USAGE')"
        "   THEN RAISE EXCEPTION 'login % is bound to no desk', session_user USING ERRCODE = '42501'; END IF;"
        "  ELSIF bound IS DISTINCT FROM p_desk THEN"
        "   RAISE EXCEPTION 'login % syncs desk % only', session_user, bound USING ERRCODE = '42501';"
        "  END IF; END $$;"
        "CREATE FUNCTION tamarek_begin_sync(p_desk text, OUT sent bigint, OUT last_digest bytea,"
        " OUT events_sent bigint, OUT events_end bigint, OUT last_event_digest bytea, OUT deadlines_sent bigint,"
        " OUT last_record bytea, OUT last_entry_offset bigint) LANGUAGE plpgsql VOLATILE" +
        definer +
        " AS $$ BEGIN"
        "  PERFORM tamarek_require_desk(p_desk);"
        "  INSERT INTO desks (desk) VALUES (p_desk) ON CONFLICT (desk) DO NOTHING;"
        // The row lock: a second sync of this desk waits here until the
        // first has committed, and then reads what that one left.
        "  SELECT d.sent, d.last_digest, d.events_sent, d.events_end, d.last_event_digest, d.deadlines_sent"
        "   INTO sent, last_digest, events_sent, events_end, last_event_digest, deadlines_sent"
        "   FROM desks d WHERE d.desk = p_desk FOR UPDATE;"
        "  SELECT c.record INTO last_record FROM cases c WHERE c.desk = p_desk AND c.position = sent - 1;"
        "  SELECT e.journal_offset INTO last_entry_offset FROM case_events e"
        "   WHERE e.desk = p_desk AND e.entry = events_sent - 1;"
        " END $$;"
        "CREATE FUNCTION tamarek_end_sync(p_desk text) RETURNS void LANGUAGE plpgsql VOLATILE" +
        definer +
        " AS $$ BEGIN"
        "  PERFORM tamarek_require_desk(p_desk);" +
        kRecordWhatWasSent +
        " END $$;"
        "REVOKE EXECUTE ON FUNCTION tamarek_require_desk(text), tamarek_begin_sync(text), tamarek_end_sync(text)"
        " FROM PUBLIC;"
        // Every table: a desk's login inserts its own desk's rows; an office
        // login reads every row; the owner, whom policies do not bind,
        // keeps the migrations. The subselects make each check one call per
        // statement, not one per row.
        "ALTER TABLE tamarek_schema ENABLE ROW LEVEL SECURITY;"
        "CREATE POLICY everyone_reads ON tamarek_schema FOR SELECT USING (true);"
        "ALTER TABLE tamarek_logins ENABLE ROW LEVEL SECURITY;"
        "ALTER TABLE desks ENABLE ROW LEVEL SECURITY;"
        "CREATE POLICY office_reads ON desks FOR SELECT USING ((SELECT tamarek_session_reads_all()));"
        "CREATE POLICY desk_reads_own ON desks FOR SELECT USING (desk = (SELECT tamarek_session_desk()));"
        "ALTER TABLE cases ENABLE ROW LEVEL SECURITY;"
        "CREATE POLICY office_reads ON cases FOR SELECT USING ((SELECT tamarek_session_reads_all()));"
        "CREATE POLICY desk_inserts ON cases FOR INSERT WITH CHECK (desk = (SELECT tamarek_session_desk()));"
        "ALTER TABLE case_events ENABLE ROW LEVEL SECURITY;"
        "CREATE POLICY office_reads ON case_events FOR SELECT USING ((SELECT tamarek_session_reads_all()));"
        "CREATE POLICY desk_inserts ON case_events FOR INSERT WITH CHECK (desk = (SELECT tamarek_session_desk()));"
        "ALTER TABLE case_deadlines ENABLE ROW LEVEL SECURITY;"
        "CREATE POLICY office_reads ON case_deadlines FOR SELECT USING ((SELECT tamarek_session_reads_all()));"
        "CREATE POLICY desk_inserts ON case_deadlines FOR INSERT"
        " WITH CHECK (desk = (SELECT tamarek_session_desk()));";
    db.run(sql.c_str());
    // The view reads the tables as the one who asks, policies and all, not
    // as its owner: a grant of it to a desk shows that desk nothing.
    db.run(caseStateViewSql(4).c_str());
}

// Version 5: what the head office's overview and overdue list count, kept
// by the sync in the transaction that sends the rows, so the two always
// agree after a commit and a sync that fails leaves both as they were.
//
// case_summary holds, for each case, what case_state says of it that does
// not depend on the day: its state, claim, next deadline, drop-off and close
// day. case_counts holds how many of a desk's cases share each value of
// those facts, in seven measures:
//   'state'          state, claim: every case
//   'with deadline'  every case with a next deadline
//   'due'            day = next deadline: every case with one
//   'due by kind'    state, claim, day = next deadline: every case with one
//   'closed on'      day = close day: every closed case
//   'days to close'  days = close day - drop-off day: every closed case with a drop-off day
//   'claims'         claim, day = the drop-off day's month: every case with a drop-off day
// "Overdue" (those with a deadline less those due from today on), "due
// today" and "closed this month" are then sums over a few dozen rows a desk
// with today's date, whatever day it is, and the median days to close
// follows from its histogram. 'due by kind' counts the overdue list, whose
// filters are the desk, the claim and the state.
//
// tamarek_summarize works a desk's rows out anew from case_state for the
// cases it is given (every case of the desk for NULL): it takes what they
// counted for out of case_counts, writes their new rows, and adds what
// they count for now. tamarek_end_sync calls it for the cases the sync sent
// and the cases its journal entries are about; it runs as the owner after
// checking the login's desk, so a desk's login keeps its own desk's summary
// and no other's, and cannot write it other than from the rows it holds.
std::string summarySql(const std::string& definer) {
    return "CREATE TABLE case_summary ("
           " desk text COLLATE \"C\" NOT NULL,"
           " position bigint NOT NULL,"
           " state text NOT NULL,"
           " claim text NOT NULL,"
           " next_due date,"
           " datum date,"
           " closed_on date,"
           " PRIMARY KEY (desk, position));"
           // The overdue list, longest overdue first.
           "CREATE INDEX case_summary_by_next_due ON case_summary (next_due, desk, position)"
           " WHERE next_due IS NOT NULL;"
           "CREATE TABLE case_counts ("
           " desk text COLLATE \"C\" NOT NULL,"
           " measure text NOT NULL"
           "  CHECK (measure IN ('state', 'with deadline', 'due', 'due by kind', 'closed on',"
           "   'days to close', 'claims')),"
           " state text,"
           " claim text,"
           " day date,"
           " days integer,"
           // No CHECK on n: INSERT ... ON CONFLICT checks the row it proposes,
           // and taking cases out proposes a negative count.
           " n bigint NOT NULL,"
           " UNIQUE NULLS NOT DISTINCT (desk, measure, state, claim, day, days));"
           // Today's rows of every desk: what falls due from today on, what closed this month.
           "CREATE INDEX case_counts_by_day ON case_counts (measure, day);"
           // What each case counts for: a row per measure it counts in.
           "CREATE VIEW case_summary_facts AS"
           " SELECT s.desk, s.position, f.measure, f.state, f.claim, f.day, f.days"
           " FROM case_summary s CROSS JOIN LATERAL (VALUES"
           "  ('state', s.state, s.claim, NULL::date, NULL::integer),"
           "  (CASE WHEN s.next_due IS NOT NULL THEN 'with deadline' END, NULL, NULL, NULL, NULL),"
           "  (CASE WHEN s.next_due IS NOT NULL THEN 'due' END, NULL, NULL, s.next_due, NULL),"
           "  (CASE WHEN s.next_due IS NOT NULL THEN 'due by kind' END, s.state, s.claim, s.next_due, NULL),"
           "  (CASE WHEN s.closed_on IS NOT NULL THEN 'closed on' END, NULL, NULL, s.closed_on, NULL),"
           "  (CASE WHEN s.closed_on - s.datum IS NOT NULL THEN 'days to close' END, NULL, NULL, NULL,"
           "   s.closed_on - s.datum),"
           "  (CASE WHEN s.datum IS NOT NULL THEN 'claims' END, NULL, s.claim,"
           "   date_trunc('month', s.datum)::date, NULL)) f (measure, state, claim, day, days)"
           " WHERE f.measure IS NOT NULL;"
           "REVOKE ALL ON case_summary_facts FROM PUBLIC;"
           "CREATE FUNCTION tamarek_count_summary(p_desk text, p_positions bigint[], p_sign integer) RETURNS void"
           " LANGUAGE sql VOLATILE" +
           definer +
           " AS $$ INSERT INTO case_counts (desk, measure, state, claim, day, days, n)"
           "  SELECT desk, measure, state, claim, day, days, p_sign * count(*) FROM case_summary_facts"
           "  WHERE desk = p_desk AND position = ANY (p_positions)"
           "  GROUP BY desk, measure, state, claim, day, days"
           "  ON CONFLICT (desk, measure, state, claim, day, days) DO UPDATE SET n = case_counts.n + excluded.n $$;"
           // A whole desk is worked out in one pass of its own, not through
           // case_state, whose plan for a whole desk fresh from a first sync
           // (tables with no statistics yet) sorts to disk and folds each
           // case's entries three times: the same facts, from one sort of the
           // entries by case and journal order. Each entry sees the entries
           // before it in its case: whether one was a close (it then counts
           // for nothing), and the last sending and last return (a return
           // counts when the last trip before it was a sending). The test
           // WholeDeskEqualsCaseState keeps it equal to case_state.
           // The counts then come from the summary rows in one grouping
           // pass, a set per measure (GROUPING gives which set a row is of).
           // 64 MB keeps a desk of a million cases as quick as four times as
           // much did (what does not fit goes to disk, read once), and many
           // desks' first syncs at once within a server's memory. The joins
           // of every case go by hash: fresh rows have no statistics, and the
           // planner, taking a desk for a few thousand cases, would look each
           // case's deadlines up one by one.
           "CREATE FUNCTION tamarek_summarize_desk(p_desk text) RETURNS void LANGUAGE plpgsql VOLATILE" +
           definer +
           " SET work_mem = '64MB' SET enable_nestloop = off"
           " AS $$ BEGIN"
           "   DELETE FROM case_counts c WHERE c.desk = p_desk;"
           "   DELETE FROM case_summary s WHERE s.desk = p_desk;"
           "   INSERT INTO case_summary (desk, position, state, claim, next_due, datum, closed_on)"
           "    WITH voided AS ("
           "     SELECT v.case_position, v.voids, max(v.sequence) AS by_sequence FROM case_events v"
           "     WHERE v.desk = p_desk AND v.case_matches AND v.kind = 6 AND v.voids IS NOT NULL"
           "     GROUP BY v.case_position, v.voids),"
           "    steps AS ("
           "     SELECT e.case_position AS position, e.entry, e.kind,"
           "      ((e.written_at AT TIME ZONE 'UTC') + e.utc_offset * interval '1 minute')::date AS day,"
           "      bool_or(e.kind = 4) OVER w AS closed_before,"
           "      max(e.entry) FILTER (WHERE e.kind = 1) OVER w > coalesce(max(e.entry) FILTER (WHERE e.kind = 2)"
           "       OVER w, -1) AS sent_before"
           "     FROM case_events e LEFT JOIN voided x ON x.case_position = e.case_position AND x.voids = e.sequence"
           "     WHERE e.desk = p_desk AND e.case_matches AND e.kind <> 6"
           "      AND (x.by_sequence IS NULL OR x.by_sequence <= e.sequence)"
           "     WINDOW w AS (PARTITION BY e.case_position ORDER BY e.entry"
           "      ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)),"
           "    life AS ("
           "     SELECT position,"
           "      min(day) FILTER (WHERE kind IN (3, 4)) AS answered_on,"
           "      min(day) FILTER (WHERE kind = 4 OR (kind = 2 AND sent_before)) AS repaired_on,"
           "      min(day) FILTER (WHERE kind = 4) AS closed_on,"
           "      CASE WHEN max(entry) FILTER (WHERE kind = 1) > coalesce(max(entry) FILTER (WHERE kind = 2), -1)"
           "       THEN 1 WHEN bool_or(kind = 2 AND sent_before) THEN 2 END AS last_trip"
           "     FROM steps WHERE closed_before IS NOT TRUE GROUP BY position)"
           "    SELECT c.desk, c.position,"
           "     CASE WHEN l.closed_on IS NOT NULL THEN 'closed' WHEN l.last_trip = 1 THEN 'at service'"
           "      WHEN l.last_trip = 2 THEN 'ready to collect' ELSE 'open' END,"
           "     c.fogyigeny,"
           "     least(CASE WHEN l.answered_on IS NULL THEN d.answer_due END,"
           "      CASE WHEN l.repaired_on IS NULL THEN d.repair_due END),"
           "     c.datum, l.closed_on"
           "    FROM cases c"
           "    LEFT JOIN life l ON l.position = c.position"
           "    LEFT JOIN case_deadlines d ON d.desk = c.desk AND d.position = c.position"
           "    WHERE c.desk = p_desk;"
           "   INSERT INTO case_counts (desk, measure, state, claim, day, days, n)"
           "    SELECT p_desk, g.measure, g.state, g.claim, g.day, g.days, g.n FROM ("
           "     SELECT CASE GROUPING(s.state, s.claim, s.next_due, s.closed_on, s.closed_on - s.datum,"
           "       date_trunc('month', s.datum)::date)"
           "       WHEN 15 THEN 'state' WHEN 63 THEN 'with deadline' WHEN 55 THEN 'due' WHEN 7 THEN 'due by kind'"
           "       WHEN 59 THEN 'closed on' WHEN 61 THEN 'days to close' WHEN 46 THEN 'claims' END AS measure,"
           "      s.state, s.claim,"
           "      coalesce(s.next_due, s.closed_on, date_trunc('month', s.datum)::date) AS day,"
           "      s.closed_on - s.datum AS days,"
           "      CASE GROUPING(s.state, s.claim, s.next_due, s.closed_on, s.closed_on - s.datum,"
           "       date_trunc('month', s.datum)::date) WHEN 63 THEN count(s.next_due) ELSE count(*) END AS n,"
           "      CASE GROUPING(s.state, s.claim, s.next_due, s.closed_on, s.closed_on - s.datum,"
           "       date_trunc('month', s.datum)::date)"
           "       WHEN 15 THEN true WHEN 63 THEN count(s.next_due) > 0 WHEN 55 THEN s.next_due IS NOT NULL"
           "       WHEN 7 THEN s.next_due IS NOT NULL WHEN 59 THEN s.closed_on IS NOT NULL"
           "       WHEN 61 THEN s.closed_on - s.datum IS NOT NULL"
           "       WHEN 46 THEN date_trunc('month', s.datum)::date IS NOT NULL END AS counted"
           "     FROM case_summary s WHERE s.desk = p_desk"
           "     GROUP BY GROUPING SETS ((s.state, s.claim), (), (s.next_due), (s.state, s.claim, s.next_due),"
           "      (s.closed_on), (s.closed_on - s.datum), (s.claim, date_trunc('month', s.datum)::date))) g"
           "    WHERE g.counted;"
           " END $$;"
           "CREATE FUNCTION tamarek_summarize(p_desk text, p_positions bigint[]) RETURNS void"
           " LANGUAGE plpgsql VOLATILE" +
           definer +
           " AS $$ BEGIN"
           "  IF p_positions IS NULL THEN"
           "   PERFORM tamarek_summarize_desk(p_desk);"
           "  ELSE"
           "   PERFORM tamarek_count_summary(p_desk, p_positions, -1);"
           "   DELETE FROM case_summary s WHERE s.desk = p_desk AND s.position = ANY (p_positions);"
           // One case at a time: case_state's aggregates are then narrowed
           // to that case, not worked out for the whole desk. OFFSET 0 keeps
           // the planner from folding the subquery into one join over every
           // case of the desk.
           "   INSERT INTO case_summary (desk, position, state, claim, next_due, datum, closed_on)"
           "    SELECT k.desk, k.position, k.state, k.fogyigeny, k.next_due, k.datum, k.closed_on"
           "    FROM unnest(p_positions) t (position),"
           "     LATERAL (SELECT * FROM case_state x WHERE x.desk = p_desk AND x.position = t.position OFFSET 0) k;"
           "   PERFORM tamarek_count_summary(p_desk, p_positions, 1);"
           "   DELETE FROM case_counts c WHERE c.desk = p_desk AND c.n = 0;"
           "  END IF;"
           " END $$;"
           "REVOKE EXECUTE ON FUNCTION tamarek_count_summary(text, bigint[], integer), tamarek_summarize_desk(text),"
           " tamarek_summarize(text, bigint[]) FROM PUBLIC;"
           // As tamarek_end_sync of version 4, then the summary of the cases
           // this sync changed: those from the first position whose case or
           // deadlines were not held, and those its new entries are about.
           // Past a few thousand of them the desk is worked out whole, which
           // is then quicker than case by case.
           "CREATE OR REPLACE FUNCTION tamarek_end_sync(p_desk text) RETURNS void LANGUAGE plpgsql VOLATILE" +
           definer +
           " AS $$ DECLARE was desks%ROWTYPE; touched bigint[]; BEGIN"
           "  PERFORM tamarek_require_desk(p_desk);"
           "  SELECT * INTO was FROM desks d WHERE d.desk = p_desk;" +
           kRecordWhatWasSent +
           // More new cases than that alone (a first sync) need no list.
           "  IF (SELECT count(*) FROM (SELECT 1 FROM cases x"
           "   WHERE x.desk = p_desk AND x.position >= least(was.sent, was.deadlines_sent) LIMIT 4001) t) <= 4000"
           "  THEN touched := ARRAY(SELECT x.position FROM cases x"
           "   WHERE x.desk = p_desk AND x.position >= least(was.sent, was.deadlines_sent)"
           "   UNION SELECT x.case_position FROM case_events x WHERE x.desk = p_desk AND x.entry >= was.events_sent);"
           "  END IF;"
           "  PERFORM tamarek_summarize(p_desk, CASE WHEN cardinality(touched) <= 4000 THEN touched END);"
           " END $$;"
           "ALTER TABLE case_summary ENABLE ROW LEVEL SECURITY;"
           "CREATE POLICY office_reads ON case_summary FOR SELECT USING ((SELECT tamarek_session_reads_all()));"
           "CREATE POLICY desk_reads_own ON case_summary FOR SELECT USING (desk = (SELECT tamarek_session_desk()));"
           "ALTER TABLE case_counts ENABLE ROW LEVEL SECURITY;"
           "CREATE POLICY office_reads ON case_counts FOR SELECT USING ((SELECT tamarek_session_reads_all()));"
           "CREATE POLICY desk_reads_own ON case_counts FOR SELECT USING (desk = (SELECT tamarek_session_desk()));";
}

void migrateToVersion5(DatabaseConnection& db) {
    const std::string schema(db.exec("SELECT quote_ident(current_schema())").text(0, 0));
    db.run(summarySql(" SECURITY DEFINER SET search_path = " + schema + ", pg_temp").c_str());
    // The cases already held, desk by desk.
    db.run("SELECT tamarek_summarize(desk, NULL) FROM desks");
}

// What brings tables of version n to n + 1 is kUpgrades[n - 1]: one step per
// version, each run once, for a new database as for an old one.
constexpr void (*kUpgrades[])(DatabaseConnection&) = {migrateToVersion2, migrateToVersion3, migrateToVersion4,
                                                      migrateToVersion5};
static_assert(std::size(kUpgrades) == kSchemaVersion - 1);

}  // namespace

void ensureSchema(DatabaseConnection& db) {
    try {
        db.run("BEGIN");
        db.run(kSchemaLockSql);
        const QueryResult exists = db.exec("SELECT to_regclass('tamarek_schema') IS NOT NULL");
        if (exists.text(0, 0) != "t") db.run(createSchemaSql().c_str());
        const QueryResult version = db.exec("SELECT max(version) FROM tamarek_schema");
        long long found = version.isNull(0, 0) ? 0 : version.integer(0, 0);
        // Tables of an earlier version are brought up to this one, step by
        // step, in the same transaction: all steps or none, so a step that
        // fails leaves the version they were of. Only the tables' owner may
        // change them: a desk's role gets a line saying so, not the
        // server's refusal of the first ALTER.
        if (found >= 1 && found < kSchemaVersion) {
            const QueryResult owner = db.exec(
                "SELECT pg_has_role(current_user, relowner, 'USAGE') FROM pg_class WHERE oid = 'cases'::regclass");
            if (owner.text(0, 0) != "t")
                throw SyncRefused("the database's tables are of version " + std::to_string(found) +
                                  "; this tamarek-cases knows version " + std::to_string(kSchemaVersion) +
                                  ", and only a sync by the tables' owner brings them to it (one run, as for "
                                  "setting them up)");
        }
        for (; found >= 1 && found < kSchemaVersion; ++found) {
            kUpgrades[found - 1](db);
            db.run(("UPDATE tamarek_schema SET version = " + std::to_string(found + 1)).c_str());
        }
        db.run("COMMIT");
        if (found != kSchemaVersion)
            throw SyncRefused(translate("sync",
                                        "the database's tables are of version %1; this tamarek-cases knows "
                                        "version %2")
                                  .arg(QString::number(found), QString::number(kSchemaVersion))
                                  .toStdString());
    } catch (...) {
        db.abandon();
        throw;
    }
}

}  // namespace tamarek::headoffice
