#include "store/code_page.h"

#include <windows.h>

namespace tamarek::platform {
namespace {

constexpr UINT kCodePage = 1250;

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// Converts `units` into `out` (one byte each); true when the code page held
// every one. WC_NO_BEST_FIT_CHARS keeps Windows from storing a character it
// does not have as a look-alike ("ñ" as "n"), which the Linux build never does.
bool convert(std::u16string_view units, char* out) {
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(units.data()),
                                      static_cast<int>(units.size()), out, static_cast<int>(units.size()), "?",
                                      &usedDefault);
    return n == static_cast<int>(units.size()) && !usedDefault;
}

}  // namespace

std::array<char16_t, 256> windows1250Characters() {
    std::array<char, 256> bytes;
    for (int b = 0; b < 256; ++b) bytes[static_cast<std::size_t>(b)] = static_cast<char>(b);
    std::array<char16_t, 256> table{};
    MultiByteToWideChar(kCodePage, 0, bytes.data(), 256, reinterpret_cast<LPWSTR>(table.data()), 256);
    return table;
}

Windows1250Text toWindows1250(std::u16string_view text) {
    Windows1250Text out{std::string(text.size(), '\0'), true};
    if (text.empty() || convert(text, out.bytes.data())) return out;
    // Windows writes a "?" for each half of a surrogate pair, where the pair
    // is one character to the Linux build. Going one character at a time
    // (only for a text that has a character the code page lacks) gives one
    // "?" for each.
    out.bytes.clear();
    out.exact = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            out.bytes += '?';
            ++i;
            continue;
        }
        char b = '?';
        convert(text.substr(i, 1), &b);
        out.bytes += b;
    }
    return out;
}

}  // namespace tamarek::platform
