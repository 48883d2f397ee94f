// A case's fields as the clerk reads and types them: a text as it stands,
// the drop-off date in the user's short date format, the serial number in
// decimal. The desk's fill, save and browse all go through these two, one
// field at a time, in the order each of them keeps.
#pragma once

#include "casetext/convert.h"
#include "store/case_record.h"

#include <QString>

namespace tamarek {

// The field as the desk shows it. Throws ConvertError for a stored date that
// is no date.
QString shownText(const RecordView& record, const CaseField& f, const ShortDateFormat& format);

// Stores what was typed for the field: a text cut to its capacity, the serial
// by strToInt, the date by parseDate (a two-number date in `currentYear`).
// Throws ConvertError, and then leaves the record as it was.
void storeTyped(TCaseRecord& record, const CaseField& f, const QString& typed, const ShortDateFormat& format,
                int currentYear);

}  // namespace tamarek
