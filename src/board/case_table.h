// The board's table: every case of the working folder's case file, newest
// first, with its state and deadlines, filtered and searched.
//
// The model reads the files, it does not copy them: per case it keeps the
// folded life (20 bytes) and a summary of its deadlines (8 bytes), and the
// rows on show are positions into the file; a row's fields are read from
// the case file when the view asks for them (a few hundred recent records
// are kept). The case file is opened for reading only and never locked, so
// a desk's save is never held up by the board.
#pragma once

#include "board/case_search_text.h"
#include "caselife/case_life.h"
#include "caselife/case_rules.h"
#include "caselife/deadlines.h"
#include "caselife/working_calendar.h"
#include "store/case_file.h"
#include "store/case_record.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tamarek::board {

enum class BoardFilter { Open, Overdue, DueToday, AtService, ReadyToCollect, Closed, All };
// In the order the filter selector offers them, with their names.
inline constexpr BoardFilter kFilters[] = {BoardFilter::Open,      BoardFilter::Overdue,        BoardFilter::DueToday,
                                           BoardFilter::AtService, BoardFilter::ReadyToCollect, BoardFilter::Closed,
                                           BoardFilter::All};
QString filterText(BoardFilter filter);

enum class Column { Serial, Date, Name, Phone, Product, Claim, State, NextDeadline, DaysLeft };
inline constexpr int kColumnCount = 9;

// The counts the status bar gives, over every case of the file.
struct BoardCounts {
    std::int64_t all = 0;
    std::int64_t open = 0;
    std::int64_t overdue = 0;
    std::int64_t dueToday = 0;
    std::int64_t atService = 0;
    std::int64_t readyToCollect = 0;
    std::int64_t closed = 0;
};

class CaseTable : public QAbstractTableModel {
    Q_OBJECT
public:
    // `today` is asked at every reload, so a board left open overnight
    // counts the days from the new day.
    CaseTable(std::filesystem::path caseFile, caselife::CaseRules rules, caselife::WorkingCalendar calendar,
              std::function<int()> today, QObject* parent = nullptr);
    ~CaseTable() override;

    // Reads the case file and its journal again (the filter and the search
    // stay). Throws JournalError (another case file's journal, a damaged
    // header) or IoError; the table is then empty.
    void reload();
    void setFilter(BoardFilter filter);
    void setSearch(const QString& text);
    BoardFilter filter() const { return filter_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const std::filesystem::path& caseFile() const { return caseFile_; }
    std::int64_t caseCount() const { return static_cast<std::int64_t>(summaries_.size()); }
    const BoardCounts& counts() const { return counts_; }
    int today() const { return today_; }
    const caselife::CaseRules& rules() const { return rules_; }
    const caselife::WorkingCalendar& calendar() const { return calendar_; }

    // The case shown in a row, and the row a case is shown in (nothing when
    // the filter or search leaves it out).
    std::int64_t positionAt(int row) const { return visible_[static_cast<std::size_t>(row)]; }
    std::optional<int> rowOf(std::int64_t position) const;

    // A case of the file, by its position.
    TCaseRecord record(std::int64_t position) const;
    const caselife::CaseLife& life(std::int64_t position) const { return lives_[static_cast<std::size_t>(position)]; }
    // What the last reload met in the journal besides its entries (damage).
    const caselife::JournalScan& journalScan() const { return lives_.journal(); }
    caselife::CaseDeadlines deadlines(std::int64_t position) const;
    caselife::Urgency urgency(std::int64_t position) const {
        return summaries_[static_cast<std::size_t>(position)].urgency;
    }

private:
    struct Summary {
        std::int32_t nextDue = caselife::kNoDay;
        caselife::Urgency urgency = caselife::Urgency::Within;
    };
    bool passes(std::int64_t position) const;
    void refilter();
    const RecordBytes& cached(std::int64_t position) const;

    std::filesystem::path caseFile_;
    caselife::CaseRules rules_;
    caselife::WorkingCalendar calendar_;
    std::function<int()> todayOf_;
    int today_ = 0;

    caselife::CaseLives lives_;
    std::vector<Summary> summaries_;
    BoardCounts counts_;
    BoardFilter filter_ = BoardFilter::Open;
    QString search_;
    std::vector<std::int64_t> visible_;  // positions, newest first

    mutable CaseFile file_;
    mutable std::unordered_map<std::int64_t, RecordBytes> cache_;
};

}  // namespace tamarek::board
