// One case's entries, read from the journal for the case pane, the
// correction dialog and the settlement record: every entry about the case
// at a position whose digest is that case's, in journal order, each marked
// when a later correction voids it.
#pragma once

#include "caselife/journal_entry.h"
#include "store/case_record.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tamarek::board {

struct HistoryEntry {
    std::uint32_t sequence = 0;
    std::int64_t utcMillis = 0;
    std::int16_t offsetMinutes = 0;
    std::int32_t day = 0;  // on the clerk's clock
    QString clerk;
    caselife::EntryKind kind = caselife::EntryKind::Note;
    std::uint8_t detail = 0;
    std::uint32_t voids = 0;
    QString first;
    QString second;
    std::optional<std::uint32_t> voidedBy;  // the correction that voids it

    // What the entry says, in a line: "Szerviz: Elektro Kft., munkalap: 77".
    QString details() const;
};

struct CaseHistory {
    std::vector<HistoryEntry> entries;
    std::uint32_t nextSequence = 0;  // the number the journal's next entry gets

    // The entries a correction may void: not corrections, not voided yet.
    std::vector<const HistoryEntry*> correctable() const;
    // The close that stands (not voided), if any.
    const HistoryEntry* closing() const;
};

// Throws JournalError for a journal that is another case file's. With
// `endAt`, the entries up to where an earlier read of the journal ended.
CaseHistory caseHistory(const std::filesystem::path& caseFile, std::int64_t position, const RecordView& record,
                        std::optional<std::int64_t> endAt = std::nullopt);

}  // namespace tamarek::board
