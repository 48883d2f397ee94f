// Reading a case file's journal, entry by entry, in file order.
//
// Contracts:
// - A scan reads the entries the header says are confirmed when it starts;
//   entries added meanwhile wait for the next scan. It takes no lock, so it
//   never holds up a writer, and reads in blocks of a fixed size: memory
//   does not grow with the journal.
// - No journal beside the case file is a journal without entries. A journal
//   that is not a regular file (a named pipe, a folder) throws JournalError
//   unopened.
// - A journal that is another case file's, or is no journal, throws
//   JournalError before any entry is handed over.
// - Damage is reported, never handed over, and never hides what lies after
//   it: bytes between the header and its end that are no whole frame are a
//   damaged stretch, and the reading goes on at the next frame whose check
//   holds. A journal shorter than its header, confirmed entries missing from
//   a file that was cut, and whole entries behind the header's end are
//   damage too. The bytes after the confirmed entries (a write cut short) are
//   counted as the tail and ignored. `damageReport` says it in one line.
#pragma once

#include "caselife/journal_entry.h"
#include "caselife/journal_io.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace tamarek::caselife {

// What a scan met besides the entries it handed over.
struct JournalScan {
    bool exists = false;
    std::int64_t fileSize = 0;
    bool shortFile = false;             // shorter than a header (empty too): no entry can be read
    std::uint64_t entries = 0;          // handed over
    std::uint64_t damaged = 0;          // damaged stretches between the header and its end
    std::vector<io::ByteRange> damage;  // the first of them
    std::uint64_t rejected = 0;         // whole entries whose values no writer puts down: not handed over
    std::vector<io::RejectedEntry> rejectedListed;
    std::uint64_t outOfSequence = 0;  // entries whose number is not one more than the one before
    std::int64_t end = 0;             // where the confirmed entries end
    // The file ends before the header's end: confirmed entries from here to
    // `end` are missing (the file was cut).
    std::optional<std::int64_t> missingFrom;
    std::int64_t tailBytes = 0;        // past the end: a write that was not confirmed, ignored
    std::uint64_t entriesPastEnd = 0;  // whole entries in the tail; more than one: the header's end points back
    bool endRecovered = false;  // the header's end was damaged; the end is where the entries could be followed to

    // Anything above that means entries may be lost or unread.
    bool isDamaged() const { return shortFile || damaged > 0 || missingFrom || entriesPastEnd > 1 || endRecovered; }
};

// The one line every reader shows for a damaged journal: that it is
// damaged, and where. Nothing for a journal that is not.
std::optional<QString> damageReport(const JournalScan& scan, const std::filesystem::path& journal);

class JournalReader {
public:
    explicit JournalReader(std::filesystem::path caseFile);

    const std::filesystem::path& caseFile() const { return caseFile_; }
    const std::filesystem::path& path() const { return journal_; }

    // Hands every confirmed, whole entry to `visit`, in file order. The view
    // lives for the call only.
    JournalScan scan(const std::function<void(const EntryView&)>& visit) const { return scan(visit, {}); }

    // Where a scan starts and stops: from an entry's offset (EntryView::offset,
    // or an earlier scan's end, to read only what was added since), and no
    // further than an earlier scan's end (so that two reads see the same
    // entries). The counts are of the part read.
    struct Range {
        std::optional<std::int64_t> from;
        std::optional<std::int64_t> endAt;
    };
    JournalScan scan(const std::function<void(const EntryView&)>& visit, Range range) const;

private:
    std::filesystem::path caseFile_;
    std::filesystem::path journal_;
};

}  // namespace tamarek::caselife
