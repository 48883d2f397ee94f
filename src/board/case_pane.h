// The case pane beside the table: every field of the case as the receipt
// has it, each deadline with its date and the rule it comes from, the
// history from the journal, and a button for each next step. A step the
// case's state does not allow is disabled, its tooltip saying why.
#pragma once

#include "board/case_history.h"
#include "caselife/journal_entry.h"
#include "store/case_record.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;
class QShortcut;
class QTreeWidget;

namespace tamarek::board {

class CaseTable;

// The steps in the order of their buttons; the settlement record is the
// last button.
inline constexpr std::array<caselife::EntryKind, 6> kSteps = {
    caselife::EntryKind::SentToService, caselife::EntryKind::BackFromService,
    caselife::EntryKind::CustomerTold,  caselife::EntryKind::Closed,
    caselife::EntryKind::Note,          caselife::EntryKind::Correction,
};

class CasePane : public QWidget {
    Q_OBJECT
public:
    explicit CasePane(CaseTable& table, QWidget* parent = nullptr);

    // Shows the case at `position` of the table's file; nothing: no case.
    void showCase(std::optional<std::int64_t> position);
    std::optional<std::int64_t> shownCase() const { return position_; }

    QPushButton* stepButton(caselife::EntryKind kind) const;
    QPushButton* recordButton() const { return recordButton_; }
    const CaseHistory& history() const { return history_; }

    // Why the steps that cannot be taken now cannot, as shown under the buttons.
    QString whyText() const;
    // What the close dialog says of a replacement the law makes due;
    // nothing when none is.
    QString replacementNotice() const;

    // Opens the step's dialog; true when an entry was written.
    bool runStep(caselife::EntryKind kind);
    void showRecord();

signals:
    // An entry was written: the table reads the journal again.
    void entryWritten();

private:
    void fill();
    void setStepsEnabled();
    void explainStep(std::size_t step);

    CaseTable& table_;
    std::optional<std::int64_t> position_;
    TCaseRecord record_;
    CaseHistory history_;
    QLabel* title_;
    QLabel* problem_;
    std::array<QLabel*, 11> fields_{};
    QWidget* deadlines_;
    QTreeWidget* entries_;
    std::array<QPushButton*, kSteps.size()> steps_{};
    std::array<QShortcut*, kSteps.size()> refusedKeys_{};
    QLabel* why_;
    QPushButton* recordButton_;
};

}  // namespace tamarek::board
