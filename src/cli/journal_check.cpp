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
                                 "correction, or an entry voided already); it voids nothing");
    case LifeProblem::Kind::BrokenStep:
        return where + translate("tamarek-cases",
                                 "a step that may not follow the case's state then (a second close, back from "
                                 "a service it was not sent to, ...); not applied");
    case LifeProblem::Kind::BadValues:
        return where + translate("tamarek-cases",
                                 "its values are none the program writes (a kind, detail, time or offset out of "
                                 "range); not applied");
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
    if (s.shortFile) {
        writeLine(out, s.fileSize == 0 ? translate("tamarek-cases",
                                                   "journal damaged: the file is empty, with no header and no "
                                                   "entry (it was emptied, or made by an older program that "
                                                   "died making it)")
                                       : translate("tamarek-cases",
                                                   "journal damaged: the file is %1 bytes long, shorter than "
                                                   "its header (it was emptied or cut)")
                                             .arg(s.fileSize));
        return 1;
    }
    for (const caselife::io::ByteRange& d : s.damage)
        writeLine(out, translate("tamarek-cases",
                                 "journal damaged at bytes %1 to %2: no whole entry can be read there; the "
                                 "entries after it are read")
                           .arg(d.from)
                           .arg(d.to - 1));
    if (s.damaged > s.damage.size())
        writeLine(out, translate("tamarek-cases", "journal: %1 more damaged stretches (the first %2 are listed)")
                           .arg(s.damaged - s.damage.size())
                           .arg(s.damage.size()));
    findings += s.damaged;
    if (s.damaged > 0)
        writeLine(out, translate("tamarek-cases",
                                 "journal entries damaged: %1 stretches (no check holds there; the entries after "
                                 "them are read)")
                           .arg(s.damaged));
    else
        writeLine(out, translate("tamarek-cases", "journal entries damaged: none"));
    if (s.missingFrom) {
        ++findings;
        writeLine(out, translate("tamarek-cases",
                                 "journal entries missing: confirmed entries from byte %1 to byte %2 are missing; "
                                 "the file ends at byte %3 (it was cut). Their numbers are not given out again")
                           .arg(*s.missingFrom)
                           .arg(s.end)
                           .arg(s.fileSize));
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
    if (s.entriesPastEnd > 1) {
        ++findings;
        writeLine(out, translate("tamarek-cases",
                                 "journal end: %1 whole entries lie past the header's end at byte %2 (the end was "
                                 "moved back over them); they are not applied, and no entry is written over them")
                           .arg(s.entriesPastEnd)
                           .arg(s.end));
    } else if (s.tailBytes > 0) {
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
    const std::uint64_t notApplied = lives->notApplied();
    if (notApplied > lives->listed().size())
        writeLine(out, translate("tamarek-cases", "journal: %1 more entries not applied (the first %2 are listed)")
                           .arg(notApplied - lives->listed().size())
                           .arg(lives->listed().size()));
    findings += notApplied;
    if (notApplied > 0)
        writeLine(out, translate("tamarek-cases",
                                 "journal entries not applied: %1 (another case's digest: %2, no such case: "
                                 "%3, bad corrections: %4, steps out of turn: %5, values out of range: %6)")
                           .arg(notApplied)
                           .arg(lives->otherCase())
                           .arg(lives->noSuchCase())
                           .arg(lives->badCorrections())
                           .arg(lives->brokenSteps())
                           .arg(lives->badValues()));
    else
        writeLine(out, translate("tamarek-cases", "journal entries not applied: none"));
    return findings;
}

}  // namespace tamarek::cli
