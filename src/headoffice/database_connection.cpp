#include "headoffice/database_connection.h"

#include "store/translation.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#endif

namespace tamarek::headoffice {
namespace {

using Clock = std::chrono::steady_clock;

// Our own words about the database, in the user's language; what libpq and
// the server say comes after them as they say it.
std::string said(const char* text) { return translate("sync", text).toStdString(); }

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

[[noreturn]] void invalid(const std::string& where) {
    throw DatabaseError(DatabaseError::Kind::Connection,
                        said(QT_TRANSLATE_NOOP("sync", "the connection string (--db) is not valid")) +
                            (where.empty() ? "" : ": " + where));
}

// What libpq found wrong with a string it cannot read, in words of our own:
// its message quotes the piece it stumbled on, which may be the password,
// and a quotation mark in the password defeats any cutting of the quote.
// The table goes by the start of libpq's English messages; an unknown or
// translated one is only called not valid.
std::string parseFault(const char* libpqText) {
    static const struct {
        const char* libpq;
        const char* ours;
    } faults[] = {
        {"missing \"=\" after", QT_TRANSLATE_NOOP("sync", "a keyword has no \"=\" after it")},
        {"unterminated quoted string", QT_TRANSLATE_NOOP("sync", "a quoted value has no closing quote")},
        {"invalid connection option", QT_TRANSLATE_NOOP("sync", "it names an option libpq does not know")},
        {"invalid percent-encoded token",
         QT_TRANSLATE_NOOP("sync", "a \"%\" is not followed by two hexadecimal digits")},
        {"forbidden value %00", QT_TRANSLATE_NOOP("sync", "it holds %00, which no value may hold")},
        {"end of string reached when looking for matching \"]\"",
         QT_TRANSLATE_NOOP("sync", "an IPv6 host address has no closing \"]\"")},
        {"IPv6 host address may not be empty", QT_TRANSLATE_NOOP("sync", "an IPv6 host address is empty")},
        {"extra key/value separator", QT_TRANSLATE_NOOP("sync", "a URI parameter has a second \"=\"")},
        {"missing key/value separator", QT_TRANSLATE_NOOP("sync", "a URI parameter has no \"=\"")},
        {"invalid URI query parameter",
         QT_TRANSLATE_NOOP("sync", "a URI parameter names an option libpq does not know")},
        {"out of memory", QT_TRANSLATE_NOOP("sync", "out of memory while reading it")},
    };
    if (!libpqText) return said(QT_TRANSLATE_NOOP("sync", "out of memory while reading it"));
    for (const auto& f : faults)
        if (std::strncmp(libpqText, f.libpq, std::strlen(f.libpq)) == 0) return said(f.ours);
    // "unexpected character "x" at position 28 in URI ...": the position is
    // the one thing of it that holds nothing of the string.
    constexpr const char* kUnexpected = "unexpected character";
    constexpr const char* kPosition = " at position ";
    if (std::strncmp(libpqText, kUnexpected, std::strlen(kUnexpected)) == 0) {
        if (const char* at = std::strstr(libpqText, kPosition)) {
            const long position = std::strtol(at + std::strlen(kPosition), nullptr, 10);
            if (position > 0)
                return translate("sync", "an unexpected character at position %1 of the URI")
                    .arg(position)
                    .toStdString();
        }
        return said(QT_TRANSLATE_NOOP("sync", "an unexpected character in the URI"));
    }
    return {};
}

// libpq ends a URI's user name and password at its first "@", or at a "/"
// that comes before any: an "@" or "/" left bare in a password puts the rest
// of it into the host, port or database, where a message would show it.
// Such a URI is refused: no host name holds an "@", and a database name
// that does is written %40 like any other.
bool strayAtInUri(const std::string& conninfo) {
    std::size_t from = 0;
    for (const char* scheme : {"postgresql://", "postgres://"})
        if (conninfo.rfind(scheme, 0) == 0) from = std::strlen(scheme);
    if (from == 0) return false;
    const std::size_t end = conninfo.find_first_of("@/", from);
    if (end != std::string::npos && conninfo[end] == '@') from = end + 1;
    return conninfo.find('@', from) < conninfo.find('?', from);
}

// The value libpq settled on for an option (the string's, else its
// environment variable's or default), or empty.
std::string optionOf(PGconn* conn, const char* keyword) {
    std::string value;
    if (PQconninfoOption* options = PQconninfo(conn)) {
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (o->val && std::strcmp(o->keyword, keyword) == 0) value = o->val;
        PQconninfoFree(options);
    }
    return value;
}

// "database tamarek on central.example port 5432 as user desk", as the
// connection was asked for (several hosts as the string lists them).
std::string connectionName(PGconn* conn) {
    std::string host = optionOf(conn, "host");
    std::string port = optionOf(conn, "port");
    if (host.empty() && PQhost(conn)) host = PQhost(conn);
    if (port.empty() && PQport(conn)) port = PQport(conn);
    const char* db = PQdb(conn);
    const char* user = PQuser(conn);
    return translate("sync", "database %1 on %2 port %3 as user %4")
        .arg(QString::fromStdString(db ? db : ""), QString::fromStdString(host), QString::fromStdString(port),
             QString::fromStdString(user ? user : ""))
        .toStdString();
}

// What libpq and the server said of a failed connection, on one line. Each
// line names its host in a prefix ("connection to server at "h", port 5432
// failed: "), which goes since connectionName() says it, and quotes values of
// the string (a host, a port, the database and user in the server's answer):
// everything from a line's first quotation mark to its last is cut out, so
// that a quotation mark inside a value cannot end the cut early.
std::string attemptFailures(const char* libpqText) {
    std::string out;
    std::istringstream lines(libpqText ? libpqText : "");
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        const bool continued = line.front() == '\t' || line.front() == ' ';
        if (line.rfind("connection to server ", 0) == 0) {
            constexpr std::string_view kFailed = " failed: ";
            if (const std::size_t at = line.find(kFailed); at != std::string::npos) line.erase(0, at + kFailed.size());
        }
        if (const std::size_t first = line.find('"'); first != std::string::npos) {
            const std::size_t last = line.rfind('"');
            line.replace(first, (last > first ? last + 1 : line.size()) - first, "\"...\"");
        }
        if (!out.empty()) out += continued ? " " : "; ";
        out += line;
    }
    return oneLine(out);
}

// connect_timeout as libpq reads it: whole seconds, none when 0 or less,
// never under 2; nothing when it is no number.
std::optional<std::chrono::seconds> connectTimeout(PGconn* conn) {
    const std::string text = optionOf(conn, "connect_timeout");
    if (text.find_first_not_of(" \t") == std::string::npos) return std::chrono::seconds(0);
    char* end = nullptr;
    errno = 0;
    const long seconds = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || std::string_view(end).find_first_not_of(" \t") != std::string_view::npos)
        return std::nullopt;
    return std::chrono::seconds(seconds <= 0 ? 0 : std::max(seconds, 2L));
}

