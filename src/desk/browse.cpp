#include "desk/browse.h"

#include "casetext/case_text.h"
#include "desk/case_store.h"
#include "desk/desk_dialogs.h"

namespace tamarek {

CaseValues caseValues(const RecordView& r, const ShortDateFormat& format) {
    CaseValues v;
    for (const CaseField& f : kCaseFields) v[f] = shownText(r, f, format);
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
