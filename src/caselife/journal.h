// The journal: one append-only file beside the case file, holding each
// case's steps after the counter (docs/case-life.md). The desk never reads
// or writes it; the case file stays exactly as the desk keeps it.
//
// Contracts:
// - The journal of "garanciális_ügyek.gar" is "garanciális_ügyek.naplo" in
//   the same folder (journalPathFor). It is made by the first entry added.
// - It belongs to one case file: its header keeps the digest of that file's
//   first case. A journal whose first case is not the case file's is
//   another case file's, and is refused (JournalError) by the reader and the
//   writer alike. A case file restored from a backup keeps its first case,
//   so its journal stays; entries about cases the restored file no longer
//   holds, or holds other bytes at, are reported and never applied
//   (CaseLives).
// - Entries are only appended (journal_writer.h), under a lock on a byte far
//   past the end, as the desk saves, so readers are never held up; an entry
//   is on the disk before the writer returns. A write cut short leaves bytes
//   past the last confirmed entry, which readers ignore and the next entry
//   overwrites.
#pragma once

#include "store/errors.h"

#include <filesystem>

namespace tamarek::caselife {

inline const std::filesystem::path kJournalExtension = ".naplo";

// The journal beside `caseFile`: the same name with the extension .naplo.
std::filesystem::path journalPathFor(const std::filesystem::path& caseFile);

// A journal that cannot be used as it stands (another case file's, no
// journal at all, damaged in its header) or an entry that cannot be added;
// the text says which, for the clerk. Failures of the file itself are
// IoError, with the case file's texts.
class JournalError : public Error {
public:
    using Error::Error;
};

}  // namespace tamarek::caselife
