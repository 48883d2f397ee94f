#include "casetext/case_text.h"

namespace tamarek {

QString shownText(const RecordView& record, const CaseField& f, const ShortDateFormat& format) {
    switch (f.kind) {
    case FieldKind::Text: return record.text(f);
    case FieldKind::Date: return formatDate(record.datum(), format);
    case FieldKind::Serial: return QString::number(record.sorszam());
    }
    return {};
}

void storeTyped(TCaseRecord& record, const CaseField& f, const QString& typed, const ShortDateFormat& format,
                int currentYear) {
    switch (f.kind) {
    case FieldKind::Text: record.setText(f, typed); return;
    case FieldKind::Date: record.setDatum(parseDate(typed, format, currentYear)); return;
    case FieldKind::Serial: record.setSorszam(strToInt(typed)); return;
    }
}

}  // namespace tamarek
