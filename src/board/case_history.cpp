#include "board/case_history.h"

#include "board/board_text.h"
#include "caselife/case_digest.h"
#include "caselife/journal_reader.h"

namespace tamarek::board {

using caselife::EntryKind;

QString HistoryEntry::details() const {
    switch (kind) {
    case EntryKind::SentToService:
        return second.isEmpty() ? QStringLiteral("Szerviz: %1").arg(first)
                                : QStringLiteral("Szerviz: %1, munkalapszám: %2").arg(first, second);
    case EntryKind::BackFromService: return first;
    case EntryKind::CustomerTold:
        return QStringLiteral("%1: %2").arg(toldByText(static_cast<caselife::ToldBy>(detail)), first);
    case EntryKind::Closed: {
        const QString how = settlementText(static_cast<caselife::Settlement>(detail));
        return first.isEmpty() ? how : QStringLiteral("%1 – indoklás: %2").arg(how, first);
    }
    case EntryKind::Note: return first;
    case EntryKind::Correction: return QStringLiteral("A(z) %1. bejegyzés érvénytelen: %2").arg(voids + 1).arg(first);
    }
    return first;
}

std::vector<const HistoryEntry*> CaseHistory::correctable() const {
    std::vector<const HistoryEntry*> out;
    for (const HistoryEntry& e : entries)
        if (e.kind != EntryKind::Correction && !e.voidedBy) out.push_back(&e);
    return out;
}

const HistoryEntry* CaseHistory::closing() const {
    const HistoryEntry* found = nullptr;
    for (const HistoryEntry& e : entries)
        if (e.kind == EntryKind::Closed && !e.voidedBy) found = &e;
    return found;
}

CaseHistory caseHistory(const std::filesystem::path& caseFile, std::int64_t position, const RecordView& record,
                        std::optional<std::int64_t> endAt) {
    const caselife::CaseDigest digest = caselife::digestOf(record);
    CaseHistory history;
    const caselife::JournalReader reader(caseFile);
    std::uint32_t last = 0;
    bool any = false;
    reader.scan(
        [&](const caselife::EntryView& e) {
            last = e.sequence();
            any = true;
            if (e.casePosition() != position || !(e.caseDigest() == digest)) return;
            HistoryEntry h;
            h.sequence = e.sequence();
            h.utcMillis = e.utcMillis();
            h.offsetMinutes = e.offsetMinutes();
            h.day = e.localDay();
            h.clerk = e.clerk();
            h.kind = e.kind();
            h.detail = e.detail();
            h.voids = e.voids();
            h.first = e.first();
            h.second = e.second();
            history.entries.push_back(std::move(h));
        },
        {std::nullopt, endAt});
    history.nextSequence = any ? last + 1 : 0;
    // A correction voids one earlier entry of the same case that is not
    // itself a correction, as the fold counts it.
    for (const HistoryEntry& c : history.entries) {
        if (c.kind != EntryKind::Correction) continue;
        for (HistoryEntry& e : history.entries)
            if (e.sequence == c.voids && e.kind != EntryKind::Correction && !e.voidedBy && e.sequence < c.sequence)
                e.voidedBy = c.sequence;
    }
    return history;
}

}  // namespace tamarek::board
