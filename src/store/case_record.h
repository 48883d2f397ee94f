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

namespace tamarek {

inline constexpr std::size_t kRecordSize = 488;

// A short-string field: one length byte, then that many Windows-1250 bytes.
struct TextField {
    std::size_t offset;
    std::size_t size;  // capacity + 1
    constexpr std::size_t capacity() const { return size - 1; }
};

namespace field {
inline constexpr TextField name{0, 41};
inline constexpr TextField cim{41, 51};
inline constexpr TextField telsz{92, 14};
inline constexpr TextField ar{106, 16};
inline constexpr TextField sku{122, 16};
inline constexpr TextField megn{138, 31};
inline constexpr TextField hiba{169, 256};
inline constexpr TextField vasarlasido{425, 16};
inline constexpr std::size_t reservedOffset = 441;
inline constexpr std::size_t reservedSize = 11;
inline constexpr TextField fogyigeny{452, 20};
inline constexpr std::size_t datumOffset = 472;   // IEEE-754 double
inline constexpr std::size_t sorszamOffset = 480; // signed 32-bit
inline constexpr std::size_t fillerOffset = 484;
inline constexpr std::size_t fillerSize = 4;
}  // namespace field

static_assert(field::vasarlasido.offset + field::vasarlasido.size == field::reservedOffset);
static_assert(field::reservedOffset + field::reservedSize == field::fogyigeny.offset);
static_assert(field::fogyigeny.offset + field::fogyigeny.size == field::datumOffset);
static_assert(field::fillerOffset + field::fillerSize == kRecordSize);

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
    std::span<const std::uint8_t> rawText(TextField f) const;
    std::uint8_t lengthByte(TextField f) const { return bytes_[f.offset]; }
    QString text(TextField f) const { return decodeText(rawText(f)); }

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
    QString text(TextField f) const { return view().text(f); }
    double datum() const { return view().datum(); }
    std::int32_t sorszam() const { return view().sorszam(); }

    // Stores the text cut to the field's capacity; the bytes after it are
    // zeroed so that a record never carries leftovers of a longer text.
    void setText(TextField f, const QString& text);
    void setDatum(double days);
    void setSorszam(std::int32_t serial);
    void clearFiller();

    RecordBytes& bytes() { return bytes_; }
    const RecordBytes& bytes() const { return bytes_; }

private:
    RecordBytes bytes_;
};

// The three claims the desk offers, in the order of the claim selector.
inline constexpr std::array<const char16_t*, 3> kClaimTexts = {
    u"Csere", u"Visszavétel", u"Szervizbe átvétel"};

}  // namespace tamarek
