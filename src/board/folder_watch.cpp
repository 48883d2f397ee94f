#include "board/folder_watch.h"

#include "caselife/journal.h"
#include "headoffice/file_watch.h"
#include "headoffice/stop_signal.h"

#include <QMetaObject>

#include <system_error>

namespace tamarek::board {
namespace {

// One stop signal for the process (the signals are the process's), shared
// by every board window's watch.
headoffice::StopSignal& processStop() {
    static headoffice::StopSignal stop;
    return stop;
}

struct Look {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    bool operator==(const Look&) const = default;
};

Look lookAt(const std::filesystem::path& file) {
    std::error_code error;
    Look look;
    look.size = std::filesystem::file_size(file, error);
    if (error) return {};
    look.time = std::filesystem::last_write_time(file, error);
    return look;
}

}  // namespace

FolderWatch::FolderWatch(std::filesystem::path caseFile, QObject* parent)
    : QObject(parent), caseFile_(std::move(caseFile)) {
    processStop();
    thread_ = std::thread([this] { run(); });
}

FolderWatch::~FolderWatch() {
    quitting_.store(true);
    thread_.join();
}

void FolderWatch::run() {
    const std::filesystem::path journal = caselife::journalPathFor(caseFile_);
    headoffice::FileWatch watch(caseFile_);
    const headoffice::StopSignal& stop = processStop();
    Look cases = lookAt(caseFile_);
    Look entries = lookAt(journal);
    while (!quitting_.load()) {
        watch.waitForChange(kPeriodicCheck, stop);
        if (stop.requested()) {
            QMetaObject::invokeMethod(this, &FolderWatch::stopRequested, Qt::QueuedConnection);
            return;
        }
        const Look nowCases = lookAt(caseFile_);
        const Look nowEntries = lookAt(journal);
        if (nowCases == cases && nowEntries == entries) continue;
        cases = nowCases;
        entries = nowEntries;
        QMetaObject::invokeMethod(this, &FolderWatch::changed, Qt::QueuedConnection);
    }
}

}  // namespace tamarek::board
