// Each case's state as the journal tells it: open, at the service, ready to
// collect or closed; how it was settled; and the days the steps that meet
// the deadlines were taken on.
//
// CaseLives folds a whole journal over the cases of a case file at once, in
// one read of the journal and memory that grows only with the number of
// cases: 20 bytes a case, and 24 more while folding (the digests, and where
// each case's first entry lies). The cases a correction is about are folded
// again from their first entry, leaving out what it voids: a voided entry
// is never part of a state that is handed out.
//
// Which entries are applied: an entry about a case the file holds, whose
// digest is that case's, and that no correction voids. An entry about a
// position the file does not hold, or whose digest is another case's (a
// file restored or replaced), is counted and listed, never applied. A
// correction voids one earlier entry about the same case that is not itself
// a correction; one that does not is listed as a bad correction and voids
// nothing.
#pragma once

#include "caselife/case_digest.h"
#include "caselife/journal_entry.h"
#include "caselife/journal_reader.h"

#include <QString>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace tamarek::caselife {

enum class CaseState : std::uint8_t {
    Open,            // at the shop, not (or no longer) at a service
    AtService,       // sent to a service and not back yet
    ReadyToCollect,  // back from the service, waiting for the customer
    Closed,          // settled
};

// The state as the shop's windows and the manager's report name it.
QString stateText(CaseState state);

inline constexpr std::int32_t kNoDay = INT32_MIN;

struct CaseLife {
    CaseState state = CaseState::Open;
    std::uint8_t settlement = 0;  // a Settlement once closed
    std::uint16_t otherCase = 0;  // entries at this position whose digest is another case's (stops counting at the top)
    std::uint32_t entries = 0;    // entries about this case, corrections and voided ones too
    std::int32_t answeredDay = kNoDay;  // first told the customer (or closed)
    std::int32_t repairedDay = kNoDay;  // first back from the service (or closed)
    std::int32_t closedDay = kNoDay;

    // The step of one entry about this case that no correction voids, in
    // journal order, when the step rules let it follow the case's state
    // (stepProblem); false, changing nothing, when they do not. Corrections
    // change nothing here; after a close only a correction of the close
    // reopens the case.
    bool apply(EntryKind kind, std::uint8_t detail, std::int32_t day);
    bool apply(const EntryView& e) { return apply(e.kind(), e.detail(), e.localDay()); }
    Settlement closedAs() const { return static_cast<Settlement>(settlement); }
};
static_assert(sizeof(CaseLife) == 20, "a million cases fold in 20 MB");

// The step rules: which step may follow the case's state. Nothing when an
// entry of `kind` may be added to a case in `state`: a closed case takes
// only a note or a correction (which may void the close); a product is sent
// to a service only when it is at none, and comes back only when it is at
// one.
std::optional<EntryProblem> stepProblem(EntryKind kind, CaseState state);

// One case's entries in journal order, as the step rules see them: which
// correction voids which entry, which entry the rules did not let follow,
// and the life they fold into. A correction voids one earlier entry of the
// same case that is neither a correction nor voided already.
struct CaseSteps {
    struct Step {
        std::uint32_t sequence;
        EntryKind kind;
        std::uint8_t detail;
        std::int32_t day;
        std::uint32_t voids;
        bool voided = false;
        bool applied = false;
        bool badCorrection = false;
    };
    std::vector<Step> steps;
    CaseLife life;  // from fold()

    void add(const EntryView& e) { steps.push_back({e.sequence(), e.kind(), e.detail(), e.localDay(), e.voids()}); }
    void fold();
    // Why `entry` may not follow these steps; nothing when it may. After fold().
    std::optional<EntryProblem> problemOf(const NewEntry& entry) const;
};

// An entry that was not applied, for a check to list.
struct LifeProblem {
    enum class Kind : std::uint8_t {
        OtherCase,      // its digest is not the case's now at its position
        NoSuchCase,     // the case file holds no case at its position
        BadCorrection,  // voids no earlier entry of the same case, a correction, or an entry voided already
        BrokenStep,     // a step the rules do not let follow the case's state (a second close, ...)
        BadValues,      // its values are none a writer puts down (a settlement or a time out of range)
    };
    Kind kind;
    std::uint32_t sequence;
    std::int64_t position;
};

// The digest of every case of the file, in file order (one read of the file,
// in blocks).
std::vector<CaseDigest> caseDigests(const std::filesystem::path& caseFile);

class CaseLives {
public:
    // Problems are counted all, and listed up to this many.
    static constexpr std::size_t kListedProblems = 100;

    // Folds the journal over the cases whose digests these are.
    static CaseLives fold(const JournalReader& journal, std::span<const CaseDigest> digests);
    // The case file's digests, then its journal folded over them.
    static CaseLives read(const std::filesystem::path& caseFile);

    std::size_t size() const { return lives_.size(); }
    const CaseLife& operator[](std::size_t position) const { return lives_[position]; }
    // The lives, handed over without a copy, for a reader that keeps them
    // up to date itself (the case board); this is then empty.
    std::vector<CaseLife> release() { return std::move(lives_); }

    // The second read of the journal: its entries, damage and tail.
    const JournalScan& journal() const { return scan_; }
    std::uint64_t otherCase() const { return otherCase_; }
    std::uint64_t noSuchCase() const { return noSuchCase_; }
    std::uint64_t badCorrections() const { return badCorrections_; }
    std::uint64_t brokenSteps() const { return brokenSteps_; }
    std::uint64_t badValues() const { return badValues_; }
    // Every entry that was not applied, of all the kinds above.
    std::uint64_t notApplied() const { return otherCase_ + noSuchCase_ + badCorrections_ + brokenSteps_ + badValues_; }
    std::uint64_t voided() const { return voided_; }
    const std::vector<LifeProblem>& listed() const { return listed_; }

private:
    void note(LifeProblem::Kind kind, std::uint32_t sequence, std::int64_t position);

    std::vector<CaseLife> lives_;
    JournalScan scan_;
    std::uint64_t otherCase_ = 0;
    std::uint64_t noSuchCase_ = 0;
    std::uint64_t badCorrections_ = 0;
    std::uint64_t brokenSteps_ = 0;
    std::uint64_t badValues_ = 0;
    std::uint64_t voided_ = 0;
    std::vector<LifeProblem> listed_;
};

}  // namespace tamarek::caselife
