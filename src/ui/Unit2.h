// The browse window: leafs through every recorded case, one a press of
// "Tovább---->>", in the order they were saved. It only shows; the walking
// through the case file is CaseBrowser's.
//
// The labels show the stored values exactly as stored: "&" is a character
// like any other here (a customer "Kiss & Fia" reads "Kiss & Fia"), and a
// value that looks like markup is shown as text.
#pragma once

#include "desk/browse.h"

#include "ui/escape_proof_dialog.h"

class QLabel;
class QPushButton;

namespace tamarek::ui {

class TForm2 : public EscapeProofDialog, public BrowseView {
public:
    // A failure of a press is shown in `dialogs`' error box.
    TForm2(DeskDialogs& dialogs, CaseStore& store, ShortDateFormat format, QWidget* parent = nullptr);

    // Shows the window beside the main window (not modal), centred on the
    // desktop the first time.
    void showWindow();

    CaseBrowser& browser() { return browser_; }

    // BrowseView
    void showCase(const CaseValues& values) override;
    void hideWindow() override;

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11;
    QPushButton* Button1;

private:
    void showWrapped(const QString& text);

    CaseBrowser browser_;
    DeskDialogs& dialogs_;
    bool shownBefore_ = false;
};

// The client area of the browse window (its outer size is 700 x 523).
inline constexpr QSize kBrowseClientSize{684, 485};

}  // namespace tamarek::ui
