// The tests' own PostgreSQL server (started by pg_server.sh as a ctest
// fixture; TAMAREK_TEST_PG names its folder) and, for each test, a database
// of its own on it, so tests run side by side without seeing each other.
#pragma once

#include "headoffice/database_connection.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamarek::testing {

// The connection string of the server's maintenance database, read from the
// folder the fixture left it in.
std::string serverConninfo(const std::string& folder);
std::string suiteServerFolder();

// A server of the test's own (pg_server.sh in `folder`), for stopping under
// a running sync or for reaching over TLS on 127.0.0.1:`tlsPort`.
class OwnServer {
public:
    explicit OwnServer(const QString& folder, int tlsPort = 0);
    ~OwnServer() { script("stop"); }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;
    // pg_server.sh's command on this server; its exit status.
    int script(const std::string& command);
    const std::string& folder() const { return folder_; }
    // The server's own certificate, the one root a client needs to trust it.
    std::string certificate() const;

private:
    std::string folder_;
};

class TestDatabase {
public:
    // A fresh, empty database on the server at `folder` (the suite's own
    // when empty).
    explicit TestDatabase(const std::string& folder = {});
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& conninfo() const { return conninfo_; }
    const std::string& name() const { return name_; }
    headoffice::DatabaseConnection& db();
    // Drops the connection, e.g. before the server is stopped under it.
    void disconnect() { db_.reset(); }

    // The raw records held for the desk, by position from 0; a gap or a
    // second row at one position shows as a missing or wrong entry.
    std::vector<std::string> records(const std::string& desk);
    std::int64_t rowCount(const std::string& desk);
    // desks.sent, or -1 when the desk has no row (or there are no tables yet).
    std::int64_t sent(const std::string& desk);

    // The case file's records held for `desk` in tables of version 1 (made
    // when the database has none yet), as that version's sync left them:
    // rows without phone_key, the desk's count and its last record's digest.
    void holdAsVersion1(const std::string& desk, const QString& caseFile);

    // The shop's roles, made by the statements docs/head-office.md gives, on
    // tables the owner (the test's user) has made: the desks' group and the
    // office's, each with its grants. Roles belong to the whole server, so
    // they are named after the database, and dropped with it.
    void createShopRoles();
    // A new login of the desks' group bound to `desk` (to no desk when
    // empty); its connection string.
    std::string deskLogin(const std::string& desk);
    // A new login of the office's group, which reads every desk's rows.
    std::string officeLogin();

private:
    std::string server_;
    std::string name_;
    std::string conninfo_;
    std::unique_ptr<headoffice::DatabaseConnection> db_;
    std::vector<std::string> roles_;  // dropped after the database, the last first
};

// The case file's whole records, as raw bytes.
std::vector<std::string> fileRecords(const QString& path);

}  // namespace tamarek::testing
