/*
 * Keeps the last seen size, time and presence of two files and emits `changed` when a new look
 * differs. Watcher notifications and timer ticks both end in look(), so a change that both report
 * is emitted once. settle() replaces the remembered values without a signal.
 */
#include "board/folder_watch.h"

#include "board/write_time.h"
#include "caselife/journal.h"
#include "headoffice/stop_signal.h"
#include "store/path_text.h"

#include <QFileSystemWatcher>
#include <QTimer>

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
    // A file whose size cannot be read gives the default Look, so a file that stays missing
    // compares equal at each tick, and an empty file that appears still differs by `exists`.
    if (error) return {};
    look.time = lastWriteTicks(file, error);
    look.exists = true;
    return look;
}

FolderWatch::FolderWatch(std::filesystem::path caseFile, QObject* parent)
    : QObject(parent), caseFile_(std::move(caseFile)), journal_(caselife::journalPathFor(caseFile_)),
      watcher_(new QFileSystemWatcher(this)), timer_(new QTimer(this)) {
    // Makes the shared stop signal at the first watch, before any tick asks for it.
    processStop();
    settle();
    watchFiles();
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FolderWatch::look);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::look);
    timer_->setInterval(kPeriodicCheck);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (processStop().requested()) {
            // Stopped before the signal goes out, so later ticks do not emit it again.
            timer_->stop();
            emit stopRequested();
            return;
        }
        look();
    });
    timer_->start();
}

FolderWatch::~FolderWatch() = default;

void FolderWatch::settle() {
    cases_ = lookAt(caseFile_);
    entries_ = lookAt(journal_);
}

// A file or a folder that is replaced, moved away or made anew drops out
// of the watcher's list; it is put back at each look.
void FolderWatch::watchFiles() {
    // A bare file name has an empty parent path, so the current folder is watched as ".".
    const std::filesystem::path folder = caseFile_.parent_path().empty() ? "." : caseFile_.parent_path();
    std::error_code error;
    if (watcher_->directories().isEmpty() && std::filesystem::is_directory(folder, error))
        watcher_->addPath(pathText(folder));
    const QStringList watched = watcher_->files();
    for (const std::filesystem::path& file : {caseFile_, journal_}) {
        const QString name = pathText(file);
        if (!watched.contains(name) && lookAt(file).exists) watcher_->addPath(name);
    }
}

void FolderWatch::look() {
    watchFiles();
    const Look nowCases = lookAt(caseFile_);
    const Look nowEntries = lookAt(journal_);
    if (nowCases == cases_ && nowEntries == entries_) return;
    // Remembered before the emit, so a slot that calls settle() has the last word.
    cases_ = nowCases;
    entries_ = nowEntries;
    emit changed();
}

}  // namespace tamarek::board
