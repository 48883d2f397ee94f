// The main window's handlers, as logic on the entry form, the dialogs, the
// receipt and the case file. The window forwards each of its events here in
// one line. CaseDesk draws nothing and knows no widget; it links no GUI module.
//
// A handler that meets a failure throws (Error and its kinds); the caller
// shows it with runGuarded() (desk_dialogs.h), which is how the window
// connects handlers.
#pragma once

#include "casetext/convert.h"
#include "casetext/receipt.h"

#include <QString>

#include <functional>

namespace tamarek {

class AppControl;
class DeskDialogs;
class EntryForm;
struct CaseStore;

// What start-up reads from its surroundings; tests pass their own.
struct DeskEnvironment {
    QString userName;            // whom the greeting names; may be empty
    ShortDateFormat dateFormat;  // the user's short date format
    std::function<int()> today;  // today's day number
};

// The running program's surroundings: the clerk's name for the greeting, the
// user's short date format and today in the local time zone.
DeskEnvironment systemEnvironment();

// The texts the clerk sees from the desk.
namespace text {
inline const QString kTitle = QStringLiteral("Tamarek");
inline const QString kStartCaption = QStringLiteral("Garanciális ügyek.");
inline const QString kCaptionPrefix = QStringLiteral("Garanciális ügyek  ");
inline const QString kGreeting = QStringLiteral("Üdv:   ");
inline const QString kIncomplete = QStringLiteral("Minden adatot ki kell tölteni!!");
inline const QString kSaved = QStringLiteral("Az adatok mentve.");
inline const QString kNothingToPrint = QStringLiteral("Nincs nyomtatandó adat vagy nem adtál meg minden adatot !!!");
inline const QString kSearchCaption = QStringLiteral("Keresés");
inline const QString kSerialPrompt = QStringLiteral("Keresendő sorszám");
inline const QString kSerialDefault = QStringLiteral("sorszám");
inline const QString kSerialNotFound = QStringLiteral("A keresett sorszám nem található.");
inline const QString kNamePrompt = QStringLiteral("Keresendő név");
inline const QString kNameDefault = QStringLiteral("név");
inline const QString kNameNotFound = QStringLiteral("A keresett név nem található.");
inline const QString kCannotStartAgain = QStringLiteral("A programot nem sikerült újra elindítani: %1");
}  // namespace text

class CaseDesk {
public:
    CaseDesk(EntryForm& form, DeskDialogs& dialogs, ReceiptPrinter& receipt, AppControl& app, CaseStore& store,
             DeskEnvironment env);

    // Start-up: greeting, disabled save button, today's date, caption, the
    // case file opened or created, and the next serial number proposed.
    // Shows its own failure in the error box and goes on, so it never throws.
    void FormCreate();
    void EditnChange();
    void mentClick();        // save the case, confirm, print the receipt, clear
    void keresClick();       // find by serial number
    void Mvkeresse1Click();  // find by part of the name
    void printClick();       // print whatever the inputs show
    void torolClick();       // start afresh for the next case
    void kilepClick();       // end the program

    const DeskEnvironment& environment() const { return env_; }

private:
    // Both searches: ask for the text, turn it into a test on records, scan.
    using MatcherFactory = std::function<std::function<bool(const class RecordView&)>(const QString& wanted)>;
    void findCase(const QString& prompt, const QString& defaultText, const QString& notFound,
                  const MatcherFactory& makeMatcher);
    ReceiptParams receiptParams(const QString& claim) const;

    EntryForm& form_;
    DeskDialogs& dialogs_;
    ReceiptPrinter& receipt_;
    AppControl& app_;
    CaseStore& store_;
    DeskEnvironment env_;
};

}  // namespace tamarek
