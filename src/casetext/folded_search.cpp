#include "casetext/folded_search.h"

#include <array>
#include <string_view>

namespace tamarek {
namespace {

// The folding of every byte, worked out once from the code page itself.
std::array<std::uint8_t, 256> makeFolding() {
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
        const std::uint8_t byte = static_cast<std::uint8_t>(b);
        const QString text = decodeText({&byte, 1});
        if (text.size() != 1 || !text.front().isLetter()) continue;
        const QString plain = text.normalized(QString::NormalizationForm_D).left(1).toUpper();
        if (plain.size() == 1 && plain.front().unicode() < 0x80) {
            table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(plain.front().unicode());
        } else {
            const std::optional<QByteArray> upper = encodeExactly(text.toUpper());
            if (upper && upper->size() == 1)
                table[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(upper->front());
        }
    }
    return table;
}

const std::array<std::uint8_t, 256>& folding() {
    static const std::array<std::uint8_t, 256> table = makeFolding();
    return table;
}

// The digits of a text that looks like a phone number (digits and the
// characters written between them); at least three, so that one or two
// typed digits do not list half the shop.
QByteArray phoneDigits(const QString& text) {
    QByteArray digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(static_cast<char>(c.unicode()));
        else if (!QStringLiteral(" +-/()").contains(c))
            return {};
    }
    return digits.size() >= 3 ? digits : QByteArray();
}

// Folds as it compares, without a folded copy of the field: a search runs
// this on four fields of every case of the file.
bool fieldHolds(const RecordView& record, const CaseField& f, std::string_view needle) {
    const std::span<const std::uint8_t> raw = record.rawText(f);
    const std::size_t n = needle.size();
    if (raw.size() < n) return false;
    const std::array<std::uint8_t, 256>& table = folding();
    const auto first = static_cast<std::uint8_t>(needle.front());
    for (std::size_t i = 0; i + n <= raw.size(); ++i) {
        if (table[raw[i]] != first) continue;
        std::size_t j = 1;
        while (j < n && table[raw[i + j]] == static_cast<std::uint8_t>(needle[j])) ++j;
        if (j == n) return true;
    }
    return false;
}

}  // namespace

std::uint8_t foldedByte(std::uint8_t byte) { return folding()[byte]; }

QByteArray foldedText(const QString& text) {
    QByteArray bytes = encodeText(text, static_cast<std::size_t>(text.size()) * 2 + 1);
    for (char& c : bytes) c = static_cast<char>(foldedByte(static_cast<std::uint8_t>(c)));
    return bytes;
}

FoldedQuery::FoldedQuery(const QString& text)
    : empty_(text.trimmed().isEmpty()), serial_(text.trimmed()), digits_(phoneDigits(text.trimmed())) {
    if (empty_) return;
    // A character the code page cannot hold never occurs in a stored field;
    // its accent alone may be missing ("ô" for "ö" is folded all the same).
    QString plain;
    for (const QChar c : text.trimmed().normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing) plain.append(c);
    const std::optional<QByteArray> encoded = encodeExactly(plain.normalized(QString::NormalizationForm_C));
    if (!encoded) return;
    needle_ = *encoded;
    for (char& c : needle_) c = static_cast<char>(foldedByte(static_cast<std::uint8_t>(c)));
}

bool FoldedQuery::matches(const RecordView& record) const {
    if (empty_) return true;
    if (serial_.matches(record)) return true;
    if (!needle_.isEmpty()) {
        const std::string_view needle(needle_.constData(), static_cast<std::size_t>(needle_.size()));
        for (const CaseField& f : {field::name, field::cim, field::megn, field::sku})
            if (fieldHolds(record, f, needle)) return true;
    }
    if (!digits_.isEmpty()) {
        char phone[field::telsz.size];
        std::size_t n = 0;
        for (const std::uint8_t b : record.rawText(field::telsz))
            if (b >= '0' && b <= '9') phone[n++] = static_cast<char>(b);
        if (std::string_view(phone, n).find(std::string_view(
                digits_.constData(), static_cast<std::size_t>(digits_.size()))) != std::string_view::npos)
            return true;
    }
    return false;
}

}  // namespace tamarek
