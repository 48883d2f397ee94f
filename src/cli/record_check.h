// What `tamarek-cases check` looks for in a record: the marks of bytes that
// the desk itself never writes. A record saved by the desk always has
//   - every text length byte within its field's capacity,
//   - one of the three claim texts, byte for byte,
//   - a drop-off date that is a whole day between years 1 and 9999.
// A record that breaks one of these was written by something else, or was
// damaged on the disk. This only reads the record; it repairs nothing.
#pragma once

#include "store/case_record.h"

#include <QString>
#include <QStringList>

namespace tamarek::cli {

// One line per fault found in the record, in field order; empty when the
// record is one the desk could have written. Each line names the field,
// e.g. "name: length byte 45 is beyond the field's capacity of 40".
QStringList recordFindings(const RecordView& record);

}  // namespace tamarek::cli
