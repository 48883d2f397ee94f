#include "caselife/case_life.h"

#include "store/case_file.h"
#include "store/platform_file.h"

#include <algorithm>
#include <limits>

namespace tamarek::caselife {
namespace {

void first(std::int32_t& day, std::int32_t candidate) {
    if (day == kNoDay || candidate < day) day = candidate;
}

}  // namespace

std::optional<EntryProblem> stepProblem(EntryKind kind, CaseState state) {
    const bool closed = state == CaseState::Closed;
    switch (kind) {
    case EntryKind::SentToService:
        if (closed) return EntryProblem::CaseClosed;
        if (state == CaseState::AtService) return EntryProblem::AlreadyAtService;
        return std::nullopt;
    case EntryKind::BackFromService:
        if (closed) return EntryProblem::CaseClosed;
        if (state != CaseState::AtService) return EntryProblem::NotAtService;
        return std::nullopt;
    case EntryKind::CustomerTold:
    case EntryKind::Closed:
        if (closed) return EntryProblem::CaseClosed;
        return std::nullopt;
    case EntryKind::Note:
    case EntryKind::Correction: return std::nullopt;
    }
    return EntryProblem::NoKind;
}

bool CaseLife::apply(EntryKind kind, std::uint8_t detail, std::int32_t day) {
    if (stepProblem(kind, state)) return false;
    switch (kind) {
    case EntryKind::SentToService: state = CaseState::AtService; break;
    case EntryKind::BackFromService:
        state = CaseState::ReadyToCollect;
        first(repairedDay, day);
        break;
    case EntryKind::CustomerTold: first(answeredDay, day); break;
    case EntryKind::Closed:
        // Settling tells the customer and ends the repair, if nothing did before.
        state = CaseState::Closed;
        settlement = detail;
        closedDay = day;
        first(answeredDay, day);
        first(repairedDay, day);
        break;
    case EntryKind::Note:
    case EntryKind::Correction: break;
    }
    return true;
}

void CaseSteps::fold() {
    const auto earlier = [&](std::size_t before, std::uint32_t sequence) -> Step* {
        for (std::size_t i = 0; i < before; ++i)
            if (steps[i].sequence == sequence) return &steps[i];
        return nullptr;
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Step& s = steps[i];
        if (s.kind != EntryKind::Correction) continue;
        Step* target = earlier(i, s.voids);
        if (!target || target->kind == EntryKind::Correction || target->voided)
            s.badCorrection = true;
        else
            target->voided = true;
    }
    const CaseLife kept = life;
    life = CaseLife{CaseState::Open, 0, kept.otherCase, kept.entries};
    for (Step& s : steps) s.applied = !s.voided && life.apply(s.kind, s.detail, s.day);
}

std::optional<EntryProblem> CaseSteps::problemOf(const NewEntry& e) const {
    if (e.kind != EntryKind::Correction) return stepProblem(e.kind, life.state);
    const auto target = std::find_if(steps.begin(), steps.end(), [&](const Step& s) { return s.sequence == e.voids; });
    if (target == steps.end()) return EntryProblem::VoidsNoEntry;
    if (target->kind == EntryKind::Correction) return EntryProblem::VoidsCorrection;
    if (target->voided) return EntryProblem::VoidsVoided;
    return std::nullopt;
}

QString stateText(CaseState state) {
    switch (state) {
    case CaseState::Open: return QStringLiteral("Nyitott");
    case CaseState::AtService: return QStringLiteral("Szervizben");
    case CaseState::ReadyToCollect: return QStringLiteral("Átvehető");
    case CaseState::Closed: return QStringLiteral("Lezárva");
    }
    return {};
}

std::vector<CaseDigest> caseDigests(const std::filesystem::path& caseFile) {
    CaseFile file;
    file.bind(caseFile);
    file.openForReading();
    std::vector<CaseDigest> digests;
    digests.reserve(static_cast<std::size_t>(file.count()));
    TCaseRecord buffer;
    file.scan(buffer, [&](const RecordView& r) { digests.push_back(digestOf(r)); });
    return digests;
}

void CaseLives::note(LifeProblem::Kind kind, std::uint32_t sequence, std::int64_t position) {
    switch (kind) {
    case LifeProblem::Kind::OtherCase: ++otherCase_; break;
    case LifeProblem::Kind::NoSuchCase: ++noSuchCase_; break;
    case LifeProblem::Kind::BadCorrection: ++badCorrections_; break;
    case LifeProblem::Kind::BrokenStep: ++brokenSteps_; break;
    case LifeProblem::Kind::BadValues: ++badValues_; break;
    }
    if (listed_.size() < kListedProblems) listed_.push_back({kind, sequence, position});
}

CaseLives CaseLives::fold(const JournalReader& journal, std::span<const CaseDigest> digests) {
    CaseLives out;
    out.lives_.resize(digests.size());
    const auto count = static_cast<std::int64_t>(digests.size());
    // Where each case's first entry lies, for folding a case again.
    std::vector<std::int64_t> firstAt(digests.size(), -1);
    // The cases a correction is about, and the steps the rules refused.
    std::vector<std::int64_t> again;
    std::vector<std::pair<std::uint32_t, std::int64_t>> refused;

    out.scan_ = journal.scan([&](const EntryView& e) {
        const std::int64_t p = e.casePosition();
        if (p < 0 || p >= count) return out.note(LifeProblem::Kind::NoSuchCase, e.sequence(), p);
        const auto i = static_cast<std::size_t>(p);
        CaseLife& life = out.lives_[i];
        if (e.caseDigest() != digests[i]) {
            if (life.otherCase < std::numeric_limits<std::uint16_t>::max()) ++life.otherCase;
            return out.note(LifeProblem::Kind::OtherCase, e.sequence(), p);
        }
        ++life.entries;
        if (firstAt[i] < 0) firstAt[i] = e.offset();
        if (e.kind() == EntryKind::Correction) again.push_back(p);
        if (!life.apply(e)) refused.emplace_back(e.sequence(), p);
    });
    for (const io::RejectedEntry& r : out.scan_.rejectedListed)
        out.note(LifeProblem::Kind::BadValues, r.sequence, r.position);
    if (out.scan_.rejected > out.scan_.rejectedListed.size())
        out.badValues_ += out.scan_.rejected - out.scan_.rejectedListed.size();

    // Corrections are few: only the cases they are about are folded again,
    // from their first entry on, by the same rules, leaving out the entries
    // they void.
    std::sort(again.begin(), again.end());
    again.erase(std::unique(again.begin(), again.end()), again.end());
    const auto folded = [&](std::int64_t p) { return std::binary_search(again.begin(), again.end(), p); };
    for (const auto& [sequence, p] : refused)
        if (!folded(p)) out.note(LifeProblem::Kind::BrokenStep, sequence, p);
    if (again.empty()) return out;

    std::int64_t from = std::numeric_limits<std::int64_t>::max();
    for (const std::int64_t p : again) from = std::min(from, firstAt[static_cast<std::size_t>(p)]);
    std::vector<CaseSteps> steps(again.size());
    journal.scan(
        [&](const EntryView& e) {
            const std::int64_t p = e.casePosition();
            if (p < 0 || p >= count || !folded(p) || e.caseDigest() != digests[static_cast<std::size_t>(p)]) return;
            steps[static_cast<std::size_t>(std::lower_bound(again.begin(), again.end(), p) - again.begin())].add(e);
        },
        {from, out.scan_.end});
    for (std::size_t k = 0; k < again.size(); ++k) {
        CaseLife& life = out.lives_[static_cast<std::size_t>(again[k])];
        CaseSteps& c = steps[k];
        c.life = life;
        c.fold();
        life = c.life;
        for (const CaseSteps::Step& s : c.steps) {
            if (s.voided) ++out.voided_;
            if (s.badCorrection)
                out.note(LifeProblem::Kind::BadCorrection, s.sequence, again[k]);
            else if (!s.voided && !s.applied)
                out.note(LifeProblem::Kind::BrokenStep, s.sequence, again[k]);
        }
    }
    return out;
}

CaseLives CaseLives::read(const std::filesystem::path& caseFile) {
    const JournalReader journal(caseFile);
    if (!platform::fileExists(journal.path())) {
        // No journal, no entry: every case is open, and no digest is needed.
        CaseFile file;
        file.bind(caseFile);
        file.openForReading();
        CaseLives out;
        out.lives_.resize(static_cast<std::size_t>(file.count()));
        return out;
    }
    const std::vector<CaseDigest> digests = caseDigests(caseFile);
    return fold(journal, digests);
}

}  // namespace tamarek::caselife
