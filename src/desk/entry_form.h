// What the desk's handlers see of the main window: its named inputs, the
// claim selector, the save button, the caption and the status panel. The
// window implements this over its widgets; tests implement it over plain
// values. Handlers never touch a widget directly.
#pragma once

#include "store/case_record.h"

#include <QString>

#include <array>
#include <optional>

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

// The input that shows each field of a case. The claim (fogyigeny) has none:
// it is CB1's, which is a selector, not a text input.
struct FieldInput {
    CaseField field;
    Input input;
};
inline constexpr std::array<FieldInput, 10> kFieldInputs = {{
    {field::name, Input::Editn},
    {field::cim, Input::Editc},
    {field::telsz, Input::Editt},
    {field::ar, Input::Editaru},
    {field::sku, Input::Editsku},
    {field::megn, Input::Editmegnev},
    {field::hiba, Input::hiba},
    {field::vasarlasido, Input::Editvasido},
    {field::datum, Input::Editd},
    {field::sorszam, Input::editid},
}};
static_assert(
    [] {
        for (const CaseField& f : kCaseFields) {
            std::size_t inputs = 0;
            for (const FieldInput& fi : kFieldInputs) inputs += fi.field == f ? 1 : 0;
            if (inputs != (f == field::fogyigeny ? 0u : 1u)) return false;
        }
        return true;
    }(),
    "one input for every field but the claim");

constexpr std::optional<Input> inputFor(const CaseField& f) {
    for (const FieldInput& fi : kFieldInputs)
        if (fi.field == f) return fi.input;
    return std::nullopt;
}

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
