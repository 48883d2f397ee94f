// tamarek-office's web server: the head office's pages in Hungarian over the
// head-office database, for the viewers the database lets in.
//
// Every page and export runs as the viewer who is logged in (SET ROLE in a
// read-only transaction, ConnectionPool): the database's row-level security
// decides which desks' rows there are, and a case of another desk is simply
// not found (404). The server keeps no state of its own that a second server
// on the same database would miss: sessions and failed logins are in the
// database, and each server listens for the sync's notices itself.
#pragma once

#include "office/client_address.h"

#include <chrono>
#include <memory>
#include <string>

namespace tamarek::office {

struct OfficeConfig {
    std::string database;  // the server's own role (tamarek_office)
    std::string replica;   // a read replica for the pages, or empty
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string tlsCertificate;  // both set: HTTPS, and the cookie gets Secure
    std::string tlsKey;
    std::chrono::seconds idle{30 * 60};
    int threads = 64;               // requests served at once (an open overview keeps one)
    int connections = 16;           // database connections per pool
    TrustedProxies trustedProxies;  // whose X-Forwarded-For names the client
};

class OfficeServer {
public:
    explicit OfficeServer(OfficeConfig config);
    ~OfficeServer();
    OfficeServer(const OfficeServer&) = delete;
    OfficeServer& operator=(const OfficeServer&) = delete;

    // Binds the address; false when it cannot (the reason on standard error).
    bool bind();
    // Serves until stop().
    void run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tamarek::office
