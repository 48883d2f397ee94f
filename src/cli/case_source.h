// Where a command reads its cases: the case file named on the command line,
// or the desk's own file in the working directory.
#pragma once

#include "cli/command_line.h"
#include "store/case_record.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tamarek::cli {

struct CaseSource {
    std::filesystem::path path;
    std::string shown;  // how messages name it: as the user wrote it
};

// The last positional word is the FILE when the command was given
// `fileIndex + 1` of them; otherwise the desk's own case file.
CaseSource caseSource(const Arguments& args, std::size_t fileIndex = 0);

// Refuses a FILE that is there but is neither a regular file nor a folder,
// before anything opens it: a named pipe would hold the open, and the
// command, until something wrote into it, and a device hands out whatever
// it likes. Throws CommandFailure (exit status 2) naming it by `shown`. A
// missing file or a folder passes, for the open to refuse in the case file's
// own words ("File not found", "File access denied").
void refuseSpecialFile(const std::filesystem::path& path, const std::string& shown);

// Refuses an output (a workbook, the report, the backup's folder) that is
// one of the files the program reads: the case file, its journal, the
// receipt's layouts or the rules and working days it is judged by, compared
// by identity, so a link or another name for one is refused too. Throws
// CommandFailure (exit status 2) naming the output by `shown`.
void refuseInputAsOutput(const std::filesystem::path& output, const std::string& shown,
                         const std::filesystem::path& caseFile);

// The one read of a case file that every command makes: opened for reading
// only (this tool never writes, and a file the user may only read is fine),
// every whole record handed to `visit` in file order, a partial record at the
// end left out, the file closed. Memory does not grow with the file. Throws
// IoError before `visit` is first called when the file cannot be opened, so
// a command that writes its header from `start` leaves nothing behind.
// `progress`, when set, is told now and then how many of the file's records
// have been visited, of how many.
void scanCases(const CaseSource& source, const std::function<void(const RecordView&)>& visit,
               const std::function<void()>& start = {},
               const std::function<void(std::int64_t done, std::int64_t total)>& progress = {});

}  // namespace tamarek::cli
