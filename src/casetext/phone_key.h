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

#include <cstdint>
#include <span>
#include <string>

namespace tamarek {

class PhoneKey {
public:
    // The longest key: "00" and the 12 digits a 13-character field holds
    // after its "+".
    static constexpr std::size_t kMaxDigits = 14;

    bool empty() const { return size_ == 0; }
    // How many digits the key has, and the key as one number: its digits
    // with the leading zeros that size() asks for left out. Together they are
    // the key, and cost a million cases no string.
    std::size_t size() const { return size_; }
    std::uint64_t number() const { return number_; }
    // "301234567", "00431234567"; empty for nobody.
    std::string digits() const;
    QString text() const { return QString::fromStdString(digits()); }

    // Reads the stored bytes (Windows-1250; only ASCII digits and '+' count,
    // so the decoded text gives the same key).
    static PhoneKey of(std::span<const std::uint8_t> telsz);
    static PhoneKey of(const QString& telsz);

private:
    template <typename Char>
    static PhoneKey read(std::span<const Char> telsz);

    std::uint64_t number_ = 0;
    std::uint8_t size_ = 0;
};

}  // namespace tamarek
