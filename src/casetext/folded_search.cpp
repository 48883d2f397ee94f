#include "casetext/folded_search.h"

#include <array>
#include <bit>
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

constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

std::uint64_t everyByte(std::uint8_t b) { return 0x0101010101010101ULL * b; }

// Eight stored bytes from `p`, the first in the lowest byte.
std::uint64_t eightBytes(const std::uint8_t* p) {
    std::uint64_t w = 0;
    for (int k = 7; k >= 0; --k) w = (w << 8) | p[k];
    return w;
}

// The top bit of each byte of `x` that is zero, and of no other.
std::uint64_t zeroBytes(std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); }

// The searched fields lie well inside the record, so eight bytes may be
// read from any place in one of them.
constexpr bool readableByEights(const CaseField& f) { return f.offset + f.size + 8 <= kRecordSize; }
static_assert(readableByEights(field::name) && readableByEights(field::cim) && readableByEights(field::megn) &&
              readableByEights(field::sku));

}  // namespace

// Folds as it compares, without a folded copy of the field: a search runs
// this on four fields of every case of the file. Eight bytes at a time are
// looked at for one that may fold to the first letter (the letter either
// way, or any accented byte when one folds to it); only there is the rest
// compared.
bool FoldedQuery::fieldHolds(const RecordView& record, const CaseField& f) const {
    const std::span<const std::uint8_t> raw = record.rawText(f);
    const auto n = static_cast<std::size_t>(needle_.size());
    if (raw.size() < n) return false;
    const std::array<std::uint8_t, 256>& table = folding();
    const std::size_t last = raw.size() - n;  // the last place the needle can start
    const std::uint8_t* bytes = raw.data();
    for (std::size_t base = 0; base <= last; base += 8) {
        const std::uint64_t w = eightBytes(bytes + base);
        std::uint64_t may = zeroBytes((w | firstCase_) ^ firstBytes_);
        if (accentedFirst_) may |= w & kHigh;
        while (may != 0) {
            const std::size_t i = base + static_cast<std::size_t>(std::countr_zero(may)) / 8;
            if (i > last) break;
            std::size_t j = 0;
            while (j < n && table[bytes[i + j]] == static_cast<std::uint8_t>(needle_[static_cast<qsizetype>(j)])) ++j;
            if (j == n) return true;
            may &= may - 1;
        }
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
    if (needle_.isEmpty()) return;
    // The bytes that fold to the first letter: a plain letter is itself
    // with or without the 0x20 bit; anything else only itself, besides the
    // accented bytes.
    const auto first = static_cast<std::uint8_t>(needle_.front());
    const bool letter = first >= 'A' && first <= 'Z';
    firstCase_ = letter ? everyByte(0x20) : 0;
    firstBytes_ = everyByte(letter ? static_cast<std::uint8_t>(first | 0x20) : first);
    for (int b = 0x80; b < 0x100; ++b)
        if (foldedByte(static_cast<std::uint8_t>(b)) == first) accentedFirst_ = true;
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
