// The browse window's logic: leafs through the case file one record a press,
// in file order, wrapping around at the end after asking. It only reads.
#pragma once

#include "casetext/convert.h"
#include "store/case_record.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tamarek {

class DeskDialogs;
struct CaseStore;

// One case as the clerk reads it: each stored field as text (shownText).
class CaseValues {
public:
    const QString& operator[](const CaseField& f) const { return values_.at(fieldIndex(f)); }
    QString& operator[](const CaseField& f) { return values_.at(fieldIndex(f)); }

private:
    std::array<QString, kCaseFields.size()> values_;
};
// Decodes a record. `datum` is written in `format`; throws ConvertError for
// a stored date that is no date.
CaseValues caseValues(const RecordView& record, const ShortDateFormat& format);

class BrowseView {
public:
    virtual ~BrowseView() = default;
    virtual void showCase(const CaseValues& values) = 0;
    virtual void hideWindow() = 0;
};

namespace text {
inline const QString kNoMoreRecords = QStringLiteral("Nins több record,ki lépsz ???");
}

class CaseBrowser {
public:
    CaseBrowser(BrowseView& view, DeskDialogs& dialogs, CaseStore& store, ShortDateFormat format);

    // "Tovább---->>": shows the record at the browse position and moves on.
    // At or past the end it asks whether to leave: Yes hides the window, No
    // starts again from the first record. Throws on a failed read; the
    // position then stays where it was.
    void Button1Click();

    std::int64_t position() const { return position_; }

private:
    BrowseView& view_;
    DeskDialogs& dialogs_;
    CaseStore& store_;
    ShortDateFormat format_;
    std::int64_t position_ = 0;
};

}  // namespace tamarek
