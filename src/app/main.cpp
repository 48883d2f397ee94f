// The desk's program entry: the title, Qt's dialogs in Hungarian, the three
// windows in the order the desk has always created them, and the main loop.
#include "app/program_control.h"
#include "desk/case_desk.h"
#include "desk/case_store.h"
#include "install/running_mark.h"
#include "report/receipt_run.h"
#include "store/qt_hungarian.h"
#include "ui/Unit2.h"
#include "ui/about.h"
#include "ui/dialogs.h"
#include "ui/garancia.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    using namespace tamarek;
    const install::RunningMark running;  // an installer waits for it to end
    QApplication application(argc, argv);
    QApplication::setApplicationName(text::kTitle);
    installQtHungarian(application);  // without it Qt's dialogs stay English

    CaseStore store;
    ui::ModalDialogs dialogs;
    app::ProgramControl control;
    ReceiptRun receipt;  // the report project is read at the first receipt
    const DeskEnvironment environment = systemEnvironment();

    // Creating the main window runs its start-up (the case file, the serial
    // number); the browse window and the About box follow, hidden.
    ui::TForm1 Form1(dialogs, receipt, control, store, environment);
    ui::TForm2 Form2(dialogs, store, environment.dateFormat);
    ui::TAboutBox AboutBox;
    Form1.setSecondaryWindows(&Form2, &AboutBox);

    Form1.showCentred();
    return application.exec();
}
