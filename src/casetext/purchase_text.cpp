#include "casetext/purchase_text.h"

#include "casetext/convert.h"
#include "store/case_record.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <string_view>

namespace tamarek {
namespace {

using Bytes = std::span<const std::uint8_t>;

bool isDigit(std::uint8_t b) { return b >= '0' && b <= '9'; }
// A space, a tab or Windows-1250's no-break space, which word processors put
// between the groups of a price.
bool isBlank(std::uint8_t b) { return b == ' ' || b == '\t' || b == 0xA0; }
// An ASCII letter or one of Windows-1250's accented letters (all from C0 up,
// apart from the multiplication and division signs).
bool isLetter(std::uint8_t b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b != 0xD7 && b != 0xF7);
}
// Lower case for the letters the month names and currencies use: ASCII and
// the Hungarian accented capitals (Á É Í Ó Ö Ő Ú Ü Ű), which Windows-1250
// puts 0x20 below their small letters.
std::uint8_t folded(std::uint8_t b) {
    if (b >= 'A' && b <= 'Z') return static_cast<std::uint8_t>(b + 0x20);
    switch (b) {
    case 0xC1:
    case 0xC9:
    case 0xCD:
    case 0xD3:
    case 0xD6:
    case 0xD5:
    case 0xDA:
    case 0xDC:
    case 0xDB: return static_cast<std::uint8_t>(b + 0x20);
    default: return b;
    }
}

// A small cursor over the stored bytes.
struct Cursor {
    Bytes s;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= s.size(); }
    std::uint8_t peek(std::size_t ahead = 0) const { return pos + ahead < s.size() ? s[pos + ahead] : 0; }
    bool take(std::uint8_t b) {
        if (peek() != b || atEnd()) return false;
        ++pos;
        return true;
    }
    void skipBlanks() {
        while (!atEnd() && isBlank(s[pos])) ++pos;
    }
    // A run of digits; its length (0 when there is none) and its value, which
    // stays exact up to 18 digits (longer runs are refused by the callers).
    std::size_t digits(std::int64_t& value) {
        const std::size_t start = pos;
        value = 0;
        while (!atEnd() && isDigit(s[pos])) {
            if (pos - start < 18) value = value * 10 + (s[pos] - '0');
            ++pos;
        }
        return pos - start;
    }
    // A run of letters, lower-cased, into `into`; a word longer than any
    // this reads comes back empty (it matches nothing).
    std::string_view word(std::array<char, 16>& into) {
        std::size_t n = 0;
        while (!atEnd() && isLetter(s[pos])) {
            if (n < into.size()) into[n] = static_cast<char>(folded(s[pos]));
            ++n;
            ++pos;
        }
        return n <= into.size() ? std::string_view(into.data(), n) : std::string_view();
    }
};

// The month names and their usual abbreviations, in Windows-1250.
struct MonthName {
    std::string_view name;
    int month;
};
constexpr std::array<MonthName, 27> kMonthNames = {{
    {"janu\xe1r", 1},
    {"jan", 1},
    {"febru\xe1r", 2},
    {"febr", 2},
    {"feb", 2},
    {"m\xe1rcius", 3},
    {"m\xe1rc", 3},
    {"\xe1prilis", 4},
    {"\xe1pr", 4},
    {"m\xe1jus", 5},
    {"m\xe1j", 5},
    {"j\xfanius", 6},
    {"j\xfan", 6},
    {"j\xfalius", 7},
    {"j\xfal", 7},
    {"augusztus", 8},
    {"aug", 8},
    {"szeptember", 9},
    {"szept", 9},
    {"szep", 9},
    {"okt\xf3"
     "ber",
     10},
    {"okt", 10},
    {"november", 11},
    {"nov", 11},
    {"december", 12},
    {"dec", 12},
    {"m\xe1r", 3},
}};

std::optional<int> monthNamed(std::string_view word) {
    for (const MonthName& m : kMonthNames)
        if (word == m.name) return m.month;
    return std::nullopt;
}

// An optional time of day after the date: hours, ":" and minutes, and
// perhaps ":" and seconds.
bool timeOfDay(Cursor& c) {
    std::int64_t v = 0;
    const std::size_t hours = c.digits(v);
    if (hours == 0 || hours > 2 || v > 23 || !c.take(':')) return false;
    if (c.digits(v) != 2 || v > 59) return false;
    if (c.take(':') && (c.digits(v) != 2 || v > 59)) return false;
    return true;
}

bool isCurrency(std::string_view word) { return word == "ft" || word == "huf" || word == "forint"; }

// A currency word at the cursor, with the dot of an abbreviation ("Ft.").
bool currency(Cursor& c) {
    const std::size_t start = c.pos;
    std::array<char, 16> word{};
    if (isCurrency(c.word(word))) {
        c.take('.');
        return true;
    }
    c.pos = start;
    return false;
}

