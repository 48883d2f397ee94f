#include "caselife/case_life.h"

#include "store/case_file.h"

#include <algorithm>
#include <limits>

namespace tamarek::caselife {
namespace {

void first(std::int32_t& day, std::int32_t candidate) {
    if (day == kNoDay || candidate < day) day = candidate;
}

// A correction that may void an entry: the entry it names, the case it is
// about, and its own number.
struct Voiding {
    std::uint32_t target;
    std::int64_t position;
    std::uint32_t by;
    bool used = false;
};

}  // namespace

void CaseLife::apply(EntryKind kind, std::uint8_t detail, std::int32_t day) {
    switch (kind) {
    case EntryKind::SentToService:
        if (state != CaseState::Closed) state = CaseState::AtService;
        return;
    case EntryKind::BackFromService:
        if (state != CaseState::Closed) state = CaseState::ReadyToCollect;
        first(repairedDay, day);
        return;
    case EntryKind::CustomerTold: first(answeredDay, day); return;
    case EntryKind::Closed:
        // Settling tells the customer and ends the repair, if nothing did before.
        state = CaseState::Closed;
        settlement = detail;
        closedDay = day;
        first(answeredDay, day);
        first(repairedDay, day);
        return;
    case EntryKind::Note:
    case EntryKind::Correction: return;
    }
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
    }
    if (listed_.size() < kListedProblems) listed_.push_back({kind, sequence, position});
}

CaseLives CaseLives::fold(const JournalReader& journal, std::span<const CaseDigest> digests) {
    CaseLives out;
    out.lives_.resize(digests.size());
    const auto count = static_cast<std::int64_t>(digests.size());
    // Where each case's first entry lies, for folding a case again.
    std::vector<std::int64_t> firstAt(digests.size(), -1);
    std::vector<Voiding> voiding;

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
        if (e.kind() == EntryKind::Correction) {
            if (e.voids() < e.sequence())
                voiding.push_back({e.voids(), p, e.sequence()});
            else
                out.note(LifeProblem::Kind::BadCorrection, e.sequence(), p);
        }
        life.apply(e);
    });
    if (voiding.empty()) return out;

    // Corrections are few: only the cases they are about are folded again,
    // from their first entry on, leaving out the entries they void. A
    // voiding is kept only for an earlier entry of the same case that is no
    // correction itself.
    std::sort(voiding.begin(), voiding.end(), [](const Voiding& a, const Voiding& b) { return a.target < b.target; });
    std::vector<std::int64_t> again;
    std::int64_t from = std::numeric_limits<std::int64_t>::max();
    for (const Voiding& v : voiding) {
        again.push_back(v.position);
        from = std::min(from, firstAt[static_cast<std::size_t>(v.position)]);
    }
    std::sort(again.begin(), again.end());
    again.erase(std::unique(again.begin(), again.end()), again.end());
    for (const std::int64_t p : again) {
        CaseLife& life = out.lives_[static_cast<std::size_t>(p)];
        life = CaseLife{CaseState::Open, 0, life.otherCase, life.entries};
    }
    journal.scan(
        [&](const EntryView& e) {
            const std::int64_t p = e.casePosition();
            if (p < 0 || p >= count || !std::binary_search(again.begin(), again.end(), p) ||
                e.caseDigest() != digests[static_cast<std::size_t>(p)])
                return;
            bool voided = false;
            auto it = std::lower_bound(voiding.begin(), voiding.end(), e.sequence(),
                                       [](const Voiding& v, std::uint32_t s) { return v.target < s; });
            for (; it != voiding.end() && it->target == e.sequence(); ++it)
                if (it->position == p && e.kind() != EntryKind::Correction) voided = it->used = true;
            if (voided)
                ++out.voided_;
            else
                out.lives_[static_cast<std::size_t>(p)].apply(e);
        },
        {from, out.scan_.end});
    for (const Voiding& v : voiding)
        if (!v.used) out.note(LifeProblem::Kind::BadCorrection, v.by, v.position);
    return out;
}

CaseLives CaseLives::read(const std::filesystem::path& caseFile) {
    const std::vector<CaseDigest> digests = caseDigests(caseFile);
    return fold(JournalReader(caseFile), digests);
}

}  // namespace tamarek::caselife
