#include "office/connection_pool.h"

namespace tamarek::office {

ConnectionPool::Lease ConnectionPool::borrow() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !idle_.empty() || lent_ < size_; });
    ++lent_;
    if (!idle_.empty()) {
        auto db = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(db));
    }
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<headoffice::DatabaseConnection>(conninfo_));
    } catch (...) {
        lock.lock();
        --lent_;
        returned_.notify_one();
        throw;
    }
}

void ConnectionPool::giveBack(std::unique_ptr<headoffice::DatabaseConnection> db) {
    std::lock_guard lock(mutex_);
    --lent_;
    // A connection whose server went away is dropped; the next borrow connects anew.
    if (db && db->alive()) idle_.push_back(std::move(db));
    returned_.notify_one();
}

ViewerTransaction::ViewerTransaction(headoffice::DatabaseConnection& db, const std::string& viewer) : db_(db) {
    db_.run("BEGIN READ ONLY");
    try {
        // The role's name goes in as a parameter, never into the SQL text.
        db_.exec("SELECT set_config('role', $1, true)", {{viewer}});
    } catch (...) {
        db_.abandon();
        throw;
    }
}

ViewerTransaction::~ViewerTransaction() { db_.abandon(); }

}  // namespace tamarek::office
