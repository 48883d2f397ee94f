// The names of a case file's backups: its own name with the local time of
// taking, garanciális_ügyek-YYYYMMDD-HHMMSS.gar for the desk's file,
// pult1-YYYYMMDD-HHMMSS.gar for pult1.gar. The name is the one record of when a backup was
// taken (copying a folder of backups changes their file times), so the
// oldest backups are the ones whose names sort first.
#pragma once

#include "store/case_file.h"

#include <QDateTime>
#include <QString>

#include <filesystem>

namespace tamarek {

std::filesystem::path backupFileName(const QDateTime& takenAt, const std::filesystem::path& caseFile = kCaseFileName);
// True for exactly the names backupFileName gives, and for nothing else:
// "--keep" removes only files it could have written itself, so the name must
// hold a real date (1 January of year 1 to 31 December 9999) and a real time
// of day (00:00:00 to 23:59:59).
// Only of the case file `caseFile` names: another file's backups are not its.
bool isBackupFileName(const std::filesystem::path& fileName, const std::filesystem::path& caseFile = kCaseFileName);

}  // namespace tamarek
