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
#include <functional>
#include <optional>

#include <QPlainTextEdit>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tamarek::board {

// A box for a message or a note of several lines: Enter confirms the
// dialog as in every other field, Shift+Enter starts a new line, Tab goes
// on to the next field; it holds no more than `maxLength` characters.
class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(const QString& name, int maxLength = 500);
    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int maxLength_;
};

class StepDialog : public QDialog {
    Q_OBJECT
public:
    StepDialog(caselife::EntryKind kind, std::filesystem::path caseFile, std::int64_t position,
               const TCaseRecord& record, const CaseHistory& history, QWidget* parent = nullptr);

    // The entry the fields make now, or the reason it cannot be written.
    std::optional<caselife::NewEntry> entry(QString& problem) const;
    QString problem() const;
    // A line above the fields on what the law asks of this step (the
    // replacement due at a close); nothing: none.
    void setNotice(const QString& notice);
    QString notice() const;
    // Asked just before the entry is written: why it must not be (the
    // journal went missing while the dialog was open); nothing: it may.
    void setGuard(std::function<std::optional<QString>()> guard) { guard_ = std::move(guard); }
    // The services cases went to before, offered in the service's field.
    void setSuggestions(const QStringList& partners);

    void accept() override;  // writes the entry; stays open when it cannot

private:
    void updateReasonHint();

    caselife::EntryKind kind_;
    std::filesystem::path caseFile_;
    std::int64_t position_;
    TCaseRecord record_;
    std::vector<std::uint32_t> correctable_;
    QString firstText() const;
    void showProblem(const QString& problem);

    QLineEdit* first_ = nullptr;   // a line, or
    TextBox* firstBox_ = nullptr;  // a box of several lines
    QLineEdit* second_ = nullptr;
    QComboBox* partners_ = nullptr;
    QLabel* notice_ = nullptr;
    std::function<std::optional<QString>()> guard_;
    QComboBox* choice_ = nullptr;
    QLabel* reasonHint_ = nullptr;
    QLabel* problem_ = nullptr;
};

// The dialog's title for a step, also the button's text without its "…".
QString stepTitle(caselife::EntryKind kind);

}  // namespace tamarek::board
