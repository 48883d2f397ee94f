#include "casetext/phone_key.h"

#include <algorithm>

namespace tamarek {
namespace {

// The 13 characters of a phone field hold at most 13 digits.
constexpr std::size_t kFieldDigits = 13;

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

template <typename Char>
PhoneKey PhoneKey::read(std::span<const Char> telsz) {
    std::array<char, kFieldDigits> all{};
    std::size_t n = 0;
    bool plus = false;
    for (const Char ch : telsz) {
        const auto c = static_cast<char32_t>(ch);
        if (c == U'+' && n == 0) plus = true;
        if (c < U'0' || c > U'9' || n == kFieldDigits) continue;
        all[n++] = static_cast<char>(c);
    }
    std::string_view digits(all.data(), n);
    std::string_view foreignPrefix;
    if (plus || startsWith(digits, "00")) {
        if (!plus) digits.remove_prefix(2);
        if (startsWith(digits, "36"))
            digits.remove_prefix(2);
        else
            foreignPrefix = "00";
    } else if (startsWith(digits, "06")) {
        digits.remove_prefix(2);
    } else if (startsWith(digits, "36") && (digits.size() == 10 || digits.size() == 11)) {
        digits.remove_prefix(2);
    }
    PhoneKey key;
    if (digits.empty()) return key;
    std::copy(foreignPrefix.begin(), foreignPrefix.end(), key.digits_.begin());
    std::copy(digits.begin(), digits.end(), key.digits_.begin() + static_cast<std::ptrdiff_t>(foreignPrefix.size()));
    key.size_ = static_cast<std::uint8_t>(foreignPrefix.size() + digits.size());
    return key;
}

PhoneKey PhoneKey::of(std::span<const std::uint8_t> telsz) { return read(telsz); }

PhoneKey PhoneKey::of(const QString& telsz) {
    return read(std::span<const char16_t>(reinterpret_cast<const char16_t*>(telsz.utf16()),
                                          static_cast<std::size_t>(telsz.size())));
}

}  // namespace tamarek
