#include "cli/csv_writer.h"

#include "casetext/convert.h"
#include "store/case_columns.h"

namespace tamarek::cli {
namespace {

constexpr std::size_t kFlushAt = 64 * 1024;

QByteArray cell(const RecordView& record, const CaseField& f) {
    switch (f.kind) {
    case FieldKind::Text: return record.text(f).toUtf8();
    case FieldKind::Date: return isoDate(record.datum()).toUtf8();
    case FieldKind::Serial: return QByteArray::number(record.sorszam());
    }
    return {};
}

bool needsQuotes(std::string_view s) {
    for (char c : s)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

}  // namespace

void CsvWriter::writeHeader(std::span<const std::string_view> more) {
    for (std::size_t i = 0; i < kCaseColumns.size(); ++i) {
        buffer_ += kCaseColumns[i].name;
        if (i + 1 < kCaseColumns.size() || !more.empty()) buffer_ += ',';
    }
    for (std::size_t i = 0; i < more.size(); ++i) {
        buffer_ += more[i];
        if (i + 1 < more.size()) buffer_ += ',';
    }
    endRow();
}

void CsvWriter::writeCase(const RecordView& record, std::span<const QByteArray> more) {
    for (std::size_t i = 0; i < kCaseColumns.size(); ++i)
        field(cell(record, kCaseColumns[i]), i + 1 == kCaseColumns.size() && more.empty());
    for (std::size_t i = 0; i < more.size(); ++i) field(more[i], i + 1 == more.size());
    endRow();
}

void CsvWriter::writeCase(const RecordView& record, std::span<const std::string_view> more) {
    for (std::size_t i = 0; i < kCaseColumns.size(); ++i)
        field(cell(record, kCaseColumns[i]), i + 1 == kCaseColumns.size());
    // Words, numbers and dates: never a comma, quote or line break to quote.
    for (const std::string_view f : more) {
        buffer_ += ',';
        buffer_.append(f);
    }
    endRow();
}

void CsvWriter::field(std::string_view utf8, bool last) {
    if (needsQuotes(utf8)) {
        buffer_ += '"';
        for (char c : utf8) {
            if (c == '"') buffer_ += '"';
            buffer_ += c;
        }
        buffer_ += '"';
    } else {
        buffer_.append(utf8);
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
