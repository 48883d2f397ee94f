// One warranty case as it is stored in the case file: 488 bytes of
// fixed-width fields. docs/case-file.md describes the layout byte by byte.
//
// The record is kept as its raw bytes, not as a struct of members, because
// the desk relies on the record buffer's memory: bytes that a save does not
// assign (the reserved field, say) keep what the last read or write left in
// the buffer. Every field is encoded and decoded one at a time, little-endian,
// through the accessors below.
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tamarek {

inline constexpr std::size_t kRecordSize = 488;

// What a field of a case holds.
enum class FieldKind {
    Text,    // a short string: one length byte, then that many Windows-1250 bytes
    Date,    // an IEEE-754 double: days since 30 December 1899
    Serial,  // a signed 32-bit integer
};

// One field of a case: its name (the same in the record, as the receipt's
// parameter and as the command-line listing's column), what it holds, and
// where it lies in the record.
struct CaseField {
    std::string_view name;
    FieldKind kind;
    std::size_t offset;
    std::size_t size;  // of a text: its capacity + 1, for the length byte
    constexpr std::size_t capacity() const { return size - 1; }
    constexpr bool operator==(const CaseField&) const = default;
};
// The text accessors below take a field of kind Text.
using TextField = CaseField;

inline QLatin1String fieldName(const CaseField& f) {
    return QLatin1String(f.name.data(), static_cast<qsizetype>(f.name.size()));
}

// The case's fields. Adding one is adding it here and to kCaseFields; every
// list below that names the fields in an order of its own then fails to build
// until it names the new one too (see coversEveryField).
namespace field {
inline constexpr CaseField name{"name", FieldKind::Text, 0, 41};
inline constexpr CaseField cim{"cim", FieldKind::Text, 41, 51};
inline constexpr CaseField telsz{"telsz", FieldKind::Text, 92, 14};
inline constexpr CaseField ar{"ar", FieldKind::Text, 106, 16};
inline constexpr CaseField sku{"sku", FieldKind::Text, 122, 16};
inline constexpr CaseField megn{"megn", FieldKind::Text, 138, 31};
inline constexpr CaseField hiba{"hiba", FieldKind::Text, 169, 256};
inline constexpr CaseField vasarlasido{"vasarlasido", FieldKind::Text, 425, 16};
inline constexpr CaseField fogyigeny{"fogyigeny", FieldKind::Text, 452, 20};
inline constexpr CaseField datum{"datum", FieldKind::Date, 472, 8};
inline constexpr CaseField sorszam{"sorszam", FieldKind::Serial, 480, 4};

// Bytes that belong to no field.
inline constexpr std::size_t reservedOffset = 441;
inline constexpr std::size_t reservedSize = 11;
inline constexpr std::size_t fillerOffset = 484;
inline constexpr std::size_t fillerSize = 4;

inline constexpr std::size_t datumOffset = datum.offset;
inline constexpr std::size_t sorszamOffset = sorszam.offset;
}  // namespace field

// Every field, in the order they lie in the record.
inline constexpr std::array<CaseField, 11> kCaseFields = {
    field::name, field::cim,         field::telsz,     field::ar,    field::sku,     field::megn,
    field::hiba, field::vasarlasido, field::fogyigeny, field::datum, field::sorszam,
};

// The field's place in kCaseFields (its size for a field that is not one).
constexpr std::size_t fieldIndex(const CaseField& f) {
    std::size_t i = 0;
    while (i < kCaseFields.size() && !(kCaseFields[i] == f)) ++i;
    return i;
}

// True when `order` names every field of the case exactly once. Each fixed
// order of the fields (a save's, a receipt's, a listing's) asserts this, so
// that a field added to the table cannot be left out of one of them.
template <std::size_t N>
constexpr bool coversEveryField(const std::array<CaseField, N>& order) {
    if (N != kCaseFields.size()) return false;
    for (const CaseField& f : kCaseFields) {
        std::size_t seen = 0;
        for (const CaseField& o : order) seen += o == f ? 1 : 0;
        if (seen != 1) return false;
    }
    return true;
}

namespace detail {
// The fields, the reserved bytes and the filler tile the record without a gap.
constexpr bool tilesTheRecord() {
    std::size_t at = 0;
    for (const CaseField& f : kCaseFields) {
        if (at == field::reservedOffset) at += field::reservedSize;
        if (f.offset != at) return false;
        if (f.kind == FieldKind::Date && f.size != sizeof(double)) return false;
        if (f.kind == FieldKind::Serial && f.size != sizeof(std::int32_t)) return false;
        at += f.size;
    }
    return at == field::fillerOffset && at + field::fillerSize == kRecordSize;
}
}  // namespace detail
static_assert(detail::tilesTheRecord());

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

// Encodes text for a field: Windows-1250, a character the code page cannot
// hold becomes "?", and the result is cut to `capacity` bytes.
QByteArray encodeText(const QString& text, std::size_t capacity);
// The whole text in Windows-1250, or nothing when the code page cannot hold
// one of its characters.
std::optional<QByteArray> encodeExactly(const QString& text);
QString decodeText(std::span<const std::uint8_t> bytes);

// Read-only access to 488 bytes that live elsewhere (a block read from the
// file, a fuzzer's input). Never reads outside those bytes: a length byte
// beyond its field's capacity is taken as the capacity.
class RecordView {
public:
    explicit RecordView(const std::uint8_t* bytes) : bytes_(bytes) {}

    // The stored bytes of a text field, after its length byte.
    std::span<const std::uint8_t> rawText(const TextField& f) const;
    std::uint8_t lengthByte(const TextField& f) const { return bytes_[f.offset]; }
    QString text(const TextField& f) const { return decodeText(rawText(f)); }

    double datum() const;
    std::int32_t sorszam() const;
    const std::uint8_t* data() const { return bytes_; }

private:
    const std::uint8_t* bytes_;
};

class TCaseRecord {
public:
    TCaseRecord() { bytes_.fill(0); }

    RecordView view() const { return RecordView(bytes_.data()); }
    QString text(const TextField& f) const { return view().text(f); }
    double datum() const { return view().datum(); }
    std::int32_t sorszam() const { return view().sorszam(); }

    // Stores the text cut to the field's capacity; the bytes after it are
    // zeroed so that a record never carries leftovers of a longer text.
    void setText(const TextField& f, const QString& text);
    void setDatum(double days);
    void setSorszam(std::int32_t serial);
    void clearFiller();

    RecordBytes& bytes() { return bytes_; }
    const RecordBytes& bytes() const { return bytes_; }

private:
    RecordBytes bytes_;
};

// The three claims the desk offers, in the order of the claim selector.
inline constexpr std::array<const char16_t*, 3> kClaimTexts = {u"Csere", u"Visszavétel", u"Szervizbe átvétel"};

// Which of kClaimTexts the record's claim is, compared as stored bytes (the
// desk writes exactly these sequences); nothing for any other claim.
std::optional<std::size_t> storedClaim(const RecordView& record);

}  // namespace tamarek
