// The About box: the program's name, who made it and how to reach them.
// Shown modally from the main window's "Névjegy"; Enter or "OK" closes it,
// and so does its close box, but Esc does not.
#pragma once

#include "ui/escape_proof_dialog.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace tamarek::ui {

// A panel with a lowered outer and a raised inner bevel.
class BevelPanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TAboutBox : public EscapeProofDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    void OKButtonClick();

    BevelPanel* Panel1;
    QLabel *ProgramIcon, *ProductName, *Copyright, *Comments;
    QPushButton* OKButton;
};

inline constexpr QSize kAboutClientSize{298, 213};

}  // namespace tamarek::ui
