/*
 * Logs viewers in with their own database passwords and keeps the browser sessions that follow.
 * login first reads the recent failures to see whether the user or address must wait, then checks
 * the role and tries the password on a separate connection, and ends by writing either failure
 * rows or a session row. find turns a session id back into its viewer and renews it, and logout
 * deletes it. The tables hold only a hash of the id, so all three must hash it the same way.
 */
#include "office/sessions.h"

#include <libpq-fe.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tamarek::office {
namespace {

// Failures before the pauses begin, and the longest pause.
constexpr int kFreeFailuresPerUser = 3;
constexpr int kFreeFailuresPerAddress = 10;
constexpr int kLongestPause = 300;
// A failure older than this no longer counts, and the next refused login deletes it.
constexpr const char* kFailureWindow = "15 minutes";

// Connects as `user` with `password` to the server and database of the
// server's own connection string; true only when that worked with the
// password and the role is a viewer.
bool passwordAccepted(const std::string& serviceConninfo, const std::string& user, const std::string& password) {
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(serviceConninfo.c_str(), &error), &PQconninfoFree);
    if (error) PQfreemem(error);
    if (!options) return false;
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (PQconninfoOption* o = options.get(); o->keyword; ++o) {
        const std::string keyword = o->keyword;
        // The server's own user and password must not reach the viewer's attempt; the host,
        // database and other settings given are kept.
        if (!o->val || keyword == "user" || keyword == "password" || keyword == "passfile") continue;
        // These pointers belong to options, which therefore has to outlive the connection attempt.
        keywords.push_back(o->keyword);
        values.push_back(o->val);
    }
    keywords.insert(keywords.end(), {"user", "password", "application_name"});
    values.insert(values.end(), {user.c_str(), password.c_str(), "tamarek-office login"});
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdbParams(keywords.data(), values.data(), 0), &PQfinish);
    if (!conn || PQstatus(conn.get()) != CONNECTION_OK) return false;
    // A role the server lets in without its password (trust, peer, a
    // certificate) is not logged in by this page.
    if (!PQconnectionUsedPassword(conn.get())) return false;
    std::unique_ptr<PGresult, decltype(&PQclear)> viewer(
        PQexec(conn.get(),
               "SELECT pg_has_role(current_user, 'tamarek_viewers', 'MEMBER')"
               " OR pg_has_role(current_user, 'tamarek_chain', 'MEMBER')"),
        &PQclear);
    // A failed query, for example when one of the two group roles does not exist, counts as a
    // refusal.
    return PQresultStatus(viewer.get()) == PGRES_TUPLES_OK && PQntuples(viewer.get()) == 1 &&
           std::string_view(PQgetvalue(viewer.get(), 0, 0)) == "t";
}

}  // namespace

std::string randomHex256() {
    unsigned char bytes[32];
    // Throws instead of returning a predictable value, so no session is made without real
    // randomness.
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("the system gave no random bytes");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // Two digits per byte, high half first: 0x5a becomes "5a", and 32 bytes give the 64
        // characters find checks for.
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

bool sameSecret(const std::string& a, const std::string& b) {
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both;
    // its time does not depend on where they differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

LoginResult SessionStore::login(const std::string& user, const std::string& password, const std::string& address) {
    const std::string userKey = "user:" + user;
    const std::string addressKey = "address:" + address;
    {
        // The block gives this connection back before the second borrow, so one login does not
        // hold two.
        auto db = pool_.borrow();
        // The seconds still to wait for each of the two, after its failures
        // in the window beyond the free ones.
        const auto wait = db->exec(
            "SELECT coalesce(max(ceil(extract(epoch FROM last + least($5::int, 2 ^ (n - free)) * interval '1 second'"
            " - now()))), 0)::int"
            " FROM (SELECT who, count(*) AS n, max(at) AS last,"
            "        CASE WHEN who = $1 THEN $3::int ELSE $4::int END AS free"
            "       FROM office_login_failures WHERE who IN ($1, $2) AND at > now() - $6::interval GROUP BY who) f"
            " WHERE n >= free",
            {{userKey},
             {addressKey},
             {std::to_string(kFreeFailuresPerUser)},
             {std::to_string(kFreeFailuresPerAddress)},
             {std::to_string(kLongestPause)},
             {kFailureWindow}});
        const long long seconds = wait.integer(0, 0);
        // Returns before the password is tried or a failure is written, so attempts during a pause
        // do not lengthen it.
        if (seconds > 0) return {LoginOutcome::Wait, {}, static_cast<int>(seconds)};
    }
    auto db = pool_.borrow();
    // A viewer this server may not become (the owner has not granted the
    // role to it) could log in but see no page: such a login is refused too.
    auto serverMayBecome = [&] {
        // Reading pg_roles gives no row for an unknown name, where pg_has_role with that name
        // would raise an error.
        const auto r = db->exec("SELECT pg_has_role(current_user, oid, 'MEMBER') FROM pg_roles WHERE rolname = $1",
                                {{user}});
        return r.rows() == 1 && r.text(0, 0) == "t";
    };
    // An empty user or password must stop here, since libpq would fill it in from its defaults,
    // such as the environment.
    const bool accepted = !user.empty() && !password.empty() && serverMayBecome() &&
                          passwordAccepted(pool_.conninfo(), user, password);
    if (!accepted) {
        // One failure counts against both keys, so an address gathers failures across different
        // user names.
        db->exec("INSERT INTO office_login_failures (who) VALUES ($1), ($2)", {{userKey}, {addressKey}});
        db->exec("DELETE FROM office_login_failures WHERE at < now() - $1::interval", {{kFailureWindow}});
        return {LoginOutcome::Refused, {}, 0};
    }
    // Only the user's count is cleared; the address keeps its failures until they age out.
    db->exec("DELETE FROM office_login_failures WHERE who = $1", {{userKey}});
    db->exec("DELETE FROM office_sessions WHERE last_seen < now() - $1 * interval '1 second'",
             {{std::to_string(idle_.count())}});
    LoginResult result{LoginOutcome::Ok, randomHex256(), 0};
    // The browser's id is stored only as its hash, while the token is a second random value stored
    // as it is.
    db->exec("INSERT INTO office_sessions (id_hash, viewer, token) VALUES (sha256(convert_to($1, 'UTF8')), $2, $3)",
             {{result.sessionId}, {user}, {randomHex256()}});
    return result;
}

std::optional<Session> SessionStore::find(const std::string& sessionId) {
    if (sessionId.size() != 64) return std::nullopt;
    auto db = pool_.borrow();
    // One statement checks the age and renews it, so each successful find restarts the idle time,
    // and an expired session matches no row even before login deletes it.
    const auto r = db->exec(
        "UPDATE office_sessions SET last_seen = now()"
        " WHERE id_hash = sha256(convert_to($1, 'UTF8')) AND last_seen > now() - $2 * interval '1 second'"
        " RETURNING viewer, token",
        {{sessionId}, {std::to_string(idle_.count())}});
    if (r.rows() != 1) return std::nullopt;
    return Session{std::string(r.text(0, 0)), std::string(r.text(0, 1))};
}

void SessionStore::logout(const std::string& sessionId) {
    auto db = pool_.borrow();
    // An unknown or already deleted id matches no row, so logging out twice does no harm.
    db->exec("DELETE FROM office_sessions WHERE id_hash = sha256(convert_to($1, 'UTF8'))", {{sessionId}});
}

}  // namespace tamarek::office
