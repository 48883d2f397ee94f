// The head office's tables, as the sync creates them on first use:
//
//   tamarek_schema  one row: the version of the tables below
//   desks           one row per desk: how many of its records have been sent
//                   and the SHA-256 of the last one
//   cases           one row per record: primary key (desk, position), the
//                   fields decoded as `tamarek-cases list` decodes them, the
//                   488 raw bytes and when the row arrived
//   case_events     one row per journal entry: primary key (desk, entry), the
//                   entry's fields decoded and its raw frame
//   case_deadlines  one row per case: the due dates the program works out
//   case_state      a view: each case's state, settlement, deadlines and days
//                   open, made of the three above
//
// docs/head-office.md shows the same tables with the role a shop gives the
// desks.
#pragma once

#include "store/case_record.h"

#include <string>

namespace tamarek::headoffice {

class DatabaseConnection;

// Raised with every change to the tables; a database of another version is
// not touched.
inline constexpr int kSchemaVersion = 2;

// `cases` holds desk and position, then one column for each of the case's
// fields, named and ordered as kCaseFields, then the raw record: the order
// of the table and of the rows CaseCopyEncoder makes.

// The COPY statement the sync sends its rows with (binary format; the
// columns of CaseCopyEncoder's rows). received_at takes its default.
const std::string& copyCasesSql();
// The COPY statements of the journal's entries and of the cases' deadlines
// (binary format; CaseSync's rows).
const std::string& copyEventsSql();
const std::string& copyDeadlinesSql();
// The tables of version 1 and its version row; ensureSchema migrates them on
// from there, so a new database and an upgraded one are made by the same steps.
const std::string& createSchemaSql();
// What brings tables of version `from` to `from + 1`; empty when nothing does.
const std::string& migrationSql(int from);

// Creates the tables when the database has none yet (serialised between
// syncs starting at once), then checks their version. Throws SyncRefused
// for a database of another version, and DatabaseError for a role that may
// not create them.
void ensureSchema(DatabaseConnection& db);

}  // namespace tamarek::headoffice
