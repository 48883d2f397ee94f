// tamarek-cases event: adds one entry to a case's journal from a script,
// such as a service partner's feed; src/caselife checks and writes it.
//
//   tamarek-cases event (--position N | --serial TEXT) KIND [options] [FILE]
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
#include "cli/life_words.h"

#include <QtGlobal>

#include <ostream>

namespace tamarek::cli {

// --serial TEXT is find's option, which finds the case as find does.
inline constexpr OptionSpec kPositionOption{
    "--position", "N",
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "the case at position N of the case file, counted from 0, as status and check name it."),
    ValueKind::WholeNumber, 0};
inline constexpr OptionSpec kServiceOption{
    "--service", "NAME", QT_TRANSLATE_NOOP("tamarek-cases", "sent-to-service: the service the product is sent to.")};
inline constexpr OptionSpec kReferenceOption{
    "--reference", "TEXT", QT_TRANSLATE_NOOP("tamarek-cases", "sent-to-service: the service's reference number.")};
inline constexpr OptionSpec kHowOption{
    "--how",
    "HOW",
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "customer-told: how the customer was told: phone, sms, e-mail, letter or in-person."),
    ValueKind::Word,
    0,
    kToldByNames};
inline constexpr OptionSpec kWhatOption{
    "--what", "TEXT", QT_TRANSLATE_NOOP("tamarek-cases", "customer-told: what the customer was told.")};
inline constexpr OptionSpec kSettlementOption{
    "--settlement",
    "HOW",
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "closed: how the claim was settled: repaired, replaced, price-reduced, refunded or rejected."),
    ValueKind::Word,
    0,
    kSettlementNames};
inline constexpr OptionSpec kReasonOption{
    "--reason", "TEXT",
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "closed: why, needed for a rejection and for a settlement other than the claim (\"Csere\" "
                      "replaced, \"Visszavétel\" refunded, \"Szervizbe átvétel\" repaired); correction: why.")};
inline constexpr OptionSpec kTextOption{
    "--text", "TEXT", QT_TRANSLATE_NOOP("tamarek-cases", "note: the note; back-from-service: a note, if any.")};
inline constexpr OptionSpec kVoidsOption{
    "--voids", "ENTRY",
    QT_TRANSLATE_NOOP("tamarek-cases", "correction: the number of the earlier entry of the case it voids."),
    ValueKind::WholeNumber, 0};

// Adds the entry and says its number on `out`. Throws UsageError for a
// wrong KIND, an option KIND does not take, a missing --how, --settlement
// or --voids, or a word they do not know; CommandFailure with exit 1 when
// the entry is refused (a serial that names no case or more than one, which
// the message lists, a missing text or reason, no case at N, a journal of
// another case file) and nothing is written; IoError when a file fails.
int runEvent(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace tamarek::cli
