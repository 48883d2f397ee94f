// The names of the case file's backups: garanciális_ügyek-YYYYMMDD-HHMMSS.gar,
// local time of taking. The name is the one record of when a backup was
// taken (copying a folder of backups changes their file times), so the
// oldest backups are the ones whose names sort first.
#pragma once

#include <QDateTime>
#include <QString>

#include <filesystem>

namespace tamarek {

std::filesystem::path backupFileName(const QDateTime& takenAt);
// True for exactly the names backupFileName gives, and for nothing else:
// "--keep" removes only files it could have written itself.
bool isBackupFileName(const std::filesystem::path& fileName);

}  // namespace tamarek
