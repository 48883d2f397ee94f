// One customer per person: the phone number (`telsz`) as clerks type it,
// reduced to the Hungarian national number, so that "+36 30 123 4567",
// "0036 30 123 4567", "06 30 123 4567" and "06-30/1234567" are the same
// customer. The manager's report, the workbook and the head office's
// `phone_key` column all take their key from here, so they count alike.
//
// Only the digits count, and a '+' before them:
// - "+36…", "0036…": the digits after the country code 36;
// - "06…": the digits after the trunk prefix 06;
// - "36…" with 10 or 11 digits, a country code without its "+": the digits
//   after it (a national number has 8 or 9 digits, so "36 123 456", an Eger
//   number typed without 06, stays as it is);
// - "+43…", "0043…" (another country): "00" and the digits from the country
//   code on, so both spellings agree;
// - anything else: the digits as they stand.
// A field without digits (or with only a prefix) has no key: nobody.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace tamarek {

class PhoneKey {
public:
    // The longest key: "00" and the 12 digits a 13-character field holds
    // after its "+".
    static constexpr std::size_t kMaxDigits = 14;

    std::string_view digits() const { return {digits_.data(), size_}; }
    bool empty() const { return size_ == 0; }
    QString text() const { return QString::fromLatin1(digits_.data(), static_cast<qsizetype>(size_)); }

    // Reads the stored bytes (Windows-1250; only ASCII digits and '+' count,
    // so the decoded text gives the same key).
    static PhoneKey of(std::span<const std::uint8_t> telsz);
    static PhoneKey of(const QString& telsz);

private:
    template <typename Char>
    static PhoneKey read(std::span<const Char> telsz);

    std::array<char, kMaxDigits> digits_{};
    std::uint8_t size_ = 0;
};

}  // namespace tamarek