// After the forints: ",-", ".-", or a fraction that is all zeros (",00").
// False for a fraction of a forint, which is not a price this reads.
bool noFiller(Cursor& c) {
    if (c.peek() != ',' && c.peek() != '.') return true;
    const std::size_t start = c.pos;
    ++c.pos;
    if (c.take('-')) return true;
    std::int64_t fraction = 0;
    const std::size_t n = c.digits(fraction);
    if (n >= 1 && n <= 2 && fraction == 0) return true;
    c.pos = start;
    return false;
}

// The groups of three after the first digits ("24 990", "1.234.567"), all
// with the same separator. Stops before anything that is not one more group,
// which the caller then refuses unless it is the end of the price.
void groups(Cursor& c, std::int64_t& value, std::size_t firstDigits) {
    if (firstDigits > 3) return;
    int separator = -1;  // the kind in use: 0 blank, 1 dot
    for (;;) {
        const std::uint8_t b = c.peek();
        const int kind = isBlank(b) ? 0 : b == '.' ? 1 : -1;
        if (kind < 0 || (separator >= 0 && kind != separator)) return;
        if (!isDigit(c.peek(1)) || !isDigit(c.peek(2)) || !isDigit(c.peek(3)) || isDigit(c.peek(4))) return;
        separator = kind;
        ++c.pos;
        std::int64_t group = 0;
        c.digits(group);
        value = value * 1000 + group;
    }
}

}  // namespace

std::optional<int> readPurchaseDay(Bytes stored) {
    Cursor c{stored};
    c.skipBlanks();
    std::int64_t year = 0;
    if (c.digits(year) != 4) return std::nullopt;
    c.skipBlanks();
    std::uint8_t separator = 0;
    if (c.peek() == '.' || c.peek() == '-' || c.peek() == '/') separator = c.s[c.pos++];
    c.skipBlanks();

    std::int64_t month = 0;
    bool monthInWords = false;
    if (isLetter(c.peek())) {
        if (separator != 0 && separator != '.') return std::nullopt;
        std::array<char, 16> word{};
        const auto named = monthNamed(c.word(word));
        if (!named) return std::nullopt;
        month = *named;
        monthInWords = true;
        c.take('.');
    } else {
        if (separator == 0) return std::nullopt;
        const std::size_t n = c.digits(month);
        if (n == 0 || n > 2) return std::nullopt;
        c.skipBlanks();
        if (!c.take(separator)) return std::nullopt;
    }
    c.skipBlanks();
    std::int64_t day = 0;
    const std::size_t n = c.digits(day);
    if (n == 0 || n > 2) return std::nullopt;
    if (separator == '.' || monthInWords) c.take('.');
    c.skipBlanks();
    if (!c.atEnd() && (!timeOfDay(c) || (c.skipBlanks(), !c.atEnd()))) return std::nullopt;
    return dayNumber(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

std::optional<std::int64_t> readPrice(Bytes stored) {
    // A sum no shop's price reaches; longer numbers are typing slips.
    constexpr std::int64_t kLargest = 1'000'000'000'000;
    Cursor c{stored};
    c.skipBlanks();
    const bool currencyFirst = currency(c);
    c.skipBlanks();
    std::int64_t value = 0;
    const std::size_t first = c.digits(value);
    if (first == 0 || first > 13) return std::nullopt;
    groups(c, value, first);
    if (!noFiller(c)) return std::nullopt;
    c.skipBlanks();
    if (!currencyFirst && currency(c)) c.skipBlanks();
    if (!c.atEnd() || value > kLargest) return std::nullopt;
    return value;
}

namespace {

template <typename Read>
auto readTyped(const QString& text, Read read) -> decltype(read(Bytes{})) {
    // A character Windows-1250 cannot hold is in none of the forms read.
    const std::optional<QByteArray> encoded = encodeExactly(text);
    if (!encoded) return std::nullopt;
    return read(
        Bytes(reinterpret_cast<const std::uint8_t*>(encoded->constData()), static_cast<std::size_t>(encoded->size())));
}

}  // namespace

namespace {

// The field's text, or nothing when it may have been cut inside a number.
std::optional<Bytes> wholeText(const RecordView& record, const TextField& f) {
    const Bytes text = record.rawText(f);
    if (text.size() >= f.capacity() && isDigit(text.back())) return std::nullopt;
    return text;
}

}  // namespace

std::optional<int> readPurchaseDay(const RecordView& record) {
    const auto text = wholeText(record, field::vasarlasido);
    return text ? readPurchaseDay(*text) : std::nullopt;
}

std::optional<std::int64_t> readPrice(const RecordView& record) {
    const auto text = wholeText(record, field::ar);
    return text ? readPrice(*text) : std::nullopt;
}

std::optional<int> readPurchaseDay(const QString& text) {
    return readTyped(text, [](Bytes b) { return readPurchaseDay(b); });
}

std::optional<std::int64_t> readPrice(const QString& text) {
    return readTyped(text, [](Bytes b) { return readPrice(b); });
}

}  // namespace tamarek
