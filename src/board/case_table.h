// The board's table: every case of the working folder's case file, newest
// first, with its state and deadlines, filtered, searched and sorted.
//
// The model reads the files, it does not copy them: per case it keeps the
// folded life (20 bytes) and a summary of its deadlines (8 bytes), and the
// rows on show are positions into the file; a row's fields are read from
// the case file when the view asks for them (a few hundred recent records
// are kept). The case file is opened for reading only and never locked, so
// a desk's save is never held up by the board. A search reads the file; a
// longer text after it looks only at the cases it found, whose searched
// fields it keeps folded while they fit in a few megabytes.
//
// After the first read, a change reads only what was added: the cases
// saved since (records are only appended) and the journal's entries past
// where the last read ended. New cases come to the view as inserted rows.
// A correction folds its case again from the case's history. Anything else
// (a case file that shrank, a journal that was replaced, emptied, damaged or
// written over) reads everything again.
#pragma once

#include "board/journal_trouble.h"
#include "caselife/case_life.h"
#include "caselife/case_rules.h"
#include "caselife/deadlines.h"
#include "caselife/working_calendar.h"
#include "casetext/folded_search.h"
#include "store/case_file.h"
#include "store/case_record.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <array>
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

// The narrower filters besides the view; an empty text or kNoDay: any.
struct NarrowFilter {
    QString claim;    // the claim as stored ("Csere", …)
    QString partner;  // the service the case was last sent to
    QString clerk;    // who took one of the case's steps
    enum class DateOf { DropOff, NextDeadline } dateOf = DateOf::DropOff;
    std::int32_t fromDay = caselife::kNoDay;
    std::int32_t toDay = caselife::kNoDay;
    bool operator==(const NarrowFilter&) const = default;
    bool any() const {
        return !claim.isEmpty() || !partner.isEmpty() || !clerk.isEmpty() || fromDay != caselife::kNoDay ||
               toDay != caselife::kNoDay;
    }
};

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
    // `today` is asked at every full read, so a board left open overnight
    // counts the days from the new day.
    CaseTable(std::filesystem::path caseFile, caselife::CaseRules rules, caselife::WorkingCalendar calendar,
              std::function<int()> today, QObject* parent = nullptr);
    ~CaseTable() override;

    // Reads the case file and its journal again (the filter, the search and
    // the sort stay). What is wrong with them is in trouble(); the table is
    // then empty, or its states unknown.
    void reload();
    // Reads what was added since the last read; everything when that cannot
    // be told apart (see above) or when the day changed.
    void update();
    void setFilter(BoardFilter filter);
    void setSearch(const QString& text);
    // The search for `text` would only narrow the one shown: it looks at the
    // cases in the table, not the file, and takes a moment.
    bool narrowsTo(const QString& text) const;
    void setNarrow(const NarrowFilter& narrow);
    BoardFilter filter() const { return filter_; }
    const QString& search() const { return search_; }
    const NarrowFilter& narrow() const { return narrow_; }

    const JournalTrouble& trouble() const { return trouble_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Any column; "Hátralévő napok" and "Következő határidő" ascending put
    // the most overdue first. A column below 0 is the file's order, newest
    // first.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }

    const std::filesystem::path& caseFile() const { return caseFile_; }
    std::int64_t caseCount() const { return static_cast<std::int64_t>(summaries_.size()); }
    const BoardCounts& counts() const { return counts_; }
    int today() const { return today_; }
    const caselife::CaseRules& rules() const { return rules_; }
    const caselife::WorkingCalendar& calendar() const { return calendar_; }
    // The services cases were sent to and the clerks who took steps, by
    // how often, for the filters and the "Szervizbe…" dialog (one read of the
    // journal at the first call, kept up to date after).
    QStringList partners();
    QStringList clerks();
    // Every claim the cases hold.
    QStringList claims() const;

    // The case shown in a row, and the row a case is shown in (nothing when
    // the filter or search leaves it out).
    std::int64_t positionAt(int row) const { return visible_[static_cast<std::size_t>(row)]; }
    std::optional<int> rowOf(std::int64_t position) const;

    // A case of the file, by its position.
    TCaseRecord record(std::int64_t position) const;
    const caselife::CaseLife& life(std::int64_t position) const { return lives_[static_cast<std::size_t>(position)]; }
    // The state as the table and the pane say it: unknown while the journal
    // that was there is missing.
    QString stateTextOf(std::int64_t position) const;
    caselife::CaseDeadlines deadlines(std::int64_t position) const;
    std::int32_t nextDue(std::int64_t position) const { return summaries_[static_cast<std::size_t>(position)].nextDue; }
    caselife::Urgency urgency(std::int64_t position) const {
        return summaries_[static_cast<std::size_t>(position)].urgency;
    }

private:
    struct Summary {
        std::int32_t nextDue = caselife::kNoDay;
        caselife::Urgency urgency = caselife::Urgency::Within;
    };
    // The journal's services and clerks, numbered; per case the service it
    // was last sent to and the clerks of its steps (as a set of the first 64).
    struct Tags {
        QStringList partners, clerks;
        std::vector<std::uint16_t> partnerOf;
        std::vector<std::uint64_t> clerksOf;
        std::vector<int> partnerUses, clerkUses;
    };
    using SortKey = std::array<char, 16>;
    // What a search that narrows the one shown needs: the folded fields of
    // the cases it found that hold the text (when they fit in kNarrowBytes;
    // FoldedQuery::appendFound) and the serial of
    // every case, as the search's read of the file saw them (records are
    // only appended, so they stay true). A case that joined the table
    // since, saved at a desk or back in the view after a step, may have no
    // kept fields and is read from the file.
    struct Narrowing {
        std::vector<std::int64_t> positions;  // ascending
        std::vector<std::uint32_t> at;        // where each one's fields begin in `folded`
        std::vector<std::uint8_t> folded;
        std::vector<std::int32_t> serials;  // by position
        const std::uint8_t* foldedOf(std::int64_t position) const;
    };
    static constexpr std::size_t kNarrowBytes = 8u << 20;
    static constexpr std::size_t kIndexPerCase = sizeof(std::int64_t) + sizeof(std::uint32_t);
    static constexpr std::size_t kKeptPerCase = kIndexPerCase + 6;  // five lengths and a letter

    struct JournalLook {
        std::uintmax_t size = 0;
        std::int64_t time = 0;  // lastWriteTicks
    };
    JournalLook lookAtJournal() const;
    bool passes(std::int64_t position) const;
    bool passesRecord(const RecordView& r) const;
    bool needsRecords() const;
    void refilter();
    void narrowTo(const FoldedQuery& query);
    void resort();
    SortKey keyOf(std::int64_t position, const RecordView& r) const;
    bool before(std::int64_t a, std::int64_t b) const;
    void summarize(std::int64_t position, const RecordView& r, int sign);
    void readAll();
    bool readAdded();
    // Shows the case at `position` as a new row, in its sorted place.
    void showInItsPlace(std::int64_t position);
    void tag(std::int64_t position, const caselife::EntryView& e);
    void ensureTags();
    const RecordBytes& cached(std::int64_t position) const;

    std::filesystem::path caseFile_;
    caselife::CaseRules rules_;
    caselife::WorkingCalendar calendar_;
    std::function<int()> todayOf_;
    int today_ = 0;

    std::vector<caselife::CaseLife> lives_;
    std::vector<Summary> summaries_;
    BoardCounts counts_;
    std::int64_t journalEnd_ = 0;  // where the last read of the journal ended
    JournalLook journalLook_;      // its size and time before that read
    bool journalSeen_ = false;     // the journal was there at a read
    JournalTrouble trouble_;
    BoardFilter filter_ = BoardFilter::Open;
    QString search_;
    FoldedQuery query_{QString()};  // the search, folded once
    NarrowFilter narrow_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::vector<SortKey> keys_;          // by position, while a column is sorted
    std::vector<std::int64_t> visible_;  // positions, in the order shown
    std::optional<Tags> tags_;
    std::optional<Narrowing> narrowing_;  // for the search shown, when it can be narrowed

    mutable CaseFile file_;
    mutable std::unordered_map<std::int64_t, RecordBytes> cache_;
};

}  // namespace tamarek::board
