// A window of the desk built on QDialog for its title bar and modality, but
// which Esc does not close: the browse window is a window, not a dialog, and
// the About box closes only through "OK", Enter or its close box.
#pragma once

#include <QDialog>
#include <QKeyEvent>

namespace tamarek::ui {

class EscapeProofDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->ignore();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

}  // namespace tamarek::ui
