// Noticing that a desk saved a case or another board added an entry: a
// QFileSystemWatcher on the case file, its journal and their folder (a
// change notification where the system has one), and a look at the two
// files' sizes and times every few hundred milliseconds, for a folder on a
// network share where notifications do not arrive. Both run in the window's
// thread; `changed` is emitted when the case file or its journal differs
// from the last look.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <filesystem>

class QFileSystemWatcher;
class QTimer;

namespace tamarek::board {

class FolderWatch : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPeriodicCheck{300};

    explicit FolderWatch(std::filesystem::path caseFile, QObject* parent = nullptr);
    ~FolderWatch() override;

    // Takes the look that later ones are compared with. The window calls it
    // just before it reads the files, so that a change it reads anyway is
    // not reported again, and a change made while it reads is.
    void settle();

signals:
    void changed();
    // SIGTERM or Ctrl+C: the board ends.
    void stopRequested();

private:
    // What the last look at a file saw.
    struct Look {
        std::uintmax_t size = 0;
        std::int64_t time = 0;  // lastWriteTicks
        bool exists = false;
        bool operator==(const Look&) const = default;
    };
    static Look lookAt(const std::filesystem::path& file);
    void look();
    void watchFiles();

    std::filesystem::path caseFile_;
    std::filesystem::path journal_;
    Look cases_;
    Look entries_;
    QFileSystemWatcher* watcher_;
    QTimer* timer_;
};

}  // namespace tamarek::board
