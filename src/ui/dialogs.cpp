#include "ui/dialogs.h"

#include "desk/case_desk.h"
#include "ui/look.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarek::ui {
namespace {

const QString kConfirmCaption = QStringLiteral("Confirm");

// Without a parent the box is centred on the screen, where the clerk
// expects it.
void prepareMessage(QMessageBox& box, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    box.setIcon(icon);
    box.setWindowTitle(caption);
    // Texts can carry what the clerk typed (a conversion error quotes it);
    // it is shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setFont(deskFont(11));
    // The desk's message boxes have always had their buttons in the middle.
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) buttons->setCenterButtons(true);
}

// The notice and the error box differ only in their icon. Their one button
// is a plain "OK" that Enter and Esc both press; a custom button, because the
// standard one carries the desktop theme's icon, which these boxes never had.
void showOkBox(ModalDialogs& dialogs, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box;
    prepareMessage(box, icon, text::kTitle, text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    dialogs.exec(box);
}

QString describe(const QDialog& dialog) {
    if (const auto* box = qobject_cast<const QMessageBox*>(&dialog))
        return dialog.windowTitle() + QStringLiteral(": ") + box->text();
    return dialog.windowTitle();
}

}  // namespace

TextInputDialog::TextInputDialog(const QString& caption, const QString& prompt, const QString& defaultText) {
    setWindowTitle(caption);
    setFont(deskFont(11));
    setWindowFlags(Qt::Dialog | kCloseBoxOnly);

    auto* label = new QLabel(prompt, this);
    label->setTextFormat(Qt::PlainText);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("edit"));
    edit_->setMaxLength(255);
    edit_->setText(defaultText);
    edit_->selectAll();
    edit_->setFocus();
    edit_->setMinimumWidth(250);
    label->setBuddy(edit_);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edit_);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // A fixed border: the dialog keeps the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TextInputDialog::text() const { return edit_->text(); }

void ModalDialogs::notice(const QString& text) { showOkBox(*this, QMessageBox::NoIcon, text); }

void ModalDialogs::errorBox(const QString& text) { showOkBox(*this, QMessageBox::Critical, text); }

QString ModalDialogs::inputQuery(const QString& caption, const QString& prompt, const QString& defaultText) {
    TextInputDialog dialog(caption, prompt, defaultText);
    return exec(dialog) == QDialog::Accepted ? dialog.text() : defaultText;
}

bool ModalDialogs::confirm(const QString& text) {
    QMessageBox box;
    prepareMessage(box, QMessageBox::Question, kConfirmCaption, text);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Esc and the close box both answer No.
    box.setEscapeButton(no);
    exec(box);
    return box.clickedButton() == yes;
}

int ModalDialogs::exec(QDialog& dialog) {
    if (answers_.empty() && !expectAnswers_) return dialog.exec();

    // Scripted: the dialog is up, modal, with its keyboard focus where the
    // clerk would find it, and the answer works it like the clerk would.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    if (answers_.empty()) {
        unanswered_ << describe(dialog);
        dialog.reject();
        return dialog.result();
    }
    const Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(dialog);
    if (dialog.isVisible()) {
        unanswered_ << QStringLiteral("left open: ") + describe(dialog);
        dialog.reject();
    }
    return dialog.result();
}

void ModalDialogs::answerNext(Answer answer) { answers_.push_back(std::move(answer)); }

}  // namespace tamarek::ui
