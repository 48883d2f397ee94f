#include "casetext/phone_key.h"

#include <algorithm>
#include <array>

namespace tamarek {
namespace {

// The 13 characters of a phone field hold at most 13 digits.
constexpr std::size_t kFieldDigits = 13;
constexpr std::array<std::uint64_t, kFieldDigits + 1> kPowersOfTen = [] {
    std::array<std::uint64_t, kFieldDigits + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
}();

}  // namespace

template <typename Char>
PhoneKey PhoneKey::read(std::span<const Char> telsz) {
    // The digits in one pass, their value as one number, and whether a "+"
    // came before the first.
    std::array<char, kFieldDigits> all;
    std::size_t n = 0;
    std::uint64_t value = 0;
    bool plus = false;
    for (const Char ch : telsz) {
        const auto c = static_cast<std::uint32_t>(ch);
        if (c - '0' < 10) {
            if (n == kFieldDigits) break;
            all[n++] = static_cast<char>(c);
            value = value * 10 + (c - '0');
        } else if (c == '+' && n == 0) {
            plus = true;
        }
    }
    auto at = [&](std::size_t i, char a, char b) { return n >= i + 2 && all[i] == a && all[i + 1] == b; };
    // How many digits the prefix takes, and their value.
    std::size_t from = 0;
    std::uint64_t prefix = 0;
    bool foreign = false;
    if (plus || at(0, '0', '0')) {
        if (!plus) from = 2;
        if (at(from, '3', '6')) {
            from += 2;
            prefix = 36;
        } else {
            foreign = true;
        }
    } else if (at(0, '0', '6')) {
        from = 2;
        prefix = 6;
    } else if (at(0, '3', '6') && (n == 10 || n == 11)) {
        from = 2;
        prefix = 36;
    }
    PhoneKey key;
    if (from >= n) return key;
    key.number_ = value - prefix * kPowersOfTen[n - from];
    // Another country's "00" is two leading zeros more.
    key.size_ = static_cast<std::uint8_t>(n - from + (foreign ? 2 : 0));
    return key;
}

std::string PhoneKey::digits() const {
    if (size_ == 0) return {};
    std::string d = std::to_string(number_);
    return std::string(size_ - d.size(), '0') + d;
}

PhoneKey PhoneKey::of(std::span<const std::uint8_t> telsz) { return read(telsz); }

PhoneKey PhoneKey::of(const QString& telsz) {
    return read(std::span<const char16_t>(reinterpret_cast<const char16_t*>(telsz.utf16()),
                                          static_cast<std::size_t>(telsz.size())));
}

}  // namespace tamarek
