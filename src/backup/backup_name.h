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
// "--keep" removes only files it could have written itself, so the name must
// hold a real date (1 January of year 1 to 31 December 9999) and a real time
// of day (00:00:00 to 23:59:59).
bool isBackupFileName(const std::filesystem::path& fileName);

}  // namespace tamarek
