/*
 * A background thread holds one database connection and raises a counter when notifications
 * arrive, while other threads read the counter or sleep until it moves. The mutex guards the
 * counter, and the condition variable wakes sleepers. A lost connection leads back to connecting.
 */
#include "office/sync_notices.h"

#include <libpq-fe.h>
#include <poll.h>

#include <memory>

namespace tamarek::office {

// The thread starts in the initializer list, so its member must stay declared last: the flag,
// counter and mutex it uses exist by then.
SyncNotices::SyncNotices(std::string conninfo) : conninfo_(std::move(conninfo)), thread_([this] { listen(); }) {}

SyncNotices::~SyncNotices() { stop(); }

void SyncNotices::stop() {
    stopping_ = true;
    changed_.notify_all();
    // After the first join this is false, so the destructor can follow an explicit stop.
    if (thread_.joinable()) thread_.join();
}

std::uint64_t SyncNotices::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

std::uint64_t SyncNotices::waitPast(std::uint64_t seen, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return count_ != seen || stopping_; });
    return count_;
}

void SyncNotices::listen() {
    while (!stopping_) {
        std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(conninfo_.c_str()), &PQfinish);
        if (PQstatus(conn.get()) == CONNECTION_OK) {
            PQclear(PQexec(conn.get(), "LISTEN tamarek_sync"));
            // Whatever a sync committed while this was not listening counts as a change.
            {
                std::lock_guard lock(mutex_);
                ++count_;
            }
            changed_.notify_all();
            while (!stopping_ && PQstatus(conn.get()) == CONNECTION_OK) {
                pollfd fd{PQsocket(conn.get()), POLLIN, 0};
                if (::poll(&fd, 1, 250) < 0) continue;
                if (!PQconsumeInput(conn.get())) break;
                bool any = false;
                while (PGnotify* n = PQnotifies(conn.get())) {
                    any = true;
                    PQfreemem(n);
                }
                // Notifications drained together raise the counter once, enough for waiters that
                // test only for a difference.
                if (any) {
                    {
                        std::lock_guard lock(mutex_);
                        ++count_;
                    }
                    changed_.notify_all();
                }
            }
        }
        // The pause before reconnecting is cut into four naps so that stopping need not wait the
        // full second.
        for (int i = 0; i < 4 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

}  // namespace tamarek::office
