// Writes cases as CSV for a spreadsheet: UTF-8, one header row, rows and
// quoting as RFC 4180 has them (a row ends with CR LF; a field holding a
// comma, a double quote, CR or LF is put in double quotes, with each double
// quote inside doubled). The CR LF line breaks of a fault description stay
// inside its quoted field, so the spreadsheet shows the lines as typed.
//
// Rows are collected in a buffer and handed to the stream in large pieces,
// so listing a big case file costs few writes and little memory.
#pragma once

#include "store/case_record.h"

#include <QByteArray>

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tamarek::cli {

class CsvWriter {
public:
    explicit CsvWriter(std::ostream& out) : out_(out) {}
    ~CsvWriter() { flush(); }
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // The names of kCaseColumns:
    // sorszam,datum,name,cim,telsz,megn,ar,sku,vasarlasido,fogyigeny,hiba
    // then the names of the `more` columns a command adds after them.
    void writeHeader(std::span<const std::string_view> more = {});
    // One case: the serial in decimal, the drop-off date as yyyy-mm-dd
    // (empty when the stored value is no date), the texts decoded from
    // Windows-1250; then the `more` fields, as UTF-8.
    void writeCase(const RecordView& record, std::span<const QByteArray> more = {});
    // The same with the `more` fields as ASCII words, numbers and dates,
    // which never need quotes, with no string of their own.
    void writeCase(const RecordView& record, std::span<const std::string_view> more);
    void flush();

private:
    void field(const QByteArray& utf8, bool last = false) {
        field(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), last);
    }
    void field(std::string_view utf8, bool last = false);
    void endRow();

    std::ostream& out_;
    std::string buffer_;
};

}  // namespace tamarek::cli
