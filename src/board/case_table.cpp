#include "board/case_table.h"

#include "board/board_text.h"
#include "board/case_history.h"
#include "board/write_time.h"
#include "caselife/case_digest.h"
#include "caselife/journal.h"
#include "caselife/journal_reader.h"
#include "casetext/convert.h"
#include "casetext/folded_search.h"
#include "store/errors.h"

#include <QColor>

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

namespace tamarek::board {

using caselife::CaseLife;
using caselife::CaseState;
using caselife::EntryKind;
using caselife::Urgency;

namespace {

// Overdue rows red, rows due today yellow; the word in the last column
// says the same for a clerk who cannot tell the colours apart.
const QColor kOverdueColour(255, 204, 204);
const QColor kDueTodayColour(255, 236, 170);
constexpr std::size_t kCachedRecords = 512;
const QString kUnknownState = QStringLiteral("ismeretlen");

// A number as a key that sorts byte by byte.
std::array<char, 16> numberKey(std::int64_t n) {
    std::array<char, 16> key{};
    const auto u = static_cast<std::uint64_t>(n) ^ (std::uint64_t{1} << 63);
    for (int i = 0; i < 8; ++i) key[static_cast<std::size_t>(i)] = static_cast<char>((u >> (56 - 8 * i)) & 0xff);
    return key;
}

std::array<char, 16> textKey(std::span<const std::uint8_t> raw) {
    std::array<char, 16> key{};
    // Folded as the search folds, so "Ádám" sorts with "Adam".
    for (std::size_t i = 0; i < key.size() && i < raw.size(); ++i) {
        std::uint8_t b = foldedByte(raw[i]);
        if (b == 0) b = 1;
        key[i] = static_cast<char>(b);
    }
    return key;
}

// Makes room for `n`: a few thousand cases more than there are at the first
// read, then an eighth more, so that a desk's save does not copy a vector of
// a million cases into one twice its size.
template <typename T>
void grow(std::vector<T>& v, std::size_t n, const T& value = T{}) {
    if (n > v.capacity()) v.reserve(n + n / 8 + 4096);
    v.resize(n, value);
}

}  // namespace

QString filterText(BoardFilter filter) {
    switch (filter) {
    case BoardFilter::Open: return QStringLiteral("Nyitott");
    case BoardFilter::Overdue: return QStringLiteral("Lejárt határidejű");
    case BoardFilter::DueToday: return QStringLiteral("Ma esedékes");
    case BoardFilter::AtService: return QStringLiteral("Szervizben");
    case BoardFilter::ReadyToCollect: return QStringLiteral("Átvehető");
    case BoardFilter::Closed: return QStringLiteral("Lezárt");
    case BoardFilter::All: return QStringLiteral("Mind");
    }
    return {};
}

CaseTable::CaseTable(std::filesystem::path caseFile, caselife::CaseRules rules, caselife::WorkingCalendar calendar,
                     std::function<int()> today, QObject* parent)
    : QAbstractTableModel(parent), caseFile_(std::move(caseFile)), rules_(std::move(rules)),
      calendar_(std::move(calendar)), todayOf_(std::move(today)) {
    file_.bind(caseFile_);
}

CaseTable::~CaseTable() = default;

void CaseTable::summarize(std::int64_t position, const RecordView& r, int sign) {
    const CaseLife& life = lives_[static_cast<std::size_t>(position)];
    Summary& s = summaries_[static_cast<std::size_t>(position)];
    if (sign > 0) {
        const caselife::CaseDeadlines d = caselife::deadlinesOf(r, life, rules_, calendar_, today_);
        s = {d.nextDue, d.urgency};
    }
    counts_.all += sign;
    switch (life.state) {
    case CaseState::Open: break;
    case CaseState::AtService: counts_.atService += sign; break;
    case CaseState::ReadyToCollect: counts_.readyToCollect += sign; break;
    case CaseState::Closed: counts_.closed += sign; break;
    }
    if (life.state != CaseState::Closed) counts_.open += sign;
    if (s.urgency == Urgency::Overdue) counts_.overdue += sign;
    if (s.urgency == Urgency::DueToday) counts_.dueToday += sign;
}

void CaseTable::readAll() {
    today_ = todayOf_();
    cache_.clear();
    lives_.clear();
    summaries_.clear();
    counts_ = {};
    tags_.reset();
    keys_.clear();
    file_.close();
    journalEnd_ = 0;
    trouble_ = {};
    try {
        if (!std::filesystem::exists(caseFile_)) {
            // No case file in a folder that is there: a shop that has saved
            // no case yet, unless there was one before.
            if (!std::filesystem::is_directory(caseFile_.parent_path().empty() ? "." : caseFile_.parent_path()) ||
                journalSeen_)
                trouble_ = caseFileTrouble(caseFile_);
            return;
        }
        journalLook_ = lookAtJournal();
        const std::vector<caselife::CaseDigest> digests = caselife::caseDigests(caseFile_);
        caselife::CaseLives folded = caselife::CaseLives::fold(caselife::JournalReader(caseFile_), digests);
        lives_ = folded.release();
        journalEnd_ = folded.journal().end;
        trouble_ = journalTrouble(caseFile_, folded.journal(), journalSeen_);
        journalSeen_ = journalSeen_ || folded.journal().exists;
    } catch (const caselife::JournalError& e) {
        // The cases are shown, their states unknown.
        trouble_ = refusedJournal(caseFile_, e.text());
        lives_.assign(static_cast<std::size_t>(std::filesystem::file_size(caseFile_) / kRecordSize), CaseLife{});
    } catch (const Error& e) {
        trouble_ = caseFileTrouble(caseFile_, hungarianError(e));
        lives_.clear();
        return;
    }
    try {
        file_.openForReading();
        // A case saved between the fold and this read waits for the next
        // read: only the cases the fold saw are summed up.
        // Room for the cases the desks save from now on.
        lives_.reserve(lives_.size() + 4096);
        summaries_.reserve(lives_.size() + 4096);
        summaries_.resize(lives_.size());
        std::int64_t at = 0;
        TCaseRecord buffer;
        file_.seek(0);
        file_.scan(buffer, [&](const RecordView& r) {
            if (at >= static_cast<std::int64_t>(summaries_.size())) return;
            summarize(at++, r, +1);
        });
        summaries_.resize(static_cast<std::size_t>(at));
        lives_.resize(static_cast<std::size_t>(at));
    } catch (const Error& e) {
        trouble_ = caseFileTrouble(caseFile_, hungarianError(e));
        lives_.clear();
        summaries_.clear();
        counts_ = {};
    }
}

CaseTable::JournalLook CaseTable::lookAtJournal() const {
    std::error_code error;
    const std::filesystem::path journal = caselife::journalPathFor(caseFile_);
    JournalLook look;
    look.size = std::filesystem::file_size(journal, error);
    if (error) return {};
    look.time = lastWriteTicks(journal, error);
    return look;
}

void CaseTable::reload() {
    beginResetModel();
    readAll();
    refilter();
    endResetModel();
}

bool CaseTable::readAdded() {
    // The journal first: every entry in it is about a case that was saved
    // before it, so the case file read after holds them all.
    struct Added {
        std::int64_t position;
        caselife::CaseDigest digest;
        EntryKind kind;
        std::uint8_t detail;
        std::int32_t day;
    };
    // A journal is only added to: one that changed without growing was
    // written over, and is read whole.
    const JournalLook look = lookAtJournal();
    if (look.time != journalLook_.time && look.size <= journalLook_.size) return false;
    std::vector<Added> added;
    caselife::JournalScan scan;
    const caselife::JournalReader reader(caseFile_);
    scan = reader.scan(
        [&](const caselife::EntryView& e) {
            added.push_back({e.casePosition(), e.caseDigest(), e.kind(), e.detail(), e.localDay()});
            if (tags_) tag(e.casePosition(), e);
        },
        {journalEnd_, std::nullopt});
    // A journal that is gone, emptied, replaced by a shorter one, or damaged
    // is read whole, and its trouble said.
    if (!scan.exists || scan.end < journalEnd_ || scan.isDamaged() || (!journalSeen_ && scan.exists)) return false;

    const std::int64_t oldCount = caseCount();
    const std::int64_t now = file_.count();
    if (now < oldCount) return false;
    for (const Added& a : added)
        if (a.position < 0 || a.position >= now) return false;

    // The new cases.
    const auto n = static_cast<std::size_t>(now);
    grow(lives_, n);
    grow(summaries_, n);
    if (tags_) {
        grow(tags_->partnerOf, n, std::uint16_t{0});
        grow(tags_->clerksOf, n, std::uint64_t{0});
    }
    if (sortColumn_ >= 0 && keys_.capacity() < n) keys_.reserve(n + n / 8 + 4096);
    std::vector<std::int64_t> changed, refold;
    // Apply the entries before the new cases are summed up: an entry may be
    // about a case saved since the last read.
    for (const Added& a : added) {
        CaseLife& life = lives_[static_cast<std::size_t>(a.position)];
        const TCaseRecord r = record(a.position);
        if (caselife::digestOf(r.view()) != a.digest) {
            if (life.otherCase < UINT16_MAX) ++life.otherCase;
            continue;
        }
        if (a.position < oldCount) {
            summarize(a.position, r.view(), -1);
            changed.push_back(a.position);
        }
        ++life.entries;
        if (a.kind == EntryKind::Correction) refold.push_back(a.position);
        life.apply(a.kind, a.detail, a.day);
        if (a.position < oldCount) summarize(a.position, r.view(), +1);
    }
    // A correction may change its case's whole past: the case is folded
    // again from its history, without what is voided.
    std::sort(refold.begin(), refold.end());
    refold.erase(std::unique(refold.begin(), refold.end()), refold.end());
    for (const std::int64_t p : refold) {
        CaseLife& life = lives_[static_cast<std::size_t>(p)];
        const TCaseRecord r = record(p);
        if (p < oldCount) summarize(p, r.view(), -1);
        const CaseHistory history = caseHistory(caseFile_, p, r.view(), scan.end);
        CaseLife again;
        again.otherCase = life.otherCase;
        again.entries = life.entries;
        for (const HistoryEntry& e : history.entries)
            if (!e.voidedBy) again.apply(e.kind, e.detail, e.day);
        life = again;
        if (p < oldCount) summarize(p, r.view(), +1);
    }
    journalEnd_ = scan.end;
    journalLook_ = look;
    if (now > oldCount) {
        std::int64_t at = oldCount;
        TCaseRecord buffer;
        file_.seek(oldCount);
        file_.scan(buffer, [&](const RecordView& r) {
            if (at >= now) return;
            summarize(at, r, +1);
            if (sortColumn_ >= 0 && keys_.size() == static_cast<std::size_t>(at)) keys_.push_back(keyOf(at, r));
            ++at;
        });
    }

    // The cases whose state changed: their rows are drawn again, or leave
    // or join the table; the new cases are inserted where they belong.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    const bool recordTests = needsRecords();
    auto shows = [&](std::int64_t p) {
        if (!passes(p)) return false;
        if (!recordTests) return true;
        const TCaseRecord r = record(p);
        return passesRecord(r.view());
    };
    for (const std::int64_t p : changed) {
        std::optional<int> row = rowOf(p);
        const bool show = shows(p);
        // Sorted by what changed, the row moves to its new place.
        if (sortColumn_ >= 0 && static_cast<std::size_t>(p) < keys_.size()) {
            const TCaseRecord r = record(p);
            const SortKey key = keyOf(p, r.view());
            if (key != keys_[static_cast<std::size_t>(p)] && row) {
                beginRemoveRows({}, *row, *row);
                visible_.erase(visible_.begin() + *row);
                endRemoveRows();
                row.reset();
            }
            keys_[static_cast<std::size_t>(p)] = key;
        }
        if (row && show) {
            emit dataChanged(index(*row, 0), index(*row, kColumnCount - 1));
        } else if (row) {
            beginRemoveRows({}, *row, *row);
            visible_.erase(visible_.begin() + *row);
            endRemoveRows();
        } else if (show) {
            showInItsPlace(p);
        }
    }
    for (std::int64_t p = oldCount; p < now; ++p)
        if (shows(p)) showInItsPlace(p);
    return true;
}

void CaseTable::showInItsPlace(std::int64_t position) {
    const auto at = std::lower_bound(visible_.begin(), visible_.end(), position,
                                     [this](std::int64_t a, std::int64_t b) { return before(a, b); });
    const int r = static_cast<int>(at - visible_.begin());
    beginInsertRows({}, r, r);
    visible_.insert(at, position);
    endInsertRows();
}

void CaseTable::update() {
    if (trouble_ || !file_.isOpen() || todayOf_() != today_ || !std::filesystem::exists(caseFile_)) {
        reload();
        return;
    }
    try {
        if (readAdded()) return;
    } catch (const Error&) {
        // Read again from the start, which says what is wrong.
    }
    reload();
}

bool CaseTable::passes(std::int64_t position) const {
    const CaseState state = lives_[static_cast<std::size_t>(position)].state;
    const Summary& s = summaries_[static_cast<std::size_t>(position)];
    bool shown = true;
    switch (filter_) {
    case BoardFilter::Open: shown = state != CaseState::Closed; break;
    case BoardFilter::Overdue: shown = s.urgency == Urgency::Overdue; break;
    case BoardFilter::DueToday: shown = s.urgency == Urgency::DueToday; break;
    case BoardFilter::AtService: shown = state == CaseState::AtService; break;
    case BoardFilter::ReadyToCollect: shown = state == CaseState::ReadyToCollect; break;
    case BoardFilter::Closed: shown = state == CaseState::Closed; break;
    case BoardFilter::All: break;
    }
    // While the states are unknown, the view by state would hide cases
    // for a reason no one knows: every case is shown.
    if (trouble_.statesUnknown()) shown = true;
    if (!shown) return false;
    if (narrow_.dateOf == NarrowFilter::DateOf::NextDeadline &&
        (narrow_.fromDay != caselife::kNoDay || narrow_.toDay != caselife::kNoDay)) {
        if (s.nextDue == caselife::kNoDay) return false;
        if (narrow_.fromDay != caselife::kNoDay && s.nextDue < narrow_.fromDay) return false;
        if (narrow_.toDay != caselife::kNoDay && s.nextDue > narrow_.toDay) return false;
    }
    if (tags_) {
        const auto i = static_cast<std::size_t>(position);
        if (!narrow_.partner.isEmpty()) {
            const qsizetype wanted = tags_->partners.indexOf(narrow_.partner);
            if (wanted < 0 || i >= tags_->partnerOf.size() || tags_->partnerOf[i] != wanted + 1) return false;
        }
        if (!narrow_.clerk.isEmpty()) {
            const qsizetype wanted = tags_->clerks.indexOf(narrow_.clerk);
            if (wanted < 0 || wanted >= 64 || i >= tags_->clerksOf.size() ||
                !(tags_->clerksOf[i] & (std::uint64_t{1} << wanted)))
                return false;
        }
    }
    return true;
}

bool CaseTable::needsRecords() const {
    return !query_.empty() || !narrow_.claim.isEmpty() ||
           (narrow_.dateOf == NarrowFilter::DateOf::DropOff &&
            (narrow_.fromDay != caselife::kNoDay || narrow_.toDay != caselife::kNoDay));
}

bool CaseTable::passesRecord(const RecordView& r) const {
    if (!narrow_.claim.isEmpty() && r.text(field::fogyigeny) != narrow_.claim) return false;
    if (narrow_.dateOf == NarrowFilter::DateOf::DropOff &&
        (narrow_.fromDay != caselife::kNoDay || narrow_.toDay != caselife::kNoDay)) {
        const std::optional<int> day = storedDay(r.datum());
        if (!day) return false;
        if (narrow_.fromDay != caselife::kNoDay && *day < narrow_.fromDay) return false;
        if (narrow_.toDay != caselife::kNoDay && *day > narrow_.toDay) return false;
    }
    return query_.matches(r);
}

void CaseTable::refilter() {
    visible_.clear();
    narrowing_.reset();
    const auto count = static_cast<std::int64_t>(summaries_.size());
    if ((!narrow_.partner.isEmpty() || !narrow_.clerk.isEmpty())) ensureTags();
    if (!needsRecords()) {
        for (std::int64_t p = count - 1; p >= 0; --p)
            if (passes(p)) visible_.push_back(p);
    } else if (file_.isOpen()) {
        // One read of the case file in blocks, as the desk's find does; the
        // matches come in file order and are shown newest first.
        const FoldedQuery& search = query_;
        std::int64_t at = 0;
        TCaseRecord buffer;
        file_.seek(0);
        const bool claim = !narrow_.claim.isEmpty();
        const bool dropOff = narrow_.dateOf == NarrowFilter::DateOf::DropOff &&
                             (narrow_.fromDay != caselife::kNoDay || narrow_.toDay != caselife::kNoDay);
        // A search keeps what a longer text needs to narrow it.
        std::optional<Narrowing> kept;
        if (!search.empty()) {
            kept.emplace();
            // Only a text that may grow into a serial needs every case's.
            if (std::all_of(search_.begin(), search_.end(),
                            [](QChar c) { return c.isDigit() || c == QLatin1Char('-'); }))
                kept->serials.reserve(static_cast<std::size_t>(count));
            // Room for all it may keep at once, so that nothing grows by
            // copying (a case takes at least kKeptPerCase bytes).
            kept->folded.reserve(kNarrowBytes + kRecordSize);
            kept->positions.reserve(kNarrowBytes / kKeptPerCase);
            kept->at.reserve(kNarrowBytes / kKeptPerCase);
        }
        file_.scan(buffer, [&](const RecordView& r) {
            if (at >= count) return;
            if (kept && kept->serials.capacity() > 0) kept->serials.push_back(r.sorszam());
            if (passes(at) && (claim || dropOff ? passesRecord(r) : search.matches(r))) {
                visible_.push_back(at);
                if (kept && kept->folded.size() + kept->positions.size() * kIndexPerCase < kNarrowBytes) {
                    kept->positions.push_back(at);
                    kept->at.push_back(static_cast<std::uint32_t>(kept->folded.size()));
                    search.appendFound(r, kept->folded);
                }
            }
            ++at;
        });
        std::reverse(visible_.begin(), visible_.end());
        // Too many found to keep them all: the next search reads the file.
        if (kept && kept->positions.size() == visible_.size()) narrowing_ = std::move(kept);
    }
    if (sortColumn_ >= 0) resort();
}

CaseTable::SortKey CaseTable::keyOf(std::int64_t position, const RecordView& r) const {
    const Summary& s = summaries_[static_cast<std::size_t>(position)];
    switch (static_cast<Column>(sortColumn_)) {
    case Column::Serial: return numberKey(r.sorszam());
    case Column::Date: {
        const std::optional<int> day = storedDay(r.datum());
        return numberKey(day ? *day : INT32_MIN);
    }
    case Column::Name: return textKey(r.rawText(field::name));
    case Column::Phone: return textKey(r.rawText(field::telsz));
    case Column::Product: return textKey(r.rawText(field::megn));
    case Column::Claim: return textKey(r.rawText(field::fogyigeny));
    case Column::State: {
        const CaseLife& life = lives_[static_cast<std::size_t>(position)];
        return numberKey(static_cast<int>(life.state) * 16 + life.settlement);
    }
    case Column::NextDeadline:
    case Column::DaysLeft:
        // A case with no deadline comes last either way round.
        return numberKey(s.nextDue == caselife::kNoDay ? INT32_MAX : s.nextDue);
    }
    return {};
}

bool CaseTable::before(std::int64_t a, std::int64_t b) const {
    if (sortColumn_ >= 0) {
        const int c = std::memcmp(keys_[static_cast<std::size_t>(a)].data(), keys_[static_cast<std::size_t>(b)].data(),
                                  sizeof(SortKey));
        if (c != 0) return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
    }
    return a > b;  // newest first
}

void CaseTable::resort() {
    if (keys_.size() != summaries_.size()) {
        keys_.assign(summaries_.size(), SortKey{});
        if (!file_.isOpen()) return;
        std::int64_t at = 0;
        TCaseRecord buffer;
        file_.seek(0);
        file_.scan(buffer, [&](const RecordView& r) {
            if (at < caseCount()) keys_[static_cast<std::size_t>(at)] = keyOf(at, r);
            ++at;
        });
    }
    // A total order (the newest first among equal keys): no stable sort, and no buffer of its own.
    std::sort(visible_.begin(), visible_.end(), [this](std::int64_t a, std::int64_t b) { return before(a, b); });
}

void CaseTable::sort(int column, Qt::SortOrder order) {
    if (column == sortColumn_ && order == sortOrder_) return;
    beginResetModel();
    if (column != sortColumn_) keys_.clear();
    sortColumn_ = column < kColumnCount ? column : -1;
    sortOrder_ = order;
    if (sortColumn_ >= 0)
        resort();
    else
        std::sort(visible_.begin(), visible_.end(), std::greater<>());
    endResetModel();
}

void CaseTable::setFilter(BoardFilter filter) {
    if (filter == filter_) return;
    beginResetModel();
    filter_ = filter;
    refilter();
    endResetModel();
}

void CaseTable::setSearch(const QString& text) {
    if (text.trimmed() == search_) return;
    beginResetModel();
    const bool narrows = narrowsTo(text);
    search_ = text.trimmed();
    query_ = FoldedQuery(search_);
    if (narrows)
        narrowTo(query_);
    else
        refilter();
    endResetModel();
}

bool CaseTable::narrowsTo(const QString& text) const {
    if (!narrowing_ || query_.empty()) return false;
    const FoldedQuery query(text.trimmed());
    return query.narrows(query_) && (!query.serial() || !narrowing_->serials.empty());
}

const std::uint8_t* CaseTable::Narrowing::foldedOf(std::int64_t position) const {
    const auto it = std::lower_bound(positions.begin(), positions.end(), position);
    if (it == positions.end() || *it != position) return nullptr;
    return folded.data() + at[static_cast<std::size_t>(it - positions.begin())];
}

// The cases shown are what the shorter text found, in the order shown:
// the longer one keeps those it finds too, in the same order, and adds
// the case whose serial it is.
void CaseTable::narrowTo(const FoldedQuery& query) {
    const Narrowing& n = *narrowing_;
    const bool recordTests = needsRecords();
    const auto serialOf = [&](std::int64_t p) {
        return static_cast<std::size_t>(p) < n.serials.size() ? n.serials[static_cast<std::size_t>(p)]
                                                              : record(p).sorszam();
    };
    std::erase_if(visible_, [&](std::int64_t p) {
        if (query.serial() && *query.serial() == serialOf(p)) return false;
        const std::uint8_t* folded = n.foldedOf(p);
        return !(folded ? query.matchesFolded(folded) : query.matches(record(p).view()));
    });
    if (!query.serial()) return;
    const auto count = static_cast<std::int64_t>(summaries_.size());
    for (std::int64_t p = 0; p < count; ++p) {
        if (serialOf(p) != *query.serial() || !passes(p) || rowOf(p)) continue;
        if (recordTests && !passesRecord(record(p).view())) continue;
        visible_.insert(std::lower_bound(visible_.begin(), visible_.end(), p,
                                         [this](std::int64_t a, std::int64_t b) { return before(a, b); }),
                        p);
    }
}

void CaseTable::setNarrow(const NarrowFilter& narrow) {
    if (narrow == narrow_) return;
    beginResetModel();
    narrow_ = narrow;
    refilter();
    endResetModel();
}

void CaseTable::tag(std::int64_t position, const caselife::EntryView& e) {
    Tags& t = *tags_;
    if (position < 0) return;
    const auto i = static_cast<std::size_t>(position);
    if (i >= t.partnerOf.size()) {
        t.partnerOf.resize(i + 1, 0);
        t.clerksOf.resize(i + 1, 0);
    }
    auto number = [](QStringList& names, std::vector<int>& uses, const QString& name) {
        qsizetype n = names.indexOf(name);
        if (n < 0) {
            names << name;
            uses.push_back(0);
            n = names.size() - 1;
        }
        ++uses[static_cast<std::size_t>(n)];
        return n;
    };
    if (e.kind() == EntryKind::SentToService) {
        const QString partner = e.first().trimmed();
        if (!partner.isEmpty()) {
            const qsizetype n = number(t.partners, t.partnerUses, partner);
            if (n < UINT16_MAX) t.partnerOf[i] = static_cast<std::uint16_t>(n + 1);
        }
    }
    const QString clerk = e.clerk().trimmed();
    if (!clerk.isEmpty()) {
        const qsizetype n = number(t.clerks, t.clerkUses, clerk);
        if (n < 64) t.clerksOf[i] |= std::uint64_t{1} << n;
    }
}

void CaseTable::ensureTags() {
    if (tags_) return;
    tags_.emplace();
    tags_->partnerOf.assign(summaries_.size(), 0);
    tags_->clerksOf.assign(summaries_.size(), 0);
    try {
        caselife::JournalReader(caseFile_).scan([&](const caselife::EntryView& e) { tag(e.casePosition(), e); },
                                                {std::nullopt, journalEnd_});
    } catch (const Error&) {
        // The banner says what is wrong with the journal.
    }
}

namespace {

QStringList byUse(const QStringList& names, const std::vector<int>& uses) {
    std::vector<std::size_t> order(static_cast<std::size_t>(names.size()));
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return uses[a] > uses[b]; });
    QStringList out;
    for (const std::size_t i : order) out << names[static_cast<qsizetype>(i)];
    return out;
}

}  // namespace

