#include "store/code_page.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tamarek::codepage {
namespace {

// The characters of bytes 80 to FF with their bytes, in the characters'
// order, for the way back; bytes 00 to 7F stand for themselves.
using Pair = std::pair<char16_t, std::uint8_t>;
constexpr std::array<Pair, 128> upperHalf() {
    std::array<Pair, 128> pairs{};
    for (std::size_t b = 0x80; b < 0x100; ++b) pairs[b - 0x80] = {kWindows1250[b], static_cast<std::uint8_t>(b)};
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}
constexpr std::array<Pair, 128> kByCharacter = upperHalf();

static_assert(
    [] {
        for (std::size_t b = 0; b < 0x80; ++b)
            if (kWindows1250[b] != b) return false;
        for (std::size_t i = 1; i < kByCharacter.size(); ++i)
            if (kByCharacter[i - 1].first == kByCharacter[i].first) return false;
        return true;
    }(),
    "bytes 00 to 7F stand for themselves, and no character has two bytes");

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

}  // namespace

Windows1250Text toWindows1250(std::u16string_view text) {
    Windows1250Text out;
    out.bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            out.bytes += static_cast<char>(c);
            continue;
        }
        const auto found = std::lower_bound(kByCharacter.begin(), kByCharacter.end(), Pair{c, 0});
        if (found != kByCharacter.end() && found->first == c) {
            out.bytes += static_cast<char>(found->second);
            continue;
        }
        // One "?" for the character, be it a pair of units or a lone half.
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) ++i;
        out.bytes += '?';
        out.exact = false;
    }
    return out;
}

}  // namespace tamarek::codepage
