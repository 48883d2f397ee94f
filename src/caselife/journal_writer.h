// Adding an entry to a case's journal: the one write there is.
//
// appendEntry takes the exclusive lock on the journal's append byte (far past
// its end, as a save on the case file does, so readers are never held up),
// checks only the journal's tail (the header's end and the last entry before
// it, read from its trailer: the cost does not grow with the journal), writes
// the entry there, flushes it to the disk, then moves the header's end past
// it and flushes again. Only then does it return: an entry the caller was
// told of is on the disk. A writer killed before that leaves bytes past the
// header's end, which readers ignore and the next entry overwrites.
#pragma once

#include "caselife/journal.h"
#include "caselife/journal_entry.h"

#include <cstdint>
#include <filesystem>

namespace tamarek::caselife {

// An entry the rules refuse; `problem` says why, for each front end to word
// (the text is a plain fallback for logs).
class EntryRefused : public JournalError {
public:
    explicit EntryRefused(EntryProblem problem)
        : JournalError(QStringLiteral("The entry cannot be added (problem %1).").arg(static_cast<int>(problem))),
          problem_(problem) {}
    EntryProblem problem() const { return problem_; }

private:
    EntryProblem problem_;
};

struct AppendedEntry {
    std::uint32_t sequence;  // the entry's number in the journal, from 0
    std::int64_t offset;     // where its frame starts
};

// Adds `entry` about the case at `position` of `caseFile` to the journal
// beside it, making the journal if there is none. Throws JournalError when
// there is no case at `position` or the journal is another case file's, is
// damaged so that the entry would be written over entries whose checks hold,
// or is not a regular file; EntryRefused when the entry is not one that can
// be added (entryProblem, stepProblem); IoError when a file fails. Nothing is
// written then.
AppendedEntry appendEntry(const std::filesystem::path& caseFile, std::int64_t position, const NewEntry& entry,
                          const EntryStamp& stamp);

}  // namespace tamarek::caselife