QStringList CaseTable::partners() {
    ensureTags();
    return byUse(tags_->partners, tags_->partnerUses);
}

QStringList CaseTable::clerks() {
    ensureTags();
    return byUse(tags_->clerks, tags_->clerkUses);
}

QStringList CaseTable::claims() const {
    QStringList out;
    for (const char16_t* claim : kClaimTexts) out << QString::fromUtf16(claim);
    return out;
}

int CaseTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(visible_.size());
}

int CaseTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

std::optional<int> CaseTable::rowOf(std::int64_t position) const {
    if (sortColumn_ < 0) {
        // Newest first: the positions fall along the rows.
        const auto it = std::lower_bound(visible_.begin(), visible_.end(), position, std::greater<>());
        if (it == visible_.end() || *it != position) return std::nullopt;
        return static_cast<int>(it - visible_.begin());
    }
    const auto it = std::find(visible_.begin(), visible_.end(), position);
    if (it == visible_.end()) return std::nullopt;
    return static_cast<int>(it - visible_.begin());
}

const RecordBytes& CaseTable::cached(std::int64_t position) const {
    const auto it = cache_.find(position);
    if (it != cache_.end()) return it->second;
    if (cache_.size() >= kCachedRecords) cache_.clear();
    TCaseRecord buffer;
    file_.seek(position);
    file_.read(buffer);
    return cache_.emplace(position, buffer.bytes()).first->second;
}

