#include "headoffice/database_connection.h"

#include <cstdlib>
#include <cstring>

namespace tamarek::headoffice {
namespace {

constexpr const char* kHidden = "****";

// libpq ends its messages with a line break and sometimes runs two lines
// together ("connection to server ... failed: ...\n"); a sync prints one line.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string percentEncoded(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A connection string libpq cannot read: its message quotes the piece it
// stumbled on, which may be the password, so every quoted piece goes.
std::string unquoted(const std::string& text) {
    std::string out;
    bool inQuotes = false;
    for (char c : text) {
        if (c == '"') {
            if (!inQuotes) out += "\"...\"";
            inQuotes = !inQuotes;
            continue;
        }
        if (!inQuotes) out += c;
    }
    return out;
}

}  // namespace

std::vector<std::string> passwordsIn(const std::string& conninfo) {
    std::vector<std::string> found;
    auto add = [&](const std::string& p) {
        if (p.empty()) return;
        found.push_back(p);
        const std::string encoded = percentEncoded(p);
        if (encoded != p) found.push_back(encoded);
    };
    char* error = nullptr;
    if (PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error)) {
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (o->val && std::strcmp(o->keyword, "password") == 0) add(o->val);
        PQconninfoFree(options);
    }
    PQfreemem(error);
    if (const char* env = std::getenv("PGPASSWORD")) add(env);
    return found;
}

std::string scrubSecrets(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& s : secrets) {
        for (std::size_t at = text.find(s); at != std::string::npos; at = text.find(s, at + std::strlen(kHidden)))
            text.replace(at, s.size(), kHidden);
    }
    return text;
}

std::string_view QueryResult::text(int row, int column) const {
    return {PQgetvalue(result_.get(), row, column), static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
}

std::int64_t QueryResult::bigint(int row, int column) const {
    std::uint64_t value = 0;
    for (const char c : bytes(row, column)) value = (value << 8) | static_cast<std::uint8_t>(c);
    return static_cast<std::int64_t>(value);
}

long long QueryResult::integer(int row, int column) const { return std::atoll(PQgetvalue(result_.get(), row, column)); }

DatabaseConnection::DatabaseConnection(const std::string& conninfo) : secrets_(passwordsIn(conninfo)) {
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &parseError);
    if (!options) {
        const std::string why = parseError ? unquoted(oneLine(parseError)) : std::string("out of memory");
        PQfreemem(parseError);
        throw DatabaseError(DatabaseError::Kind::Connection,
                            scrub("the connection string (--db) cannot be read: " + why));
    }
    PQconninfoFree(options);

    // The shop's string is expanded in place of dbname, so nothing is pasted
    // into it. Keywords before it are defaults it may override; those after
    // it win: the texts are sent as UTF-8 whatever the string says.
    const char* keywords[] = {"application_name", "dbname", "client_encoding", nullptr};
    const char* values[] = {"tamarek-cases sync", conninfo.c_str(), "UTF8", nullptr};
    conn_ = PQconnectdbParams(keywords, values, 1);
    if (!conn_) throw DatabaseError(DatabaseError::Kind::Connection, "no memory for a database connection");
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string why = scrub(oneLine(PQerrorMessage(conn_)));
        PQfinish(conn_);
        conn_ = nullptr;
        throw DatabaseError(DatabaseError::Kind::Connection, "cannot connect to the database: " + why);
    }
}

DatabaseConnection::~DatabaseConnection() {
    if (conn_) PQfinish(conn_);
}

bool DatabaseConnection::alive() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

std::string DatabaseConnection::scrub(std::string text) const { return scrubSecrets(std::move(text), secrets_); }

void DatabaseConnection::fail(const char* what, PGresult* result) const {
    std::string why = result ? PQresultErrorMessage(result) : std::string();
    if (why.empty()) why = PQerrorMessage(conn_);
    const bool lost = PQstatus(conn_) != CONNECTION_OK;
    if (result) PQclear(result);
    throw DatabaseError(lost ? DatabaseError::Kind::Connection : DatabaseError::Kind::Statement,
                        scrub(std::string(what) + ": " + oneLine(why)));
}

PGresult* DatabaseConnection::checked(PGresult* result) const {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail("the database refused a statement", result);
    return result;
}

QueryResult DatabaseConnection::exec(const char* sql, const std::vector<Param>& params, bool binaryResult) {
    // Text parameters must end in a NUL for libpq; keep copies that do.
    std::vector<std::string> texts;
    texts.reserve(params.size());
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Param& p : params) {
        if (p.binary)
            // A null pointer would be SQL NULL; an empty value is empty bytes.
            values.push_back(p.value.data() ? p.value.data() : "");
        else
            values.push_back(texts.emplace_back(p.value).c_str());  // `texts` never grows past its reserve
        lengths.push_back(static_cast<int>(p.value.size()));
        formats.push_back(p.binary ? 1 : 0);
    }
    return QueryResult(checked(PQexecParams(conn_, sql, static_cast<int>(params.size()), nullptr, values.data(),
                                            lengths.data(), formats.data(), binaryResult ? 1 : 0)));
}

void DatabaseConnection::run(const char* sql) { PQclear(checked(PQexec(conn_, sql))); }

void DatabaseConnection::abandon() noexcept {
    if (!alive()) return;
    if (PQtransactionStatus(conn_) == PQTRANS_ACTIVE) {
        PQputCopyEnd(conn_, "the sync stopped before its last case");
        while (PGresult* r = PQgetResult(conn_)) PQclear(r);
    }
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE) PQclear(PQexec(conn_, "ROLLBACK"));
}

void DatabaseConnection::copyBegin(const char* sql) {
    PGresult* r = PQexec(conn_, sql);
    if (!r || PQresultStatus(r) != PGRES_COPY_IN) fail("the database refused to take the cases", r);
    PQclear(r);
}

void DatabaseConnection::copyData(const char* data, std::size_t size) {
    if (PQputCopyData(conn_, data, static_cast<int>(size)) != 1) fail("sending the cases failed");
}

void DatabaseConnection::copyEnd() {
    if (PQputCopyEnd(conn_, nullptr) != 1) fail("sending the cases failed");
    PGresult* r = PQgetResult(conn_);
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) fail("the database refused the cases", r);
    PQclear(r);
    // COPY's answer is followed by a null result that ends it.
    while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
}

}  // namespace tamarek::headoffice
