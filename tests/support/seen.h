// What the clerk saw of the desk's dialogs, in order, one line each:
// "notice: <text>", "error: <text>", "input: <caption> / <prompt> / <default>",
// "confirm: <text>".
#pragma once

#include <QStringList>

namespace tamarek::testing {

using Seen = QStringList;

}  // namespace tamarek::testing
