// What `check` says of the journal beside the case file: its entries, the
// damaged ones, a torn tail, and the entries that were not applied (a digest
// that is another case's, a position the case file does not hold, a
// correction that voids nothing), one finding a line. It rides on check's
// one read of the case file, taking each case's digest as it passes, and
// only when there is a journal: without one, check keeps no record.
#pragma once

#include "caselife/case_digest.h"
#include "cli/case_source.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace tamarek::cli {

class JournalCheck {
public:
    explicit JournalCheck(const CaseSource& source);

    // Each case of the case file, in file order.
    void see(const RecordView& record);
    // Reads the journal and writes its lines (none when there is no journal);
    // returns the number of findings.
    std::uint64_t write(std::ostream& out) const;

private:
    CaseSource source_;
    bool exists_;
    std::vector<caselife::CaseDigest> digests_;
};

}  // namespace tamarek::cli
