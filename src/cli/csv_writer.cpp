#include "cli/csv_writer.h"

#include "desk/convert.h"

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
    buffer_ += "sorszam,datum,name,cim,telsz,megn,ar,sku,vasarlasido,fogyigeny,hiba";
    endRow();
}

void CsvWriter::writeCase(const RecordView& record) {
    field(QByteArray::number(record.sorszam()));
    field(isoDate(record.datum()).toUtf8());
    for (const TextField f : {field::name, field::cim, field::telsz, field::megn, field::ar, field::sku,
                              field::vasarlasido, field::fogyigeny})
        field(record.text(f).toUtf8());
    field(record.text(field::hiba).toUtf8(), true);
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
