#include "casetext/phone_key.h"

#include <algorithm>

namespace tamarek {
namespace {

// The 13 characters of a phone field hold at most 13 digits.
constexpr std::size_t kFieldDigits = 13;

}  // namespace

template <typename Char>
PhoneKey PhoneKey::read(std::span<const Char> telsz) {
    // The digits in one pass, and whether a "+" came before the first.
    std::array<char, kFieldDigits> all;
    std::size_t n = 0;
    bool plus = false;
    for (const Char ch : telsz) {
        const auto c = static_cast<std::uint32_t>(ch);
        if (c - '0' < 10) {
            if (n < kFieldDigits) all[n++] = static_cast<char>(c);
        } else if (c == '+' && n == 0) {
            plus = true;
        }
    }
    auto at = [&](std::size_t i, char a, char b) { return n >= i + 2 && all[i] == a && all[i + 1] == b; };
    std::size_t from = 0;
    bool foreign = false;
    if (plus || at(0, '0', '0')) {
        if (!plus) from = 2;
        if (at(from, '3', '6'))
            from += 2;
        else
            foreign = true;
    } else if (at(0, '0', '6') || (at(0, '3', '6') && (n == 10 || n == 11))) {
        from = 2;
    }
    PhoneKey key;
    if (from >= n) return key;
    std::size_t size = 0;
    if (foreign) {
        key.digits_[size++] = '0';
        key.digits_[size++] = '0';
    }
    for (std::size_t i = from; i < n; ++i) key.digits_[size++] = all[i];
    key.size_ = static_cast<std::uint8_t>(size);
    return key;
}

PhoneKey PhoneKey::of(std::span<const std::uint8_t> telsz) { return read(telsz); }

PhoneKey PhoneKey::of(const QString& telsz) {
    return read(std::span<const char16_t>(reinterpret_cast<const char16_t*>(telsz.utf16()),
                                          static_cast<std::size_t>(telsz.size())));
}

}  // namespace tamarek
