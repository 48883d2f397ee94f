#include "ui/claim_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tamarek::ui {

ClaimBox::ClaimBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);  // Enter must not add the typed text as an item
    setCompleter(nullptr);                 // completion is done here, as described above
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ClaimBox::typed);
}

void ClaimBox::noteKey(const QKeyEvent& event) {
    const QString t = event.text();
    characterTyped_ = !t.isEmpty() && t.at(0).isPrint();
}

void ClaimBox::keyPressEvent(QKeyEvent* event) {
    noteKey(*event);
    QComboBox::keyPressEvent(event);
    characterTyped_ = false;
}

bool ClaimBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) noteKey(*static_cast<QKeyEvent*>(event));
    return QComboBox::eventFilter(watched, event);
}

void ClaimBox::typed(const QString& text) {
    const bool complete = characterTyped_ && !text.isEmpty() && lineEdit()->cursorPosition() == text.size();
    characterTyped_ = false;

    int match = -1;
    for (int i = 0; i < count() && match < 0; ++i) {
        const QString item = itemText(i);
        if (complete ? item.startsWith(text, Qt::CaseInsensitive) : item == text) match = i;
    }
    if (match >= 0) {
        setCurrentIndex(match);  // also writes the item's text into the edit part
        if (complete) lineEdit()->setSelection(text.size(), itemText(match).size() - text.size());
        return;
    }
    // Nothing selected, but the clerk's text stays as typed.
    const int cursor = lineEdit()->cursorPosition();
    const QSignalBlocker quiet(lineEdit());
    setCurrentIndex(-1);
    setEditText(text);
    lineEdit()->setCursorPosition(cursor);
}

}  // namespace tamarek::ui
