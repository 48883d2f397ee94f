// What `tamarek-cases --help` prints, made from the command table that the
// parser reads: the usage lines and the entry of each command, and each
// option with its help text once, after the names of the commands that take
// it. The texts are in the user's language and wrapped to 79 columns once
// translated, so a longer Hungarian sentence wraps as well as the English.
#pragma once

#include "cli/command_line.h"

#include <QString>

#include <span>

namespace tamarek::cli {

QString helpText(std::span<const CommandSpec> commands);

// What `tamarek-cases help COMMAND` and `tamarek-cases COMMAND --help` print:
// that command's usage, its entry and its options, from the same table.
QString commandHelp(const CommandSpec& command);

}  // namespace tamarek::cli
