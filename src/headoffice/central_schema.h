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
//
// docs/head-office.md shows the same tables with the role a shop gives the
// desks.
#pragma once

#include "store/case_record.h"

#include <string>

namespace tamarek::headoffice {

class DatabaseConnection;

// Raised with every change to the tables. A database of version 1 is
// brought to this one (phone_key added and filled) by a sync whose role owns
// the tables; one of any other version is not touched.
inline constexpr int kSchemaVersion = 2;

// `cases` holds desk and position, then one column for each of the case's
// fields, named and ordered as kCaseFields, then the raw record, received_at
// and phone_key (last, where version 1's tables gain it too): CaseCopyEncoder
// makes its rows' columns in that order, received_at left out.

// The COPY statement the sync sends its rows with (binary format; the
// columns of CaseCopyEncoder's rows). received_at takes its default.
const std::string& copyCasesSql();
// CREATE TABLE statements of all three tables and the version row.
const std::string& createSchemaSql();

// Creates the tables when the database has none yet (serialised between
// syncs starting at once), or brings version 1's to this version, then
// checks their version. Throws SyncRefused for a database of another
// version, or of version 1 when the role does not own the tables, and
// DatabaseError for a role that may not create them.
void ensureSchema(DatabaseConnection& db);

}  // namespace tamarek::headoffice
