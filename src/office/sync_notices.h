// Listens for the sync's NOTIFY tamarek_sync (sent as each batch commits) on
// a connection of its own, and counts them: an open overview waits for the
// count to change, then fetches its numbers again. Connects again when the
// server goes away.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace tamarek::office {

class SyncNotices {
public:
    explicit SyncNotices(std::string conninfo);
    ~SyncNotices();
    SyncNotices(const SyncNotices&) = delete;
    SyncNotices& operator=(const SyncNotices&) = delete;

    std::uint64_t count() const;
    // The count once it differs from `seen`, or `seen` after `timeout` (or
    // when the listener stops).
    std::uint64_t waitPast(std::uint64_t seen, std::chrono::milliseconds timeout);
    void stop();

private:
    void listen();

    std::string conninfo_;
    std::atomic<bool> stopping_{false};
    std::uint64_t count_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

}  // namespace tamarek::office
