// Connections of the server's own role (tamarek_office), lent out one per
// request. A request for a viewer runs in a read-only transaction under
// SET LOCAL ROLE to that viewer, so the database's row-level security
// decides what it sees; the role is gone again when the transaction ends,
// before the connection goes back to the pool.
#pragma once

#include "headoffice/database_connection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tamarek::office {

class ConnectionPool {
public:
    ConnectionPool(std::string conninfo, int size) : conninfo_(std::move(conninfo)), size_(size) {}

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<headoffice::DatabaseConnection> db)
            : pool_(pool), db_(std::move(db)) {}
        ~Lease() { pool_.giveBack(std::move(db_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        headoffice::DatabaseConnection& operator*() { return *db_; }
        headoffice::DatabaseConnection* operator->() { return db_.get(); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<headoffice::DatabaseConnection> db_;
    };

    // Waits while all `size` connections are lent; connects when none is idle.
    Lease borrow();
    const std::string& conninfo() const { return conninfo_; }

private:
    void giveBack(std::unique_ptr<headoffice::DatabaseConnection> db);

    std::string conninfo_;
    int size_;
    int lent_ = 0;
    std::vector<std::unique_ptr<headoffice::DatabaseConnection>> idle_;
    std::mutex mutex_;
    std::condition_variable returned_;
};

// A read-only transaction as `viewer`: begun on construction, rolled back
// when it goes out of scope (nothing is written in it).
class ViewerTransaction {
public:
    ViewerTransaction(headoffice::DatabaseConnection& db, const std::string& viewer);
    ~ViewerTransaction();
    ViewerTransaction(const ViewerTransaction&) = delete;
    ViewerTransaction& operator=(const ViewerTransaction&) = delete;

private:
    headoffice::DatabaseConnection& db_;
};

}  // namespace tamarek::office
