// Reading a case file's journal, entry by entry, in file order.
//
// Contracts:
// - A scan reads the entries the header says are confirmed when it starts;
//   entries added meanwhile wait for the next scan. It takes no lock, so it
//   never holds up a writer, and reads in blocks of a fixed size: memory
//   does not grow with the journal.
// - No journal beside the case file is a journal without entries.
// - A journal that is another case file's, or is no journal, throws
//   JournalError before any entry is handed over.
// - Damage is reported, never handed over: a frame that fails its check is
//   skipped and counted; a frame whose length cannot be read ends the scan
//   there. The bytes after the confirmed entries (a write cut short) are
//   counted as the tail and ignored.
#pragma once

#include "caselife/journal_entry.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace tamarek::caselife {

// What a scan met besides the entries it handed over.
struct JournalScan {
    bool exists = false;
    std::uint64_t entries = 0;             // handed over
    std::uint64_t damaged = 0;             // skipped: their check failed or their fields do not hold together
    std::uint64_t outOfSequence = 0;       // entries whose number is not one more than the one before
    std::optional<std::int64_t> brokenAt;  // nothing after this offset could be followed
    std::int64_t end = 0;                  // where the confirmed entries end
    std::int64_t tailBytes = 0;            // past the end: a write that was not confirmed, ignored
    bool endRecovered = false;  // the header's end was damaged; the end is where the entries could be followed to
};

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