TCaseRecord CaseTable::record(std::int64_t position) const {
    TCaseRecord r;
    r.bytes() = cached(position);
    return r;
}

QString CaseTable::stateTextOf(std::int64_t position) const {
    if (trouble_.statesUnknown()) return kUnknownState;
    return stateText(life(position));
}

caselife::CaseDeadlines CaseTable::deadlines(std::int64_t position) const {
    const RecordBytes& bytes = cached(position);
    return caselife::deadlinesOf(RecordView(bytes.data()), life(position), rules_, calendar_, today_);
}

QVariant CaseTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const std::int64_t position = positionAt(index.row());
    const Summary& s = summaries_[static_cast<std::size_t>(position)];
    const bool known = !trouble_.statesUnknown();
    if (role == Qt::BackgroundRole) {
        if (!known) return {};
        if (s.urgency == Urgency::Overdue) return kOverdueColour;
        if (s.urgency == Urgency::DueToday) return kDueTodayColour;
        return {};
    }
    if (role == Qt::ForegroundRole && known && s.urgency != Urgency::Within) return QColor(Qt::black);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};

    const RecordView r(cached(position).data());
    switch (static_cast<Column>(index.column())) {
    case Column::Serial: return QString::number(r.sorszam());
    case Column::Date: {
        const std::optional<int> day = storedDay(r.datum());
        return day ? dayText(*day) : QString();
    }
    case Column::Name: return r.text(field::name);
    case Column::Phone: return r.text(field::telsz);
    case Column::Product: return r.text(field::megn);
    case Column::Claim: return r.text(field::fogyigeny);
    case Column::State: return stateTextOf(position);
    case Column::NextDeadline: return known ? dayText(s.nextDue) : QString();
    case Column::DaysLeft: {
        if (!known) return kUnknownState;
        if (s.nextDue == caselife::kNoDay) return QString();
        const int left = s.nextDue - today_;
        if (s.urgency == Urgency::Overdue)
            return QStringLiteral("%1 (%2 napja)").arg(urgencyWord(s.urgency)).arg(-left);
        if (s.urgency == Urgency::DueToday) return urgencyWord(s.urgency);
        return QStringLiteral("%1 nap").arg(left);
    }
    }
    return {};
}

QVariant CaseTable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (static_cast<Column>(section)) {
    case Column::Serial: return QStringLiteral("Ügyszám");
    case Column::Date: return QStringLiteral("Átvétel");
    case Column::Name: return QStringLiteral("Név");
    case Column::Phone: return QStringLiteral("Telefon");
    case Column::Product: return QStringLiteral("Termék");
    case Column::Claim: return QStringLiteral("Igény");
    case Column::State: return QStringLiteral("Állapot");
    case Column::NextDeadline: return QStringLiteral("Következő határidő");
    case Column::DaysLeft: return QStringLiteral("Hátralévő napok");
    }
    return {};
}

}  // namespace tamarek::board
