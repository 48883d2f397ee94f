// One connection to the head office's PostgreSQL database, through libpq.
//
// Contracts:
// - Every failure throws DatabaseError with one line of text that says what
//   went wrong. No text can hold the password, neither the one written in the
//   connection string nor PGPASSWORD, because none is made from the string:
//   a string libpq cannot read is called not valid, with the kind of fault
//   and never a piece of it; a connection that fails is named by its
//   database, host, port and user, followed by what libpq and the server said
//   of the attempt with everything they quote cut out. Statement errors are
//   the server's words about this library's own statements.
// - What the server says besides its answers (a notice, a trigger's warning,
//   the warning of a server shutting down at once) is dropped from the very
//   first message of the login on; the program prints only its own lines.
// - Texts reach the server only as bound parameters (exec) or as COPY data
//   (copyBegin, copyData, copyEnd); the SQL given to exec is always a
//   constant of this library.
// - The client encoding is UTF-8 and the session's time zone is the
//   server's, so texts and timestamps mean the same on every desk.
// - TLS is whatever the connection string's sslmode (or PGSSLMODE) asks for;
//   nothing here weakens it.
#pragma once

#include <libpq-fe.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tamarek::headoffice {

class DatabaseError;

// Throws DatabaseError (a connection's) when libpq cannot read the string,
// in the words the contract above gives; the connection does this itself,
// and a watching sync asks first, since such a string never mends itself.
void requireValidConnectionString(const std::string& conninfo);

class DatabaseError : public std::runtime_error {
public:
    // Whether the connection itself is gone (the server stopped, the network
    // dropped): a watching sync waits and connects again.
    enum class Kind { Connection, Statement };
    // `sqlState` is the server's five-character code of a refused statement.
    DatabaseError(Kind kind, const std::string& text, std::string sqlState = {})
        : std::runtime_error(text), kind_(kind), sqlState_(std::move(sqlState)) {}
    Kind kind() const { return kind_; }
    const std::string& sqlState() const { return sqlState_; }
    // Whether the same statement may pass when tried again later: the
    // connection is gone, or the server refused it for a passing reason (it
    // is starting or stopping, a full disk, memory or connections running
    // out, a conflict with another session). A constraint, a permission or
    // a byte sequence the server will not take refuses it again every time.
    bool mayPassLater() const;

private:
    Kind kind_;
    std::string sqlState_;
};

// A statement's answer; rows and columns count from 0.
class QueryResult {
public:
    explicit QueryResult(PGresult* result) : result_(result, &PQclear) {}
    int rows() const { return PQntuples(result_.get()); }
    bool isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string_view text(int row, int column) const;
    // A bytea column requested in binary form.
    std::string_view bytes(int row, int column) const { return text(row, column); }
    // A bigint column requested in binary form: eight bytes, big-endian.
    std::int64_t bigint(int row, int column) const;
    // A number column requested in text form.
    long long integer(int row, int column) const;

private:
    std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

// A parameter of a statement, sent as text or as raw bytes.
struct Param {
    std::string_view value;
    bool binary = false;
    static Param bytes(std::string_view b) { return {b, true}; }
};

class DatabaseConnection {
public:
    // Connects; throws DatabaseError (Connection) for a connection string
    // libpq cannot read, a server that cannot be reached or refuses the role.
    // connect_timeout bounds each host's attempt, as in libpq, but a host
    // that does not answer in time ends the connecting: where the string
    // lists several hosts, the ones after it are not tried then (a shortcut:
    // libpq's own wait, which would go on to them, is not open to a caller
    // that sets its notice processor before the login).
    explicit DatabaseConnection(const std::string& conninfo);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    // Runs one statement with bound parameters ($1, $2, ...); results come
    // back in binary form when `binaryResult` is set.
    QueryResult exec(const char* sql, const std::vector<Param>& params = {}, bool binaryResult = false);

    // Runs constant SQL of one or more statements with no parameters.
    void run(const char* sql);

    // Leaves whatever was under way: a COPY is cancelled and an open
    // transaction rolled back, so nothing of it is kept. Never throws.
    void abandon() noexcept;

    // COPY ... FROM STDIN: starts it, takes the data in pieces, ends it.
    // Any failure throws; the surrounding transaction is then aborted and
    // none of the rows sent so far are kept.
    void copyBegin(const char* sql);
    void copyData(const char* data, std::size_t size);
    void copyEnd();

    // True while the server still answers on this connection.
    bool alive() const;

private:
    [[noreturn]] void fail(const char* what, PGresult* result = nullptr) const;
    // The result of a statement that succeeded; fails (and frees it) otherwise.
    PGresult* checked(PGresult* result) const;

    PGconn* conn_ = nullptr;
};

}  // namespace tamarek::headoffice
