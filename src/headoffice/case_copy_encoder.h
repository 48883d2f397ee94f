// The rows of `cases` in PostgreSQL's binary COPY format, the bulk path:
// the server stores the fields without parsing text, and no case text ever
// needs quoting or escaping.
//
// A row holds desk, position, each field of the case in the order of
// kCaseFields, then the raw record and the customer's PhoneKey
// (copyCasesSql() names them). The texts are decoded from Windows-1250 as
// `tamarek-cases list` decodes them and sent as UTF-8, with one difference: a zero byte inside a text, which no desk
// writes and PostgreSQL cannot hold in a text, is left out (the raw record keeps it). datum is NULL when the stored
// value is no date between years 1 and 9999, as list leaves it empty.
#pragma once

#include "store/case_record.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tamarek::headoffice {

class CaseCopyEncoder {
public:
    // The rows' common desk; the header is put down at once.
    explicit CaseCopyEncoder(std::string_view desk);

    void addRow(std::int64_t position, const RecordView& record);
    // Puts down the trailer; no row may follow.
    void finish();

    // What has been encoded since the last clear().
    std::size_t pending() const { return buffer_.size(); }
    const std::string& data() const { return buffer_; }
    void clear() { buffer_.clear(); }

    // The pieces of a row of another table (the journal's entries, the
    // deadlines), so that every COPY the sync sends is made by one encoder:
    // the number of columns, then each column's value.
    void beginRow(std::int16_t columns) { putInt16(columns); }
    void putDesk() { putBytes(desk_); }
    void putNull();
    void putBool(bool v);
    void putSmallint(std::int16_t v);
    void putInteger(std::int32_t v);
    void putBigint(std::int64_t v);
    void putBytes(std::string_view b);
    // UTF-8 as it stands, less any zero byte (which a text cannot hold).
    void putUtf8(std::string_view utf8);
    // A day as the case file counts them (from 30 December 1899).
    void putDay(int day);
    void putTimestamp(std::int64_t utcMillis);

private:
    void putInt16(std::int16_t v);
    void putInt32(std::int32_t v);
    void putInt64(std::int64_t v);
    void putText(std::span<const std::uint8_t> windows1250);
    void putDate(double days);

    std::string desk_;
    std::string buffer_;
};

}  // namespace tamarek::headoffice
