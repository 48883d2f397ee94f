#include "desk/case_desk.h"

#include "desk/app_control.h"
#include "desk/case_search.h"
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

// Shows a found case in the inputs, field by field in the order the desk
// has always filled them. A stored date that is no date fails at Editd, with
// the inputs before it already filled.
void fillFromRecord(EntryForm& form, const RecordView& record, const ShortDateFormat& format) {
    form.setText(Input::Editn, record.text(field::name));
    form.setText(Input::Editc, record.text(field::cim));
    form.setText(Input::Editt, record.text(field::telsz));
    form.setText(Input::Editaru, record.text(field::ar));
    form.setText(Input::Editsku, record.text(field::sku));
    form.setText(Input::Editmegnev, record.text(field::megn));
    form.setText(Input::hiba, record.text(field::hiba));
    form.setText(Input::Editvasido, record.text(field::vasarlasido));
    form.setText(Input::Editd, formatDate(record.datum(), format));
    form.setText(Input::editid, QString::number(record.sorszam()));
    form.setClaimText(record.text(field::fogyigeny));
}

int currentYear(const DeskEnvironment& env) {
    const auto date = civilDate(env.today());
    return date ? date->year : 2000;
}

}  // namespace

QString errorBoxText(const QString& failureText) {
    if (!failureText.isEmpty() && failureText.back().unicode() > u'.') return failureText + QLatin1Char('.');
    return failureText;
}

CaseDesk::CaseDesk(EntryForm& form, DeskDialogs& dialogs, ReceiptPrinter& receipt, AppControl& app,
                   CaseStore& store, DeskEnvironment env)
    : form_(form), dialogs_(dialogs), receipt_(receipt), app_(app), store_(store), env_(std::move(env)) {}

void CaseDesk::runGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error& e) {
        dialogs_.errorBox(errorBoxText(e.text()));
    } catch (const std::bad_alloc&) {
        dialogs_.errorBox(errorBoxText(QStringLiteral("Out of memory")));
    } catch (const std::exception& e) {
        dialogs_.errorBox(errorBoxText(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        dialogs_.errorBox(errorBoxText(QStringLiteral("Unknown error")));
    }
}

void CaseDesk::FormCreate() {
    form_.setStatusText(text::kGreeting + env_.userName);
    form_.setSaveEnabled(false);
    form_.setText(Input::Editd, formatDate(env_.today(), env_.dateFormat));
    form_.setCaption(text::kStartCaption);
    runGuarded([this] {
        CaseFile& file = store_.file;
        try {
            file.bind(kCaseFileName);
            if (file.exists())
                file.open();
            else
                file.create();
            form_.setText(Input::editid, QStringLiteral("0"));
            // Reading every record once tells a damaged file at start-up,
            // before a clerk types a case in.
            file.open();
            if (file.readThrough(store_.buffer) > 0) form_.setText(Input::editid, QString::number(file.count()));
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
    return {
        {QStringLiteral("name"), form_.text(Input::Editn)},
        {QStringLiteral("cim"), form_.text(Input::Editc)},
        {QStringLiteral("telsz"), form_.text(Input::Editt)},
        {QStringLiteral("ar"), form_.text(Input::Editaru)},
        {QStringLiteral("megn"), form_.text(Input::Editmegnev)},
        {QStringLiteral("sku"), form_.text(Input::Editsku)},
        {QStringLiteral("hiba"), form_.text(Input::hiba)},
        {QStringLiteral("vasarlasido"), form_.text(Input::Editvasido)},
        {QStringLiteral("datum"), form_.text(Input::Editd)},
        {QStringLiteral("sorszam"), form_.text(Input::editid)},
        {QStringLiteral("fogyigeny"), claim},
    };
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
        r.setText(field::name, form_.text(Input::Editn));
        r.setText(field::cim, form_.text(Input::Editc));
        r.setText(field::telsz, form_.text(Input::Editt));
        r.setText(field::ar, form_.text(Input::Editaru));
        r.setText(field::sku, form_.text(Input::Editsku));
        r.setText(field::hiba, form_.text(Input::hiba));
        r.setText(field::vasarlasido, form_.text(Input::Editvasido));
        r.setText(field::megn, form_.text(Input::Editmegnev));
        r.setSorszam(strToInt(form_.text(Input::editid)));
        r.setText(field::fogyigeny, claimText);
        r.setDatum(parseDate(form_.text(Input::Editd), env_.dateFormat, currentYear(env_)));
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
    findCase(text::kSerialPrompt, text::kSerialDefault, text::kSerialNotFound,
                 [](const QString& wanted) {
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
    app_.quit();
    app_.startAgain();
}

void CaseDesk::kilepClick() { app_.quit(); }

}  // namespace tamarek
