#include "cli/journal_check.h"

#include "caselife/case_life.h"
#include "caselife/journal.h"
#include "caselife/journal_reader.h"
#include "cli/command_line.h"
#include "store/path_text.h"
#include "store/platform_file.h"
#include "store/translation.h"

namespace tamarek::cli {
namespace {

using caselife::LifeProblem;

QString problemLine(const LifeProblem& p) {
    const QString where =
        translate("tamarek-cases", "journal entry %1 (position %2): ").arg(p.sequence).arg(p.position);
    switch (p.kind) {
    case LifeProblem::Kind::OtherCase:
        return where + translate("tamarek-cases",
                                 "its digest is not that of the case now at position %1 (the case file was "
                                 "restored or replaced); not applied")
                           .arg(p.position);
    case LifeProblem::Kind::NoSuchCase:
        return where +
               translate("tamarek-cases", "the case file holds no case at position %1; not applied").arg(p.position);
    case LifeProblem::Kind::BadCorrection:
        return where + translate("tamarek-cases",
                                 "a correction that voids no earlier entry of its case (or voids a "
                                 "correction); it voids nothing");
    }
    return where;
}

}  // namespace

JournalCheck::JournalCheck(const CaseSource& source)
    : source_(source), exists_(platform::fileExists(caselife::journalPathFor(source.path))) {}

void JournalCheck::see(const RecordView& record) {
    if (exists_) digests_.push_back(caselife::digestOf(record));
}

std::uint64_t JournalCheck::write(std::ostream& out) const {
    // Without a journal check says what it always said: a case file whose
    // cases never had an entry has nothing more to check.
    if (!exists_) return 0;
    const QString name = pathText(caselife::journalPathFor(source_.path).filename());
    std::optional<caselife::CaseLives> lives;
    try {
        lives = caselife::CaseLives::fold(caselife::JournalReader(source_.path), digests_);
    } catch (const caselife::JournalError& e) {
        writeLine(out, translate("tamarek-cases", "journal: %1").arg(e.text()));
        return 1;
    }
    const caselife::JournalScan& s = lives->journal();
    std::uint64_t findings = 0;
    writeLine(out, translate("tamarek-cases", "journal: %1, %2 entries").arg(name).arg(s.entries));
    if (s.damaged > 0) {
        ++findings;
        writeLine(out, translate("tamarek-cases",
                                 "journal entries damaged: %1 (their check fails or their fields do not hold "
                                 "together; skipped)")
                           .arg(s.damaged));
    } else {
        writeLine(out, translate("tamarek-cases", "journal entries damaged: none"));
    }
    if (s.brokenAt) {
        ++findings;
        writeLine(out, translate("tamarek-cases",
                                 "journal broken at byte %1: no entry's length can be read there; the entries "
                                 "after it are not read")
                           .arg(*s.brokenAt));
    }
    if (s.endRecovered) {
        ++findings;
        writeLine(out, translate("tamarek-cases",
                                 "journal end: the header's end is damaged; the entries were followed to byte "
                                 "%1 (the next entry writes the end again)")
                           .arg(s.end));
    }
    if (s.outOfSequence > 0) {
        ++findings;
        writeLine(out, translate("tamarek-cases", "journal entries out of sequence: %1").arg(s.outOfSequence));
    }
    if (s.tailBytes > 0) {
        ++findings;
        writeLine(out, translate("tamarek-cases",
                                 "journal torn tail: %1 bytes at byte %2 (a write that was not confirmed; it "
                                 "is ignored and the next entry writes over it)")
                           .arg(s.tailBytes)
                           .arg(s.end));
    } else {
        writeLine(out, translate("tamarek-cases", "journal torn tail: none"));
    }
    for (const LifeProblem& p : lives->listed()) writeLine(out, problemLine(p));
    const std::uint64_t notApplied = lives->otherCase() + lives->noSuchCase() + lives->badCorrections();
    if (notApplied > lives->listed().size())
        writeLine(out, translate("tamarek-cases", "journal: %1 more entries not applied (the first %2 are listed)")
                           .arg(notApplied - lives->listed().size())
                           .arg(lives->listed().size()));
    findings += notApplied;
    if (notApplied > 0)
        writeLine(out, translate("tamarek-cases",
                                 "journal entries not applied: %1 (another case's digest: %2, no such case: "
                                 "%3, bad corrections: %4)")
                           .arg(notApplied)
                           .arg(lives->otherCase())
                           .arg(lives->noSuchCase())
                           .arg(lives->badCorrections()));
    else
        writeLine(out, translate("tamarek-cases", "journal entries not applied: none"));
    return findings;
}

}  // namespace tamarek::cli
