// The claim selector: a drop-down with an editable text part. Typing the
// start of an item completes it, with the completed part selected so the
// next key replaces it, and selects that item; typing text that starts no
// item leaves nothing selected. Deleting never completes.
#pragma once

#include <QComboBox>

namespace tamarek::ui {

class ClaimBox : public QComboBox {
public:
    explicit ClaimBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteKey(const QKeyEvent& event);
    void typed(const QString& text);

    bool characterTyped_ = false;
};

}  // namespace tamarek::ui
