#include "headoffice/case_copy_encoder.h"

#include "casetext/convert.h"
#include "casetext/phone_key.h"
#include "headoffice/central_schema.h"

#include <QString>
#include <QUtf8StringView>

#include <array>
#include <cstring>
#include <type_traits>

namespace tamarek::headoffice {
namespace {

constexpr char kSignature[] = "PGCOPY\n\377\r\n";  // 11 bytes with the NUL
constexpr std::int32_t kNull = -1;
constexpr std::int16_t kTrailer = -1;
// desk, position, the fields, record, phone_key
constexpr std::int16_t kColumns = 2 + static_cast<std::int16_t>(kCaseFields.size()) + 2;
// PostgreSQL counts dates from 1 January 2000; the desk counts from
// 30 December 1899, so the server's day 0 is the desk's day 36526.
constexpr int kServerDayZero = 36526;

// Each Windows-1250 byte in UTF-8, taken from the one decoder that list
// uses, so the database and the CSV show the same characters.
struct Utf8Byte {
    std::array<char, 3> bytes;
    std::uint8_t size;
};
const std::array<Utf8Byte, 256>& utf8Table() {
    static const std::array<Utf8Byte, 256> table = [] {
        std::array<Utf8Byte, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const std::uint8_t byte = static_cast<std::uint8_t>(b);
            const QByteArray utf8 = decodeText(std::span<const std::uint8_t>(&byte, 1)).toUtf8();
            Utf8Byte& e = t[static_cast<std::size_t>(b)];
            e.size = b == 0 ? 0 : static_cast<std::uint8_t>(utf8.size());
            std::memcpy(e.bytes.data(), utf8.constData(), e.size);
        }
        return t;
    }();
    return table;
}

// COPY's numbers are big-endian; every one, and the length a text learns
// only after it is encoded, goes down through this one writer.
template <typename Int>
void putBigEndian(std::string& out, std::size_t at, Int v) {
    using Unsigned = std::make_unsigned_t<Int>;
    const auto u = static_cast<Unsigned>(v);
    for (std::size_t i = 0; i < sizeof(Int); ++i)
        out[at + i] = static_cast<char>((u >> (8 * (sizeof(Int) - 1 - i))) & 0xFF);
}

template <typename Int>
void appendBigEndian(std::string& out, Int v) {
    const std::size_t at = out.size();
    out.resize(at + sizeof(Int));
    putBigEndian(out, at, v);
}

}  // namespace

CaseCopyEncoder::CaseCopyEncoder(std::string_view desk) : desk_(desk) {
    buffer_.append(kSignature, sizeof kSignature);
    putInt32(0);  // flags
    putInt32(0);  // header extension length
}

void CaseCopyEncoder::putInt16(std::int16_t v) { appendBigEndian(buffer_, v); }
void CaseCopyEncoder::putInt32(std::int32_t v) { appendBigEndian(buffer_, v); }
void CaseCopyEncoder::putInt64(std::int64_t v) { appendBigEndian(buffer_, v); }

void CaseCopyEncoder::putBytes(std::string_view b) {
    putInt32(static_cast<std::int32_t>(b.size()));
    buffer_.append(b);
}

void CaseCopyEncoder::putText(std::span<const std::uint8_t> windows1250) {
    const auto& table = utf8Table();
    const std::size_t lengthAt = buffer_.size();
    putInt32(0);  // the length, set below
    for (std::uint8_t b : windows1250) {
        const Utf8Byte& e = table[b];
        buffer_.append(e.bytes.data(), e.size);
    }
    putBigEndian(buffer_, lengthAt, static_cast<std::int32_t>(buffer_.size() - lengthAt - sizeof(std::int32_t)));
}

void CaseCopyEncoder::putNull() { putInt32(kNull); }
void CaseCopyEncoder::putBool(bool v) {
    putInt32(1);
    buffer_.push_back(v ? '\1' : '\0');
}
void CaseCopyEncoder::putSmallint(std::int16_t v) {
    putInt32(2);
    putInt16(v);
}
void CaseCopyEncoder::putInteger(std::int32_t v) {
    putInt32(4);
    putInt32(v);
}
void CaseCopyEncoder::putBigint(std::int64_t v) {
    putInt32(8);
    putInt64(v);
}

void CaseCopyEncoder::putUtf8(std::string_view utf8) {
    // The journal's writer puts down only what it encoded itself; should a
    // text still not be UTF-8, the server would refuse the whole batch for
    // good, so its faulty bytes travel as replacement characters instead.
    if (!QUtf8StringView(utf8.data(), static_cast<qsizetype>(utf8.size())).isValidUtf8()) {
        const QByteArray mended = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUtf8();
        putUtf8(std::string_view(mended.constData(), static_cast<std::size_t>(mended.size())));
        return;
    }
    const std::size_t lengthAt = buffer_.size();
    putInt32(0);  // the length, set below
    for (char c : utf8)
        if (c != '\0') buffer_.push_back(c);
    putBigEndian(buffer_, lengthAt, static_cast<std::int32_t>(buffer_.size() - lengthAt - sizeof(std::int32_t)));
}

void CaseCopyEncoder::putDay(int day) {
    putInt32(4);
    putInt32(day - kServerDayZero);
}

void CaseCopyEncoder::putTimestamp(std::int64_t utcMillis) {
    // Microseconds since 2000-01-01 00:00 UTC, 946 684 800 s after 1970's.
    constexpr std::int64_t kServerEpochMillis = 946684800000;
    putInt32(8);
    putInt64((utcMillis - kServerEpochMillis) * 1000);
}

void CaseCopyEncoder::putDate(double days) {
    const auto date = civilDate(days);
    if (!date) {
        putInt32(kNull);
        return;
    }
    putInt32(4);
    putInt32(*dayNumber(date->year, date->month, date->day) - kServerDayZero);
}

void CaseCopyEncoder::addRow(std::int64_t position, const RecordView& record) {
    putInt16(kColumns);
    putBytes(desk_);
    putInt32(8);
    putInt64(position);
    for (const CaseField& f : kCaseFields) {
        switch (f.kind) {
        case FieldKind::Text: putText(record.rawText(f)); break;
        case FieldKind::Date: putDate(record.datum()); break;
        case FieldKind::Serial:
            putInt32(4);
            putInt32(record.sorszam());
            break;
        }
    }
    putBytes(std::string_view(reinterpret_cast<const char*>(record.data()), kRecordSize));
    putBytes(PhoneKey::of(record.rawText(field::telsz)).digits());  // ASCII digits: their UTF-8 as they are
}

void CaseCopyEncoder::finish() { putInt16(kTrailer); }

}  // namespace tamarek::headoffice
