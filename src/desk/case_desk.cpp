#include "desk/case_desk.h"

#include "casetext/case_search.h"
#include "casetext/case_text.h"
#include "desk/app_control.h"
#include "desk/case_store.h"
#include "desk/desk_dialogs.h"
#include "desk/entry_form.h"
#include "store/errors.h"

#include <algorithm>
#include <array>
#include <exception>

namespace tamarek {
namespace {

// The eight inputs of a case: what saving, a search and a fresh entry clear,
// and what must be filled before saving or printing, in the order checked.
constexpr std::array<Input, 8> kCaseInputs = {Input::Editn,   Input::Editc,      Input::Editt, Input::Editaru,
                                              Input::Editsku, Input::Editvasido, Input::hiba,  Input::Editmegnev};

void clearCaseInputs(EntryForm& form) {
    for (Input in : kCaseInputs) form.setText(in, QString());
}

bool anyRequiredEmpty(const EntryForm& form) {
    for (Input in : kCaseInputs)
        if (form.text(in).isEmpty()) return true;
    return false;
}

// The orders in which the desk has always gone through a case's fields.
// Saving assigns the record buffer in this order: the serial number is
// converted before the date, so with both wrong the clerk reads the serial's
// error, and the fields before a failed conversion keep their new values.
constexpr std::array<CaseField, 11> kSaveOrder = {
    field::name,        field::cim,  field::telsz,   field::ar,        field::sku,   field::hiba,
    field::vasarlasido, field::megn, field::sorszam, field::fogyigeny, field::datum,
};
// A search fills the inputs in this order; a stored date that is no date
// fails at Editd, with the inputs before it already filled.
constexpr std::array<CaseField, 11> kFillOrder = {
    field::name, field::cim,         field::telsz, field::ar,      field::sku,       field::megn,
    field::hiba, field::vasarlasido, field::datum, field::sorszam, field::fogyigeny,
};
// The receipt's parameters are set in this order.
constexpr std::array<CaseField, 11> kReceiptOrder = {
    field::name, field::cim,         field::telsz, field::ar,      field::megn,      field::sku,
    field::hiba, field::vasarlasido, field::datum, field::sorszam, field::fogyigeny,
};
static_assert(coversEveryField(kSaveOrder) && coversEveryField(kFillOrder) && coversEveryField(kReceiptOrder));

// The text the form holds for a field; the claim's is `claim`, which the
// caller takes from CB1 (by its selected item or as it shows).
QString formText(const EntryForm& form, const CaseField& f, const QString& claim) {
    const std::optional<Input> in = inputFor(f);
    return in ? form.text(*in) : claim;
}

// Shows a found case in the inputs, field by field, in the fill order.
void fillFromRecord(EntryForm& form, const RecordView& record, const ShortDateFormat& format) {
    for (const CaseField& f : kFillOrder) {
        const QString shown = shownText(record, f, format);
        if (const std::optional<Input> in = inputFor(f))
            form.setText(*in, shown);
        else
            form.setClaimText(shown);
    }
}

int currentYear(const DeskEnvironment& env) {
    const auto date = civilDate(env.today());
    return date ? date->year : 2000;
}

}  // namespace

CaseDesk::CaseDesk(EntryForm& form, DeskDialogs& dialogs, ReceiptPrinter& receipt, AppControl& app, CaseStore& store,
                   DeskEnvironment env)
    : form_(form), dialogs_(dialogs), receipt_(receipt), app_(app), store_(store), env_(std::move(env)) {}

void CaseDesk::FormCreate() {
    form_.setStatusText(text::kGreeting + env_.userName);
    form_.setSaveEnabled(false);
    form_.setText(Input::Editd, formatDate(env_.today(), env_.dateFormat));
    form_.setCaption(text::kStartCaption);
    runGuarded(dialogs_, [this] {
        CaseFile& file = store_.file;
        try {
            file.bind(kCaseFileName);
            if (file.exists())
                file.open();
            else
                file.create();
            form_.setText(Input::editid, QStringLiteral("0"));
            // Reading every record once tells a damaged file at start-up,
            // before a clerk types a case in. Each record read proposes the
            // count afresh, so a read that fails part-way still leaves the
            // count proposed by the last record read before it.
            file.open();
            const auto proposeCount = [&] {
                if (file.position() > 0) form_.setText(Input::editid, QString::number(file.count()));
            };
            try {
                file.readThrough(store_.buffer);
            } catch (...) {
                proposeCount();
                throw;
            }
            proposeCount();
            file.close();
        } catch (...) {
            file.close();
            throw;
        }
    });
}

void CaseDesk::EditnChange() {
    form_.setCaption(text::kCaptionPrefix + form_.text(Input::Editn));
    form_.setSaveEnabled(true);
}

ReceiptParams CaseDesk::receiptParams(const QString& claim) const {
    ReceiptParams params;
    for (const CaseField& f : kReceiptOrder) params.push_back({fieldName(f), formText(form_, f, claim)});
    return params;
}

void CaseDesk::mentClick() {
    const int claim = form_.claimIndex();
    if (anyRequiredEmpty(form_) || claim < 0 || claim >= static_cast<int>(kClaimTexts.size())) {
        dialogs_.notice(text::kIncomplete);
        return;
    }
    const QString claimText = QString::fromUtf16(kClaimTexts[static_cast<std::size_t>(claim)]);

    CaseFile& file = store_.file;
    file.open();
    file.append(store_.buffer, [&](TCaseRecord& r) {
        const int year = currentYear(env_);
        for (const CaseField& f : kSaveOrder) storeTyped(r, f, formText(form_, f, claimText), env_.dateFormat, year);
    });
    file.close();

    dialogs_.notice(text::kSaved);
    form_.setSaveVisible(false);
    receipt_.run(receiptParams(claimText));
    clearCaseInputs(form_);
}

void CaseDesk::findCase(const QString& prompt, const QString& defaultText, const QString& notFound,
                        const MatcherFactory& makeMatcher) {
    form_.setSaveVisible(false);
    clearCaseInputs(form_);
    const auto matches = makeMatcher(dialogs_.inputQuery(text::kSearchCaption, prompt, defaultText));

    // Every match would fill the inputs again, so the last one in file order
    // is what the clerk sees; keeping only the last and filling once shows
    // the same. A read failure part-way still shows the last match before it.
    TCaseRecord last;
    bool found = false;
    std::exception_ptr failure;
    CaseFile& file = store_.file;
    try {
        file.open();
        file.scan(store_.buffer, [&](const RecordView& record) {
            if (matches(record)) {
                std::copy(record.data(), record.data() + kRecordSize, last.bytes().begin());
                found = true;
            }
        });
    } catch (...) {
        failure = std::current_exception();
    }
    if (found) fillFromRecord(form_, last.view(), env_.dateFormat);
    if (failure) std::rethrow_exception(failure);
    file.close();

    if (form_.text(Input::Editn).isEmpty()) dialogs_.notice(notFound);
    form_.setSaveEnabled(false);
}

void CaseDesk::keresClick() {
    findCase(text::kSerialPrompt, text::kSerialDefault, text::kSerialNotFound, [](const QString& wanted) {
        return [q = SerialQuery(wanted)](const RecordView& r) { return q.matches(r); };
    });
}

void CaseDesk::Mvkeresse1Click() {
    findCase(text::kNamePrompt, text::kNameDefault, text::kNameNotFound, [](const QString& wanted) {
        return [q = NameQuery(wanted)](const RecordView& r) { return q.matches(r); };
    });
}

void CaseDesk::printClick() {
    if (anyRequiredEmpty(form_) || form_.claimText().isEmpty()) {
        dialogs_.notice(text::kNothingToPrint);
        return;
    }
    receipt_.run(receiptParams(form_.claimText()));
}

void CaseDesk::torolClick() {
    clearCaseInputs(form_);
    form_.setText(Input::Editd, QString());
    // The new instance takes the count afresh; opening here first tells the
    // clerk at once when the case file has gone, and this instance then stays.
    store_.file.open();
    (void)store_.file.count();
    // The new instance first, and this one ends only once that has started:
    // when the program cannot be started again (it was moved, or its folder
    // became unreadable), the clerk keeps this desk and reads why.
    if (const std::optional<QString> whyNot = app_.startAgain()) throw Error(text::kCannotStartAgain.arg(*whyNot));
    app_.quit();
}

void CaseDesk::kilepClick() { app_.quit(); }

}  // namespace tamarek
