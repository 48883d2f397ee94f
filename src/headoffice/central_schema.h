// The head office's tables, as the sync creates them on first use:
//
//   tamarek_schema  one row: the version of the tables below
//   desks           one row per desk: how many of its records have been sent
//                   and the SHA-256 of the last one
//   cases           one row per record: primary key (desk, position), the
//                   fields decoded as `tamarek-cases list` decodes them, the
//                   488 raw bytes, when the row arrived, and the customer's
//                   phone_key (PhoneKey, as the manager's report counts
//                   customers; '' for nobody)
//   case_events     one row per journal entry: primary key (desk, entry), the
//                   entry's fields decoded and its raw frame
//   case_deadlines  one row per case: the due dates the program works out
//   case_state      a view: each case's state, settlement, deadlines and days
//                   open, made of the three above
//   tamarek_logins  the owner's: each login bound to its desk, or one that
//                   reads every desk's rows (version 4; with the policies and
//                   the functions tamarek_begin_sync and tamarek_end_sync)
//   case_summary    one row per case: what case_state says of it that does
//   case_counts     not depend on the day, and how many of a desk's cases
//                   share each of those values (version 5; kept by
//                   tamarek_end_sync)
//
// docs/head-office.md shows the same tables with the role a shop gives the
// desks.
#pragma once

#include "store/case_record.h"

#include <string>

namespace tamarek::headoffice {

class DatabaseConnection;

// Raised with every change to the tables: 2 added phone_key, 3 the journal's
// tables and the view, 4 the logins bound to desks and row-level security, 5 the summary the head office's pages count.
// A database of an earlier version is brought to this one, step by step, by a sync whose role owns the tables; one of a
// later version is not touched.
inline constexpr int kSchemaVersion = 5;

// `cases` holds desk and position, then one column for each of the case's
// fields, named and ordered as kCaseFields, then the raw record, received_at
// and phone_key (last, as version 2 added it): CaseCopyEncoder
// makes its rows' columns in that order, received_at left out.

// The COPY statement the sync sends its rows with (binary format; the
// columns of CaseCopyEncoder's rows). received_at takes its default.
const std::string& copyCasesSql();
// The COPY statements of the journal's entries and of the cases' deadlines
// (binary format; CaseSync's rows).
const std::string& copyEventsSql();
const std::string& copyDeadlinesSql();
// The three tables the sync sends rows to. A login the tables' policies
// bind may not COPY into them: it copies into a temporary table of its own
// of the same columns (made once per session, emptied at each commit), and
// one INSERT ... SELECT, checked by the policies, moves the rows.
enum class RowTable { Cases, Events, Deadlines };
const std::string& createIncomingSql(RowTable table);
const std::string& copyIncomingSql(RowTable table);
const std::string& moveIncomingSql(RowTable table);

// The tables of version 1 and its version row; ensureSchema upgrades them on
// from there, so a new database and an upgraded one are made by the same steps.
const std::string& createSchemaSql();

// Creates the tables when the database has none yet (serialised between
// syncs starting at once), or brings an earlier version's to this one, then
// checks their version. Throws SyncRefused for a database of a later
// version, or of an earlier one when the role does not own the tables, and
// DatabaseError for a role that may not create them.
void ensureSchema(DatabaseConnection& db);

}  // namespace tamarek::headoffice