// Waits until libpq's socket may be read (or written); false once `deadline`
// has passed (none when it is max()).
bool socketReady(int socket, bool forReading, Clock::time_point deadline) {
    if (socket < 0) return true;  // no socket: PQconnectPoll says why
    for (;;) {
        int wait = -1;
        if (deadline != Clock::time_point::max()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            wait = static_cast<int>(std::min<long long>(left.count(), 60000));
        }
#ifdef _WIN32
        WSAPOLLFD p{static_cast<SOCKET>(socket), static_cast<SHORT>(forReading ? POLLRDNORM : POLLWRNORM), 0};
        const int n = WSAPoll(&p, 1, wait);
        if (n != 0) return true;  // ready, or an error that PQconnectPoll reports
#else
        pollfd p{socket, static_cast<short>(forReading ? POLLIN : POLLOUT), 0};
        const int n = ::poll(&p, 1, wait);
        if (n > 0 || (n < 0 && errno != EINTR)) return true;  // ready, or an error that PQconnectPoll reports
#endif
    }
}

// PQconnectPoll to the end, as PQconnectdbParams does inside, so that the
// notice processor can be set before the server's first message: a login
// can bring a warning (a database whose collation version changed, say).
// False when connect_timeout passed without an answer.
bool connectionFinished(PGconn* conn, std::chrono::seconds timeout) {
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    std::string attempt;
    auto deadline = Clock::time_point::max();
    while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
        // libpq goes from host to host and address to address by itself;
        // each attempt has the whole timeout, as in libpq.
        const std::string current = std::string(PQhost(conn) ? PQhost(conn) : "") + '\n' +
                                    (PQport(conn) ? PQport(conn) : "") + '\n' +
                                    (PQhostaddr(conn) ? PQhostaddr(conn) : "");
        if (timeout.count() > 0 && current != attempt) deadline = Clock::now() + timeout;
        attempt = current;
        if (!socketReady(PQsocket(conn), state == PGRES_POLLING_READING, deadline)) return false;
        state = PQconnectPoll(conn);
    }
    return true;
}

void dropNotice(void*, const char*) {}

}  // namespace

void requireValidConnectionString(const std::string& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        const std::string where = parseFault(error);
        PQfreemem(error);
        invalid(where);
    }
    PQconninfoFree(options);
    if (strayAtInUri(conninfo))
        invalid(said(QT_TRANSLATE_NOOP("sync",
                                       "the URI holds an \"@\" after its user name and password (in those, an \"@\" "
                                       "is written %40 and a \"/\" %2F)")));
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

