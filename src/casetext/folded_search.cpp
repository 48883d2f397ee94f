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

}  // namespace

// Folds as it compares, without a folded copy of the field: a search runs
// this on four fields of every case of the file.
bool FoldedQuery::fieldHolds(const RecordView& record, const CaseField& f) const {
    const std::span<const std::uint8_t> raw = record.rawText(f);
    const auto n = static_cast<std::size_t>(needle_.size());
    if (raw.size() < n) return false;
    const std::array<std::uint8_t, 256>& table = folding();
    const auto first = static_cast<std::uint8_t>(needle_.front());
    for (std::size_t i = 0; i + n <= raw.size(); ++i) {
        if (table[raw[i]] != first) continue;
        std::size_t j = 1;
        while (j < n && table[raw[i + j]] == static_cast<std::uint8_t>(needle_[static_cast<qsizetype>(j)])) ++j;
        if (j == n) return true;
    }
    return false;
}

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

void FoldedQuery::appendFound(const RecordView& record, std::vector<std::uint8_t>& into) const {
    const std::array<std::uint8_t, 256>& table = folding();
    for (const CaseField& f : {field::name, field::cim, field::megn, field::sku}) {
        if (needle_.isEmpty() || !fieldHolds(record, f)) {
            into.push_back(0);
            continue;
        }
        const std::span<const std::uint8_t> raw = record.rawText(f);
        into.push_back(static_cast<std::uint8_t>(raw.size()));
        for (const std::uint8_t b : raw) into.push_back(table[b]);
    }
    const std::size_t at = into.size();
    into.push_back(0);
    if (digits_.isEmpty()) return;
    for (const std::uint8_t b : record.rawText(field::telsz))
        if (b >= '0' && b <= '9') into.push_back(b);
    const std::string_view phone(reinterpret_cast<const char*>(into.data() + at + 1), into.size() - at - 1);
    if (phone.find(std::string_view(digits_.constData(), static_cast<std::size_t>(digits_.size()))) ==
        std::string_view::npos) {
        into.resize(at + 1);
        return;
    }
    into[at] = static_cast<std::uint8_t>(phone.size());
}

bool FoldedQuery::matchesFolded(const std::uint8_t* folded) const {
    if (empty_) return true;
    const auto holds = [](const std::uint8_t* text, const QByteArray& part) {
        const std::string_view t(reinterpret_cast<const char*>(text + 1), text[0]);
        return t.find(std::string_view(part.constData(), static_cast<std::size_t>(part.size()))) !=
               std::string_view::npos;
    };
    for (int f = 0; f < 4; ++f) {
        if (!needle_.isEmpty() && holds(folded, needle_)) return true;
        folded += 1 + folded[0];
    }
    return !digits_.isEmpty() && holds(folded, digits_);
}

bool FoldedQuery::narrows(const FoldedQuery& wider) const {
    if (empty_ || wider.empty_) return false;
    const auto within = [](const QByteArray& part, const QByteArray& widerPart) {
        return part.isEmpty() || (!widerPart.isEmpty() && part.contains(widerPart));
    };
    return within(needle_, wider.needle_) && within(digits_, wider.digits_);
}

bool FoldedQuery::matches(const RecordView& record) const {
    if (empty_) return true;
    if (serial_.matches(record)) return true;
    if (!needle_.isEmpty()) {
        for (const CaseField& f : {field::name, field::cim, field::megn, field::sku})
            if (fieldHolds(record, f)) return true;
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
