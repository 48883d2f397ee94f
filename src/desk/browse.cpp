#include "desk/browse.h"

#include "desk/case_store.h"
#include "desk/desk_dialogs.h"
#include "store/case_record.h"

namespace tamarek {

CaseValues caseValues(const RecordView& r, const ShortDateFormat& format) {
    CaseValues v;
    v.name = r.text(field::name);
    v.cim = r.text(field::cim);
    v.telsz = r.text(field::telsz);
    v.megn = r.text(field::megn);
    v.ar = r.text(field::ar);
    v.sku = r.text(field::sku);
    v.vasarlasido = r.text(field::vasarlasido);
    v.datum = formatDate(r.datum(), format);
    v.fogyigeny = r.text(field::fogyigeny);
    v.sorszam = QString::number(r.sorszam());
    v.hiba = r.text(field::hiba);
    return v;
}

CaseBrowser::CaseBrowser(BrowseView& view, DeskDialogs& dialogs, CaseStore& store, ShortDateFormat format)
    : view_(view), dialogs_(dialogs), store_(store), format_(std::move(format)) {}

void CaseBrowser::Button1Click() {
    CaseFile& file = store_.file;
    file.open();
    // "At or past the end": a case file shortened from outside below the
    // position wraps around instead of failing on every press.
    if (position_ >= file.count()) {
        if (dialogs_.confirm(text::kNoMoreRecords)) {
            position_ = 0;
            view_.hideWindow();
            return;
        }
        position_ = 0;
    }
    file.seek(position_);
    file.read(store_.buffer);
    view_.showCase(caseValues(store_.buffer.view(), format_));
    file.close();
    ++position_;
}

}  // namespace tamarek
