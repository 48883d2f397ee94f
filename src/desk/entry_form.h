// What the desk's handlers see of the main window: its named inputs, the
// claim selector, the save button, the caption and the status panel. The
// window implements this over its widgets; tests implement it over plain
// values. Handlers never touch a widget directly.
#pragma once

#include <QString>

namespace tamarek {

enum class Input {
    editid,      // serial number
    Editn,       // customer's name
    Editc,       // address
    Editt,       // phone number
    Editmegnev,  // product designation
    Editaru,     // product price
    Editsku,     // SKU
    Editvasido,  // time of purchase
    Editd,       // drop-off date
    hiba,        // fault description (multi-line)
};

class EntryForm {
public:
    virtual ~EntryForm() = default;

    // For `hiba` the text is its lines joined by CR LF (nothing after the
    // last line). Setting `hiba` splits at CR LF, a lone CR or a lone LF.
    // Setting `Editn` to a different text must run CaseDesk::EditnChange, as
    // the user's typing does.
    virtual QString text(Input input) const = 0;
    virtual void setText(Input input, const QString& text) = 0;

    // CB1, the claim selector: its selected item (-1 for none) and its
    // visible, editable text.
    virtual int claimIndex() const = 0;
    virtual QString claimText() const = 0;
    virtual void setClaimText(const QString& text) = 0;

    // ment, the save button.
    virtual void setSaveEnabled(bool enabled) = 0;
    virtual void setSaveVisible(bool visible) = 0;

    virtual void setCaption(const QString& caption) = 0;
    virtual void setStatusText(const QString& text) = 0;  // first panel of SB1
};

}  // namespace tamarek
