// A running desk for a test: the three windows on a case file in the test's
// working directory, with the receipt and the program's end recorded, and
// every dialog answered from the test.
#pragma once

#include "ui_fixture.h"

#include "desk/case_store.h"
#include "ui/Unit2.h"
#include "ui/about.h"
#include "ui/garancia.h"

#include <memory>

namespace tamarek::uitest {

struct DeskWindows {
    ui::ModalDialogs dialogs;
    RecordingReceipt receipt;
    RecordingApp app;
    CaseStore store;
    std::unique_ptr<ui::TForm1> form;
    std::unique_ptr<ui::TForm2> browse;
    std::unique_ptr<ui::TAboutBox> about;

    // Answers queued before this runs the start-up; a dialog nobody
    // foresaw is cancelled and listed in dialogs.unanswered().
    // `control`, when given, stands for the running program instead of `app`.
    explicit DeskWindows(DeskEnvironment env = environment(), AppControl* control = nullptr) {
        dialogs.expectAnswers();
        form = std::make_unique<ui::TForm1>(dialogs, receipt, control ? *control : app, store, env);
        browse = std::make_unique<ui::TForm2>(dialogs, store, env.dateFormat);
        about = std::make_unique<ui::TAboutBox>();
        form->setSecondaryWindows(browse.get(), about.get());
        form->showCentred();
    }
};

// A control of the main window, by its name.
inline QWidget* control(ui::TForm1& w, const char* name) {
    return w.centralWidget()->findChild<QWidget*>(QString::fromLatin1(name));
}

}  // namespace tamarek::uitest
