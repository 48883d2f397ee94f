#include "board/case_search_text.h"

#include <algorithm>
#include <string_view>

namespace tamarek::board {
namespace {

// Only the letters a to z are folded, as the desk's name search does.
char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

QByteArray foldedBytes(std::span<const std::uint8_t> bytes) {
    QByteArray out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) out[static_cast<qsizetype>(i)] = folded(static_cast<char>(bytes[i]));
    return out;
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

}  // namespace

BoardSearch::BoardSearch(const QString& text)
    : empty_(text.trimmed().isEmpty()), serial_(text.trimmed()), name_(text), digits_(phoneDigits(text)) {
    if (!empty_) {
        const QByteArray sku = encodeText(text.trimmed(), 255);
        sku_ = foldedBytes(
            {reinterpret_cast<const std::uint8_t*>(sku.constData()), static_cast<std::size_t>(sku.size())});
    }
}

bool BoardSearch::matches(const RecordView& record) const {
    if (empty_) return true;
    if (serial_.matches(record) || name_.matches(record)) return true;
    // Both tests below look at a short field through a buffer on the stack:
    // a search runs them on every case of the file.
    if (!digits_.isEmpty()) {
        char phone[field::telsz.size];
        std::size_t n = 0;
        for (const std::uint8_t b : record.rawText(field::telsz))
            if (b >= '0' && b <= '9') phone[n++] = static_cast<char>(b);
        if (std::string_view(phone, n).find(std::string_view(
                digits_.constData(), static_cast<std::size_t>(digits_.size()))) != std::string_view::npos)
            return true;
    }
    if (!sku_.isEmpty()) {
        const std::span<const std::uint8_t> raw = record.rawText(field::sku);
        char sku[field::sku.size];
        for (std::size_t i = 0; i < raw.size(); ++i) sku[i] = folded(static_cast<char>(raw[i]));
        if (std::string_view(sku, raw.size())
                .find(std::string_view(sku_.constData(), static_cast<std::size_t>(sku_.size()))) !=
            std::string_view::npos)
            return true;
    }
    return false;
}

}  // namespace tamarek::board
