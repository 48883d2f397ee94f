// tamarek-cases sync: the command-line side of the head office sync
// (src/headoffice). It checks the words and hands them over; nothing here
// knows PostgreSQL.
#pragma once

#include "cli/command_line.h"

#include <QtGlobal>

#include <ostream>

namespace tamarek::cli {

inline constexpr OptionSpec kDeskOption{
    "--desk", "ID",
    QT_TRANSLATE_NOOP("tamarek-cases", "the desk whose cases these are: a short name such as budapest-1.")};
inline constexpr OptionSpec kDbOption{
    "--db", "CONNINFO",
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "the head office's database: a libpq connection string or URI; libpq's environment variables "
                      "and password file work as usual.")};
inline constexpr OptionSpec kWatchOption{
    "--watch", "",
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "then keeps going: a case saved at the desk reaches the database within a second; it waits for "
                      "a database that went away, and SIGTERM or Ctrl+C stop it between batches. One line for each "
                      "change of state.")};

// Exit 0 when done (or, with --watch, stopped by SIGTERM or SIGINT); 1 when
// the file does not continue what the database holds for the desk, or the
// database's tables are of another version; 2 when the database or the case
// file failed.
int runSync(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
