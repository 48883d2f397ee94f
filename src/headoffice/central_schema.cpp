#include "headoffice/central_schema.h"

#include "casetext/phone_key.h"
#include "headoffice/case_sync.h"
#include "headoffice/database_connection.h"
#include "store/translation.h"

#include <QString>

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
                                   ", record, phone_key) FROM STDIN (FORMAT binary)";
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
        " phone_key text COLLATE \"C\" NOT NULL,"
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

// Version 1 to 2: phone_key, filled for the rows already held from their
// telsz, each spelling's key worked out here by the same PhoneKey the sync
// and the report use (a key needs only the text's ASCII digits and "+",
// which the decoded text keeps as the record has them). One statement per
// spelling would take hours on a big table: the keys go to a temporary
// table in one COPY and into cases in one UPDATE. Within the caller's
// transaction, so a migration that fails leaves version 1 as it was.
void migrateToVersion2(DatabaseConnection& db) {
    const QueryResult owner = db.exec(
        "SELECT pg_has_role(current_user, relowner, 'USAGE') FROM pg_class WHERE oid = 'cases'::regclass");
    if (owner.text(0, 0) != "t")
        throw SyncRefused(
            "the database's tables are of version 1; this tamarek-cases knows version 2, and only a sync by the "
            "tables' owner brings them to it (one run, as for setting them up)");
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
        "ALTER TABLE cases ALTER COLUMN phone_key SET NOT NULL;"
        "UPDATE tamarek_schema SET version = 2");
}

}  // namespace

void ensureSchema(DatabaseConnection& db) {
    try {
        db.run("BEGIN");
        db.run(kSchemaLockSql);
        const QueryResult exists = db.exec("SELECT to_regclass('tamarek_schema') IS NOT NULL");
        if (exists.text(0, 0) != "t") db.run(createSchemaSql().c_str());
        const QueryResult version = db.exec("SELECT max(version) FROM tamarek_schema");
        long long found = version.isNull(0, 0) ? 0 : version.integer(0, 0);
        if (found == 1) {
            migrateToVersion2(db);
            found = 2;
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
