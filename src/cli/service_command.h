// tamarek-cases service: the head office's sync of one desk as a Windows
// service (src/service), set up, removed, and run by the service manager.
#pragma once

#include "cli/command_line.h"

#include <ostream>

namespace tamarek::cli {

// service install --desk ID --db CONNINFO [FILE]: makes the service
//   "Tamarek sync (ID)", which starts with Windows and runs the sync of FILE
//   (the case file in the current folder when not given) with --watch, as
//   LocalService; a password in CONNINFO (or PGPASSWORD) goes into
//   LocalService's pgpass.conf, not into the service's command line.
// service remove --desk ID: stops and removes it.
// service run ...: what the service manager starts.
// Exit 0 when done, 2 when the service manager refused (no administrator, a
// service of that desk already there) or the words are wrong.
int runService(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
