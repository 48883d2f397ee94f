// Logging in with the database's own accounts, and the browser sessions.
//
// - A person logs in with a PostgreSQL role and its password: the server
//   connects as that role (the server's connection string with the user and
//   password replaced), and the login counts only when the server asked for
//   the password and took it (SCRAM as pg_hba.conf asks) and the role is a
//   viewer (a member of tamarek_viewers or tamarek_chain). No password is
//   kept anywhere, not even in memory after the check.
// - A session is a random 256-bit id, given to the browser in a cookie; the
//   database keeps only its SHA-256, with the viewer, a random 256-bit token
//   that every POST must carry, and when it was last used. Any server on the
//   same database knows the session. A session not used for the idle time
//   is gone; logging out deletes it at once.
// - Failed logins are counted per user and per address in the database, and
//   a login after too many is refused unchecked until a pause has passed,
//   the pause doubling with each further failure.
#pragma once

#include "office/connection_pool.h"

#include <chrono>
#include <optional>
#include <string>

namespace tamarek::office {

struct Session {
    std::string viewer;
    std::string token;
};

enum class LoginOutcome { Ok, Refused, Wait };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Refused;
    std::string sessionId;  // the cookie's value, when Ok
    int waitSeconds = 0;    // when Wait
};

class SessionStore {
public:
    SessionStore(ConnectionPool& pool, std::chrono::seconds idle) : pool_(pool), idle_(idle) {}

    LoginResult login(const std::string& user, const std::string& password, const std::string& address);
    // The session of this cookie value, its last use moved to now; none when
    // unknown or idle too long.
    std::optional<Session> find(const std::string& sessionId);
    void logout(const std::string& sessionId);

private:
    ConnectionPool& pool_;
    std::chrono::seconds idle_;
};

// 32 random bytes from the system's generator, as 64 hex digits.
std::string randomHex256();
// Whether the two are equal, in a time that does not depend on where they differ.
bool sameSecret(const std::string& a, const std::string& b);

}  // namespace tamarek::office
