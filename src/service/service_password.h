// The database's password of a sync service kept out of its command line: the
// conninfo as given, split into the conninfo the service runs with (every
// setting but the password, and the password file named) and the line of
// libpq's password file that holds the password for that server, database
// and user.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tamarek::service {

struct ServiceConninfo {
    std::string conninfo;                 // without the password; passfile= the given file
    std::optional<std::string> passLine;  // "host:port:dbname:user:password", when a password was given
};

// `password` is the one the user's environment gives (PGPASSWORD), used when
// the conninfo has none. Throws ServiceError for a conninfo libpq cannot read.
ServiceConninfo serviceConninfo(const std::string& conninfo, const std::optional<std::string>& password,
                                const std::filesystem::path& passFile);

// Puts `line` into the password file, in place of a line for the same server,
// database and user, making the file and its folders as needed. Throws
// ServiceError.
void keepPassword(const std::filesystem::path& passFile, const std::string& line);

}  // namespace tamarek::service
