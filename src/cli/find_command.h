// tamarek-cases find --serial TEXT | --name TEXT [FILE]: every case the
// desk's own search would stop at, in file order, written as list writes.
#pragma once

#include "cli/command_line.h"

#include <QtGlobal>

#include <ostream>

namespace tamarek::cli {

inline constexpr OptionSpec kSerialOption{
    "--serial", "TEXT",
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "the records whose serial number, written in decimal (a \"-\" before a negative number, no "
                      "leading zeros), is TEXT exactly: \"7\" finds serial 7, \"07\" and \" 7\" find nothing.")};
inline constexpr OptionSpec kNameOption{
    "--name", "TEXT",
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "the records whose name contains TEXT, where only the letters a to z count as equal to A to Z: "
                      "\"kov\" finds Kovács and KOVÁCS, \"ács\" finds Kovács but not KOVÁCS. An empty TEXT finds "
                      "nothing.")};

// Throws UsageError unless exactly one of --serial and --name is given.
int runFind(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
