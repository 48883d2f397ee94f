// The board's words for what the journal keeps as numbers: the states, the
// settlements, how a customer was told, the kinds of entry, and the days as
// a Hungarian clerk writes them. The board speaks Hungarian throughout, so
// its texts are set here and never go through a translator.
#pragma once

#include "caselife/case_life.h"
#include "caselife/deadlines.h"
#include "caselife/journal_entry.h"
#include "caselife/journal_reader.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tamarek::board {

inline const QString kBoardTitle = QStringLiteral("Tamarek ügyek");

// The journal library's and the rules' texts (a journal that is another case
// file's, a rules file that cannot be read) in Hungarian, as the board's own
// are: the command line's translation, built into the board too.
bool useHungarianLibraryTexts();

using caselife::stateText;
// "Lezárva – javítva" for a closed case, else the state alone.
QString stateText(const caselife::CaseLife& life);
QString settlementText(caselife::Settlement settlement);
QString toldByText(caselife::ToldBy how);
QString kindText(caselife::EntryKind kind);

// A day number (days since 30 December 1899) as "2026.12.22."; empty for
// kNoDay.
QString dayText(std::int32_t day);
// The moment an entry was written, on the clerk's clock: "2026.12.22. 14:05".
QString momentText(std::int64_t utcMillis, std::int16_t offsetMinutes);

// The word that marks a row besides its colour: "LEJÁRT", "MA ESEDÉKES", or
// nothing for a case within its deadlines.
QString urgencyWord(caselife::Urgency urgency);

// Why the journal refused a step, in the clerk's words.
QString problemText(caselife::EntryProblem problem);

}  // namespace tamarek::board
