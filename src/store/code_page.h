// Windows-1250, the code page the case file's texts are stored in, converted
// by each system's own converter: ICU (through Qt) in code_page_posix.cpp, the
// system's code page 1250 (MultiByteToWideChar, WideCharToMultiByte) in
// code_page_windows.cpp. Both give the same bytes for every text, so a case
// file is the same whichever desk wrote it: the 256 bytes and the 256
// characters they stand for map one to one (the five bytes Microsoft leaves
// unassigned, 81 83 88 90 98, stand for the control characters U+0081 and so
// on), and every other character is stored as "?", one for each character,
// whether it takes one UTF-16 unit or a surrogate pair. A lone surrogate is
// such a character too.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tamarek::platform {

// The character each byte stands for, by byte.
std::array<char16_t, 256> windows1250Characters();

struct Windows1250Text {
    std::string bytes;  // one byte for each character of the text
    bool exact = true;  // false when a character became "?"
};
Windows1250Text toWindows1250(std::u16string_view text);

}  // namespace tamarek::platform