DatabaseConnection::DatabaseConnection(const std::string& conninfo) {
    requireValidConnectionString(conninfo);
    // The shop's string is expanded in place of dbname, so nothing is pasted
    // into it. Keywords before it are defaults it may override; those after
    // it win: the texts are sent as UTF-8 whatever the string says.
    const char* keywords[] = {"application_name", "dbname", "client_encoding", nullptr};
    const char* values[] = {"tamarek-cases sync", conninfo.c_str(), "UTF8", nullptr};
    conn_ = PQconnectStartParams(keywords, values, 1);
    if (!conn_)
        throw DatabaseError(DatabaseError::Kind::Connection,
                            said(QT_TRANSLATE_NOOP("sync", "no memory for a database connection")));
    PQsetNoticeProcessor(conn_, dropNotice, nullptr);
    // A refusal is one line of what the server said, without where in its
    // functions or in the COPY data it happened.
    PQsetErrorContextVisibility(conn_, PQSHOW_CONTEXT_NEVER);
    const std::optional<std::chrono::seconds> timeout = connectTimeout(conn_);
    std::string failure;
    if (!timeout) {
        failure = said(QT_TRANSLATE_NOOP("sync", "connect_timeout is not a whole number of seconds"));
    } else {
        const bool timedOut = PQstatus(conn_) != CONNECTION_BAD && !connectionFinished(conn_, *timeout);
        if (!timedOut && PQstatus(conn_) == CONNECTION_OK) return;
        // What the hosts tried before said, then the timeout, as libpq puts it.
        failure = attemptFailures(PQerrorMessage(conn_));
        if (timedOut) failure += (failure.empty() ? "" : "; ") + said(QT_TRANSLATE_NOOP("sync", "timeout expired"));
    }
    const std::string what = translate("sync", "cannot connect to %1: %2")
                                 .arg(QString::fromStdString(connectionName(conn_)), QString::fromStdString(failure))
                                 .toStdString();
    PQfinish(conn_);
    conn_ = nullptr;
    throw DatabaseError(DatabaseError::Kind::Connection, what);
}

DatabaseConnection::~DatabaseConnection() {
    if (conn_) PQfinish(conn_);
}

bool DatabaseConnection::alive() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

void DatabaseConnection::fail(const char* what, PGresult* result) const {
    std::string why = result ? PQresultErrorMessage(result) : std::string();
    if (why.empty()) why = PQerrorMessage(conn_);
    // An error the server did not send has no SQLSTATE: libpq's own, about the
    // connection. The first statement after a server died in mid-session
    // fails so while libpq still calls the connection OK (it keeps the socket
    // to read the server's last words).
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const bool lost = PQstatus(conn_) != CONNECTION_OK || (result && !state);
    std::string code = state ? state : "";
    if (result) PQclear(result);
    throw DatabaseError(lost ? DatabaseError::Kind::Connection : DatabaseError::Kind::Statement,
                        said(what) + ": " + oneLine(why), std::move(code));
}

bool DatabaseError::mayPassLater() const {
    if (kind_ == Kind::Connection) return true;
    const std::string_view s = sqlState_;
    return s.starts_with("08")                               // connection exception
           || s.starts_with("53")                            // disk full, out of memory, too many connections
           || s == "57P01" || s == "57P02" || s == "57P03"   // shutting down, crashed, starting up
           || s == "40001" || s == "40P01" || s == "55P03";  // serialization, deadlock, lock not available
}

PGresult* DatabaseConnection::checked(PGresult* result) const {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(QT_TRANSLATE_NOOP("sync", "the database refused a statement"), result);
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
    if (!r || PQresultStatus(r) != PGRES_COPY_IN)
        fail(QT_TRANSLATE_NOOP("sync", "the database refused to take the cases"), r);
    PQclear(r);
}

void DatabaseConnection::copyData(const char* data, std::size_t size) {
    if (PQputCopyData(conn_, data, static_cast<int>(size)) != 1)
        fail(QT_TRANSLATE_NOOP("sync", "sending the cases failed"));
}

void DatabaseConnection::copyEnd() {
    if (PQputCopyEnd(conn_, nullptr) != 1) fail(QT_TRANSLATE_NOOP("sync", "sending the cases failed"));
    PGresult* r = PQgetResult(conn_);
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK)
        fail(QT_TRANSLATE_NOOP("sync", "the database refused the cases"), r);
    PQclear(r);
    // COPY's answer is followed by a null result that ends it.
    while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
}

}  // namespace tamarek::headoffice
