// The desk's modal dialogs as real Qt dialogs: the notice, the error box, the
// "Confirm" question and the text-input dialog, plus the About box, which the
// main window runs through the same door.
//
// Every modal dialog of the program is run by ModalDialogs::exec(). That is
// the one seam for tests: answerNext() queues an answer, and the next dialog
// is shown without a nested event loop, handed to the answer (which reads it
// and presses its keys or buttons), and its result taken when the answer
// returns. A dialog that comes with no answer queued while answers are
// expected (expectAnswers()) is recorded and cancelled, so a test never hangs
// on a dialog it did not foresee.
#pragma once

#include "desk/desk_dialogs.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QLabel;
class QLineEdit;

namespace tamarek::ui {

// The text-input dialog of the searches: caption, prompt, one edit box that
// starts with the default text fully selected and takes at most 255
// characters, "OK" (default) and "Cancel" (also Esc and the close box).
class TextInputDialog : public QDialog {
public:
    TextInputDialog(const QString& caption, const QString& prompt, const QString& defaultText);
    QString text() const;
    QLineEdit* edit() const { return edit_; }

private:
    QLineEdit* edit_;
};

class ModalDialogs : public DeskDialogs {
public:
    using Answer = std::function<void(QDialog&)>;

    void notice(const QString& text) override;
    void errorBox(const QString& text) override;
    QString inputQuery(const QString& caption, const QString& prompt, const QString& defaultText) override;
    bool confirm(const QString& text) override;

    // Runs `dialog` modally (or hands it to the next queued answer) and
    // returns its result code.
    int exec(QDialog& dialog);

    // The seam: the next dialog goes to `answer` instead of a nested loop.
    void answerNext(Answer answer);
    void expectAnswers() { expectAnswers_ = true; }
    // Captions and texts of the dialogs that came while answers were
    // expected but none was queued (each was cancelled).
    const QStringList& unanswered() const { return unanswered_; }
    int pendingAnswers() const { return static_cast<int>(answers_.size()); }

private:
    std::deque<Answer> answers_;
    bool expectAnswers_ = false;
    QStringList unanswered_;
};

}  // namespace tamarek::ui
