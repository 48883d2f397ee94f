// A consistent copy of the case file, taken while desks keep saving into it.
//
// What a backup guarantees:
// - The copy holds the source's whole records up to the record count taken
//   at the start (under a shared lock, so no save is half-way then), and
//   never a partial tail. Desks only append, so those bytes do not change
//   while they are copied.
// - The copy is written as a file with no name yet (where the system has
//   them: Linux, on most local file systems) or else under a hidden part
//   name in the folder. Each piece is compared with the source's records as
//   soon as it is written, read back through the same handle: that is the
//   system's cache, not the disk, so it catches a copy gone wrong, not a
//   disk that loses what it was handed (the flush's answer and the disk's
//   own checks are all there is for that). Then the copy is flushed to the
//   disk, and only then named after the case file,
//   garanciális_ügyek-YYYYMMDD-HHMMSS.gar for garanciális_ügyek.gar; the
//   folder is flushed after.
// - The journal beside the case file is copied with it, the same way, first:
//   its entries up to the confirmed end as its header says when the backup
//   starts (read before the case file's size, so every entry copied is about
//   a case the copy holds), under the backup's name with .naplo, its header's
//   end set to that end. A backup of a case file restored with its journal
//   reads as the two did.
//   A run that fails leaves nothing of the copy; a run that is killed leaves
//   nothing either, or at most the part file, never a file under a backup's
//   name.
// - It never replaces a file: when a backup of that name exists (two taken
//   in one second) it refuses.
// - It refuses to run when the source is itself one of the folder's backups
//   (the same file, whatever path names it), which "keep" could remove.
// - With `keep`, it then removes the folder's oldest backups of this case
//   file beyond that many, counting the new one, each with its journal, and
//   touches no file whose name is not a backup's of this case file.
//
// It does not create the folder, and it does not change the source.
#pragma once

#include "store/errors.h"

#include <QDateTime>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace tamarek {

struct BackupRequest {
    std::filesystem::path source;  // the case file
    std::filesystem::path folder;  // where the backup goes; must exist
    std::optional<int> keep;       // at least 1
    QDateTime takenAt;             // local time; names the backup
    // When set, told now and then how many of the case file's records are
    // copied, of how many.
    std::function<void(std::int64_t done, std::int64_t total)> progress = {};
};

struct BackupResult {
    std::filesystem::path backup;  // the new backup's full name
    std::int64_t records = 0;
    std::int64_t tailBytes = 0;                  // the source's partial record, not copied
    std::vector<std::filesystem::path> removed;  // by "keep", oldest first (a backup's journal before it)
    std::filesystem::path journal;               // the journal's copy beside the backup; empty when none
    std::int64_t journalBytes = 0;
    QString journalSkipped;  // why the journal beside the case file was not copied (another file's, ...)
};

// A backup that could not be made (or whose clean-up failed), with the file
// and the reason in its text. A failure to open or read the source throws
// the source's IoError instead.
class BackupError : public Error {
public:
    using Error::Error;
};

BackupResult takeBackup(const BackupRequest& request);

}  // namespace tamarek
