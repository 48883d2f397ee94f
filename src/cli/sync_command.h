// tamarek-cases sync: the command-line side of the head office sync
// (src/headoffice). It checks the words and hands them over; nothing here
// knows PostgreSQL.
#pragma once

#include "cli/command_line.h"

#include <ostream>

namespace tamarek::cli {

inline constexpr OptionSpec kDeskOption{"--desk", "ID"};
inline constexpr OptionSpec kDbOption{"--db", "CONNINFO"};
inline constexpr OptionSpec kWatchOption{"--watch", ""};

// Exit 0 when done (or, with --watch, stopped by SIGTERM or SIGINT); 1 when
// the file does not continue what the database holds for the desk, or the
// database's tables are of another version; 2 when the database or the case
// file failed.
int runSync(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
