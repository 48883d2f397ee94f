#include "headoffice/central_schema.h"

#include "headoffice/case_sync.h"
#include "headoffice/database_connection.h"
#include "store/translation.h"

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

const std::string& copyCasesSql() {
    static const std::string sql = "COPY cases (desk, position" + fieldColumns(ColumnList::Names) +
                                   ", record) FROM STDIN (FORMAT binary)";
    return sql;
}

const std::string& createSchemaSql() {
    static const std::string sql =
        "CREATE TABLE tamarek_schema (version integer NOT NULL);"
        "INSERT INTO tamarek_schema (version) VALUES (" +
        std::to_string(kSchemaVersion) +
        ");"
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

void ensureSchema(DatabaseConnection& db) {
    try {
        db.run("BEGIN");
        db.run(kSchemaLockSql);
        const QueryResult exists = db.exec("SELECT to_regclass('tamarek_schema') IS NOT NULL");
        if (exists.text(0, 0) != "t") db.run(createSchemaSql().c_str());
        const QueryResult version = db.exec("SELECT max(version) FROM tamarek_schema");
        db.run("COMMIT");
        const long long found = version.isNull(0, 0) ? 0 : version.integer(0, 0);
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
