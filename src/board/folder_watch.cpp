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

}  // namespace

FolderWatch::Look FolderWatch::lookAt(const std::filesystem::path& file) {
    std::error_code error;
    Look look;
    look.size = std::filesystem::file_size(file, error);
    if (error) return {};
    look.time = std::filesystem::last_write_time(file, error);
    return look;
}

FolderWatch::FolderWatch(std::filesystem::path caseFile, QObject* parent)
    : QObject(parent), caseFile_(std::move(caseFile)) {
    processStop();
    // The first look is taken here, not in the thread, so that a change
    // made while the thread starts is seen as one.
    thread_ = std::thread([this, cases = lookAt(caseFile_), entries = lookAt(caselife::journalPathFor(caseFile_))] {
        run(cases, entries);
    });
}

FolderWatch::~FolderWatch() {
    quitting_.store(true);
    thread_.join();
}

void FolderWatch::run(Look cases, Look entries) {
    const std::filesystem::path journal = caselife::journalPathFor(caseFile_);
    headoffice::FileWatch watch(caseFile_);
    const headoffice::StopSignal& stop = processStop();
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
