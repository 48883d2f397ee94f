#include "store/case_record.h"

#include "store/code_page.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace tamarek {
namespace {

template <typename T>
T loadLE(const std::uint8_t* p) {
    static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
    std::array<std::uint8_t, sizeof(T)> b;
    std::memcpy(b.data(), p, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(b.begin(), b.end());
    return std::bit_cast<T>(b);
}

template <typename T>
void storeLE(std::uint8_t* p, T value) {
    auto b = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
    if constexpr (std::endian::native == std::endian::big) std::reverse(b.begin(), b.end());
    std::memcpy(p, b.data(), sizeof(T));
}

std::u16string_view utf16Of(const QString& text) {
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

}  // namespace

QByteArray encodeText(const QString& text, std::size_t capacity) {
    const codepage::Windows1250Text encoded = codepage::toWindows1250(utf16Of(text));
    return QByteArray(encoded.bytes.data(),
                      static_cast<qsizetype>(std::min<std::size_t>(encoded.bytes.size(), capacity)));
}

std::optional<QByteArray> encodeExactly(const QString& text) {
    codepage::Windows1250Text encoded = codepage::toWindows1250(utf16Of(text));
    if (!encoded.exact) return std::nullopt;
    return QByteArray::fromStdString(encoded.bytes);
}

QString decodeText(std::span<const std::uint8_t> bytes) {
    const auto& table = codepage::kWindows1250;
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (std::uint8_t b : bytes) *d++ = QChar(table[b]);
    return out;
}

std::span<const std::uint8_t> RecordView::rawText(const TextField& f) const {
    const std::size_t n = std::min<std::size_t>(bytes_[f.offset], f.capacity());
    return {bytes_ + f.offset + 1, n};
}

double RecordView::datum() const { return loadLE<double>(bytes_ + field::datumOffset); }

std::int32_t RecordView::sorszam() const { return loadLE<std::int32_t>(bytes_ + field::sorszamOffset); }

void TCaseRecord::setText(const TextField& f, const QString& text) {
    assert(f.kind == FieldKind::Text);
    const QByteArray encoded = encodeText(text, f.capacity());
    std::uint8_t* p = bytes_.data() + f.offset;
    std::memset(p, 0, f.size);
    p[0] = static_cast<std::uint8_t>(encoded.size());
    std::memcpy(p + 1, encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

void TCaseRecord::setDatum(double days) { storeLE(bytes_.data() + field::datumOffset, days); }

void TCaseRecord::setSorszam(std::int32_t serial) { storeLE(bytes_.data() + field::sorszamOffset, serial); }

void TCaseRecord::clearFiller() { std::memset(bytes_.data() + field::fillerOffset, 0, field::fillerSize); }

std::optional<std::size_t> storedClaim(const RecordView& record) {
    static const std::array<QByteArray, kClaimTexts.size()> claims = [] {
        std::array<QByteArray, kClaimTexts.size()> c;
        for (std::size_t i = 0; i < kClaimTexts.size(); ++i) c[i] = *encodeExactly(QString::fromUtf16(kClaimTexts[i]));
        return c;
    }();
    // The three differ in length, so the length picks the one it can be.
    const std::span<const std::uint8_t> text = record.rawText(field::fogyigeny);
    for (std::size_t i = 0; i < claims.size(); ++i)
        if (static_cast<std::size_t>(claims[i].size()) == text.size())
            return std::memcmp(claims[i].constData(), text.data(), text.size()) == 0 ? std::optional(i) : std::nullopt;
    return std::nullopt;
}

}  // namespace tamarek
