// The main window: the desk clerk's one working surface. It lays out the
// entry form, the claim selector, the command buttons, the calendar, the
// status bar and the menu, shows the entry form to the desk's handlers
// (EntryForm), and forwards every click to them in one guarded line.
// It decides nothing itself beyond showing the other two windows.
#pragma once

#include "desk/case_desk.h"
#include "desk/entry_form.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace tamarek {
class AppControl;
class ReceiptPrinter;
struct CaseStore;
}  // namespace tamarek

namespace tamarek::ui {

class ClaimBox;
class ModalDialogs;
class MonthCalendar;
class TAboutBox;
class TForm2;

// The client area below the menu bar at the window's smallest, the size the
// places of the controls are given for.
inline constexpr QSize kMainClientSize{1120, 681};

class TForm1 : public QMainWindow, public EntryForm {
public:
    // Builds the window and runs the desk's start-up handler (FormCreate),
    // which opens or creates the case file; a failure there is shown in the
    // error box and the window comes up all the same.
    TForm1(ModalDialogs& dialogs, ReceiptPrinter& receipt, AppControl& app, CaseStore& store, DeskEnvironment env,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The browse window and the About box, created after this window.
    void setSecondaryWindows(TForm2* browse, TAboutBox* about);

    CaseDesk& desk() { return desk_; }
    // Centres the window on its screen and shows it.
    void showCentred();

    // EntryForm
    QString text(Input input) const override;
    void setText(Input input, const QString& text) override;
    int claimIndex() const override;
    QString claimText() const override;
    void setClaimText(const QString& text) override;
    void setSaveEnabled(bool enabled) override;
    void setSaveVisible(bool visible) override;
    void setCaption(const QString& caption) override;
    void setStatusText(const QString& text) override;

    // The window's own handlers: the menu's "Tallóz" and "Névjegy".
    void allz1Click();
    void Nvjegy1Click();

    // The controls, by the names the clerk's manual and the handlers use.
    QLineEdit *editid, *Editn, *Editc, *Editt, *Editmegnev, *Editaru, *Editsku, *Editvasido, *Editd;
    QPlainTextEdit* hiba;
    ClaimBox* CB1;
    QPushButton *ment, *torol, *kilep, *print, *keres;
    MonthCalendar* MonthCalendar1;
    QStatusBar* SB1;
    QLabel* SB1Panel;  // the status bar's one panel
    QFrame *Bevel1, *Bevel2, *Bevel3, *Bevel4;
    QMenu* File1;
    QAction *Mvkeresse1, *allz1, *Exit1, *Nvjegy1;

private:
    void build(const DeskEnvironment& env);
    void bind();
    template <class Sender, class Signal>
    void on(Sender* sender, Signal signal, std::function<void()> handler);
    QLineEdit* input(Input which) const;

    ModalDialogs& dialogs_;
    CaseDesk desk_;
    TForm2* browse_ = nullptr;
    TAboutBox* about_ = nullptr;
};

}  // namespace tamarek::ui
