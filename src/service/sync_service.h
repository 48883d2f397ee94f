// The head office's sync of one desk as a Windows service, "Tamarek sync
// (DESK)", as the systemd unit tamarek-sync@DESK is on Linux: it runs
// `tamarek-cases service run`, which is `sync --watch` under the service
// manager, as LocalService, from the machine's start. A stop from the service
// manager ends it between batches. A failure brings it back after 30 seconds,
// except statuses 1 (the case file does not continue what was sent) and 2 (a
// command line the sync refuses, the database refusing the cases): they do
// not mend themselves, and the service stays stopped with that status until
// a person has put it right. The database's password is never on the
// service's command line: it goes into LocalService's own pgpass.conf.
//
// sync_service_windows.cpp is the only file that talks to the service
// manager; elsewhere (sync_service_posix.cpp) every call says that this is
// Windows' way, and systemd's unit is the Linux one.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace tamarek::service {

// What failed, in a line for the user (UTF-8).
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string serviceName(const std::string& desk);         // "tamarek-sync-DESK"
std::string serviceDisplayName(const std::string& desk);  // "Tamarek sync (DESK)"

// Where LocalService's libpq looks for passwords; the service's conninfo
// names it (passfile=...).
std::filesystem::path localServicePassFile();

// Where the running service writes what the sync says (one line for each
// change of state, as on a console): %ProgramData%\Tamarek\sync-DESK.log.
std::filesystem::path serviceLogFile(const std::string& desk);

// Makes the service, to start with the machine, running this program as
// `service run --desk DESK --db CONNINFO FILE`; starts nothing. Throws
// ServiceError (an existing service of that desk, no administrator).
void installSyncService(const std::string& desk, const std::string& conninfo, const std::filesystem::path& caseFile);
// Stops the desk's service, if it runs, and removes it. Throws ServiceError.
void removeSyncService(const std::string& desk);

// Runs `sync` under the service manager: reports the service running, runs
// it, hands the manager's stop to `stop`, and reports how it ended. Returns
// the sync's status. Throws ServiceError when the program was not started by
// the service manager.
int runAsService(const std::string& desk, const std::function<int()>& sync, const std::function<void()>& stop);

// The word of a Windows command line that CommandLineToArgvW reads back as
// `word`.
std::wstring commandLineWord(const std::wstring& word);

}  // namespace tamarek::service
