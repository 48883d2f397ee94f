#include "cli/csv_writer.h"

#include "desk/convert.h"
#include "store/case_columns.h"

namespace tamarek::cli {
namespace {

constexpr std::size_t kFlushAt = 64 * 1024;

bool needsQuotes(const QByteArray& s) {
    for (char c : s)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

}  // namespace

void CsvWriter::writeHeader() {
    for (const CaseColumn& c : kCaseColumns) {
        buffer_ += c.name;
        if (&c != &kCaseColumns.back()) buffer_ += ',';
    }
    endRow();
}

void CsvWriter::writeCase(const RecordView& record) {
    for (const CaseColumn& c : kCaseColumns) {
        const bool last = &c == &kCaseColumns.back();
        switch (c.kind) {
        case CaseColumn::Kind::Serial: field(QByteArray::number(record.sorszam()), last); break;
        case CaseColumn::Kind::Date: field(isoDate(record.datum()).toUtf8(), last); break;
        case CaseColumn::Kind::Text: field(record.text(c.text).toUtf8(), last); break;
        }
    }
    endRow();
}

void CsvWriter::field(const QByteArray& utf8, bool last) {
    if (needsQuotes(utf8)) {
        buffer_ += '"';
        for (char c : utf8) {
            if (c == '"') buffer_ += '"';
            buffer_ += c;
        }
        buffer_ += '"';
    } else {
        buffer_.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    }
    if (!last) buffer_ += ',';
}

void CsvWriter::endRow() {
    buffer_ += "\r\n";
    if (buffer_.size() >= kFlushAt) flush();
}

void CsvWriter::flush() {
    if (buffer_.empty()) return;
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

}  // namespace tamarek::cli
