// Noticing that a desk saved a case or another board added an entry: the
// head office's file watch on the case file's folder (a change notification
// where the system has one), waited on in a thread of its own, and a look at
// the two files' sizes and times every few hundred milliseconds, for a
// folder on a network share where notifications do not arrive. `changed` is
// emitted in the window's thread when the case file or its journal differs
// from the last look.
#pragma once

#include <QObject>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace tamarek::board {

class FolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPeriodicCheck{300};

    explicit FolderWatch(std::filesystem::path caseFile, QObject* parent = nullptr);
    ~FolderWatch() override;  // stops the thread (within one periodic check)

signals:
    void changed();
    // SIGTERM or Ctrl+C: the board ends.
    void stopRequested();

private:
    // What the last look at a file saw.
    struct Look {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        bool operator==(const Look&) const = default;
    };
    static Look lookAt(const std::filesystem::path& file);
    void run(Look cases, Look entries);

    std::filesystem::path caseFile_;
    std::atomic<bool> quitting_{false};
    std::thread thread_;
};

}  // namespace tamarek::board
