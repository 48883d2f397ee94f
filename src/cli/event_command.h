// tamarek-cases event: adds one entry to a case's journal from a script,
// such as a service partner's feed; src/caselife checks and writes it.
//
//   tamarek-cases event (--position N | --serial S) KIND [options] [FILE]
//
// KIND and the options it takes (life_words.h has the words):
//   sent-to-service    --service NAME [--reference TEXT]
//   back-from-service  [--text NOTE]
//   customer-told      --how phone|sms|e-mail|letter|in-person --what TEXT
//   closed             --settlement repaired|replaced|price-reduced|refunded|rejected [--reason TEXT]
//   note               --text TEXT
//   correction         --voids ENTRY --reason TEXT
#pragma once

#include "cli/command_line.h"

#include <ostream>

namespace tamarek::cli {

inline constexpr OptionSpec kPositionOption{"--position", "N"};
inline constexpr OptionSpec kEventSerialOption{"--serial", "S"};
inline constexpr OptionSpec kServiceOption{"--service", "NAME"};
inline constexpr OptionSpec kReferenceOption{"--reference", "TEXT"};
inline constexpr OptionSpec kHowOption{"--how", "HOW"};
inline constexpr OptionSpec kWhatOption{"--what", "TEXT"};
inline constexpr OptionSpec kSettlementOption{"--settlement", "HOW"};
inline constexpr OptionSpec kReasonOption{"--reason", "TEXT"};
inline constexpr OptionSpec kTextOption{"--text", "TEXT"};
inline constexpr OptionSpec kVoidsOption{"--voids", "ENTRY"};

// Adds the entry and says its number on `out`. Throws UsageError for a
// wrong KIND, an option KIND does not take, a missing --how, --settlement
// or --voids, or a word they do not know; CommandFailure with exit 1 when
// the entry is refused (a serial that names no case or more than one, which
// the message lists, a missing text or reason, no case at N, a journal of
// another case file) and nothing is written; IoError when a file fails.
int runEvent(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
