// The small dialog of one step in a case's life: only what that step needs,
// checked in the clerk's words before the entry is written to the journal
// (the one thing the board writes). Enter confirms, Esc cancels; a refused
// step keeps the dialog open with the reason shown in it.
#pragma once

#include "board/case_history.h"
#include "caselife/journal_entry.h"
#include "store/case_record.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tamarek::board {

class StepDialog : public QDialog {
    Q_OBJECT
public:
    StepDialog(caselife::EntryKind kind, std::filesystem::path caseFile, std::int64_t position,
               const TCaseRecord& record, const CaseHistory& history, QWidget* parent = nullptr);

    // The entry the fields make now, or the reason it cannot be written.
    std::optional<caselife::NewEntry> entry(QString& problem) const;
    QString problem() const;

    void accept() override;  // writes the entry; stays open when it cannot

private:
    void updateReasonHint();

    caselife::EntryKind kind_;
    std::filesystem::path caseFile_;
    std::int64_t position_;
    TCaseRecord record_;
    std::vector<std::uint32_t> correctable_;
    QLineEdit* first_ = nullptr;
    QLineEdit* second_ = nullptr;
    QComboBox* choice_ = nullptr;
    QLabel* reasonHint_ = nullptr;
    QLabel* problem_ = nullptr;
};

// The dialog's title for a step, also the button's text without its "…".
QString stepTitle(caselife::EntryKind kind);

}  // namespace tamarek::board
