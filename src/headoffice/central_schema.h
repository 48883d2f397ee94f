// The head office's tables, as the sync creates them on first use:
//
//   tamarek_schema  one row: the version of the tables below
//   desks           one row per desk: how many of its records have been sent
//                   and the SHA-256 of the last one
//   cases           one row per record: primary key (desk, position), the
//                   fields decoded as `tamarek-cases list` decodes them, the
//                   488 raw bytes and when the row arrived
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
inline constexpr int kSchemaVersion = 1;

// `cases` holds desk and position, then one column for each of the case's
// fields, named and ordered as kCaseFields, then the raw record: the order
// of the table and of the rows CaseCopyEncoder makes.

// The COPY statement the sync sends its rows with (binary format; the
// columns of CaseCopyEncoder's rows). received_at takes its default.
const std::string& copyCasesSql();
// CREATE TABLE statements of all three tables and the version row.
const std::string& createSchemaSql();

// Creates the tables when the database has none yet (serialised between
// syncs starting at once), then checks their version. Throws SyncRefused
// for a database of another version, and DatabaseError for a role that may
// not create them.
void ensureSchema(DatabaseConnection& db);

}  // namespace tamarek::headoffice
