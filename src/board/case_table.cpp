#include "board/case_table.h"

#include "board/board_text.h"
#include "casetext/convert.h"

#include <QColor>

#include <algorithm>

namespace tamarek::board {

using caselife::CaseState;
using caselife::Urgency;

namespace {

// Overdue rows red, rows due today yellow; the word in the last column
// says the same for a clerk who cannot tell the colours apart.
const QColor kOverdueColour(255, 204, 204);
const QColor kDueTodayColour(255, 236, 170);
constexpr std::size_t kCachedRecords = 512;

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

void CaseTable::reload() {
    beginResetModel();
    today_ = todayOf_();
    cache_.clear();
    lives_ = {};
    summaries_.clear();
    visible_.clear();
    counts_ = {};
    file_.close();
    try {
        if (std::filesystem::exists(caseFile_)) {
            lives_ = caselife::CaseLives::read(caseFile_);
            file_.openForReading();
            // A case saved between the fold and this read waits for the next
            // reload: only the cases the fold saw are summed up.
            summaries_.resize(lives_.size());
            std::size_t at = 0;
            TCaseRecord buffer;
            file_.seek(0);
            file_.scan(buffer, [&](const RecordView& r) {
                if (at >= summaries_.size()) return;
                const caselife::CaseLife& life = lives_[at];
                const caselife::CaseDeadlines d = caselife::deadlinesOf(r, life, rules_, calendar_, today_);
                summaries_[at] = {d.nextDue, d.urgency};
                ++counts_.all;
                switch (life.state) {
                case CaseState::Open: break;
                case CaseState::AtService: ++counts_.atService; break;
                case CaseState::ReadyToCollect: ++counts_.readyToCollect; break;
                case CaseState::Closed: ++counts_.closed; break;
                }
                if (life.state != CaseState::Closed) ++counts_.open;
                if (d.urgency == Urgency::Overdue) ++counts_.overdue;
                if (d.urgency == Urgency::DueToday) ++counts_.dueToday;
                ++at;
            });
            summaries_.resize(at);
        }
    } catch (...) {
        lives_ = {};
        summaries_.clear();
        counts_ = {};
        endResetModel();
        throw;
    }
    refilter();
    endResetModel();
}

bool CaseTable::passes(std::int64_t position) const {
    const CaseState state = lives_[static_cast<std::size_t>(position)].state;
    const Urgency urgency = summaries_[static_cast<std::size_t>(position)].urgency;
    switch (filter_) {
    case BoardFilter::Open: return state != CaseState::Closed;
    case BoardFilter::Overdue: return urgency == Urgency::Overdue;
    case BoardFilter::DueToday: return urgency == Urgency::DueToday;
    case BoardFilter::AtService: return state == CaseState::AtService;
    case BoardFilter::ReadyToCollect: return state == CaseState::ReadyToCollect;
    case BoardFilter::Closed: return state == CaseState::Closed;
    case BoardFilter::All: return true;
    }
    return true;
}

void CaseTable::refilter() {
    visible_.clear();
    const auto count = static_cast<std::int64_t>(summaries_.size());
    const BoardSearch search(search_);
    if (search.empty()) {
        for (std::int64_t p = count - 1; p >= 0; --p)
            if (passes(p)) visible_.push_back(p);
        return;
    }
    // One read of the case file in blocks, as the desk's find does; the
    // matches come in file order and are shown newest first.
    if (!file_.isOpen()) return;
    std::int64_t at = 0;
    TCaseRecord buffer;
    file_.seek(0);
    file_.scan(buffer, [&](const RecordView& r) {
        if (at < count && passes(at) && search.matches(r)) visible_.push_back(at);
        ++at;
    });
    std::reverse(visible_.begin(), visible_.end());
}

void CaseTable::setFilter(BoardFilter filter) {
    if (filter == filter_) return;
    beginResetModel();
    filter_ = filter;
    refilter();
    endResetModel();
}

void CaseTable::setSearch(const QString& text) {
    if (text == search_) return;
    beginResetModel();
    search_ = text;
    refilter();
    endResetModel();
}

int CaseTable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(visible_.size());
}

int CaseTable::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

std::optional<int> CaseTable::rowOf(std::int64_t position) const {
    // Newest first: the positions fall along the rows.
    const auto it = std::lower_bound(visible_.begin(), visible_.end(), position, std::greater<>());
    if (it == visible_.end() || *it != position) return std::nullopt;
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

caselife::CaseDeadlines CaseTable::deadlines(std::int64_t position) const {
    const RecordBytes& bytes = cached(position);
    return caselife::deadlinesOf(RecordView(bytes.data()), life(position), rules_, calendar_, today_);
}

QVariant CaseTable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const std::int64_t position = positionAt(index.row());
    const Summary& s = summaries_[static_cast<std::size_t>(position)];
    if (role == Qt::BackgroundRole) {
        if (s.urgency == Urgency::Overdue) return kOverdueColour;
        if (s.urgency == Urgency::DueToday) return kDueTodayColour;
        return {};
    }
    if (role == Qt::ForegroundRole && s.urgency != Urgency::Within) return QColor(Qt::black);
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
    case Column::State: return stateText(life(position));
    case Column::NextDeadline: return dayText(s.nextDue);
    case Column::DaysLeft: {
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
