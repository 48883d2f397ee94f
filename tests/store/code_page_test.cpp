// Windows-1250 on every system the desk is built for: the characters the
// 256 bytes stand for and back, and what becomes of a character the code page
// lacks, must be the same on Linux and on Windows, so that a record is the
// same bytes whichever desk saved it and whichever desk reads it.
#include "store/code_page.h"
#include "store/case_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

using namespace tamarek;

namespace {

// What each byte stands for, as the Linux build's converter (ICU's
// windows-1250) gives it; the Linux run of these tests keeps it so, and the
// Windows run holds the system's code page 1250 to it. The five bytes
// Microsoft leaves unassigned (81 83 88 90 98) are the control characters
// of the same number.
constexpr std::array<char16_t, 256> kWindows1250 = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007,
    0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,  // 00
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017,
    0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,  // 10
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 20
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 30
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 40
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 50
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 60
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,  // 70
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 80
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 90
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A0
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B0
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C0
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D0
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E0
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F0
};

QString one(char16_t c) { return QString(QChar(c)); }

}  // namespace

TEST(CodePage, EachByteStandsForItsCharacterAndBack) {
    EXPECT_EQ(platform::windows1250Characters(), kWindows1250);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char16_t c = kWindows1250[byte];
        EXPECT_EQ(decodeText(std::span<const std::uint8_t>(&byte, 1)), one(c)) << "byte " << b;
        EXPECT_EQ(encodeExactly(one(c)), QByteArray(1, static_cast<char>(byte))) << "byte " << b;
    }
}

// Every other character of the Basic Multilingual Plane is stored as "?" and
// is no exact text; a look-alike ("n" for "ñ") would be a different record.
TEST(CodePage, EveryOtherCharacterIsAQuestionMark) {
    std::array<bool, 0x10000> inCodePage{};
    for (char16_t c : kWindows1250) inCodePage[c] = true;
    int others = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (inCodePage[c] || (c >= 0xD800 && c < 0xE000)) continue;
        ++others;
        const QString text = one(static_cast<char16_t>(c));
        ASSERT_EQ(encodeText(text, 40), QByteArray("?")) << std::hex << "U+" << static_cast<unsigned>(c);
        ASSERT_FALSE(encodeExactly(text).has_value()) << std::hex << "U+" << static_cast<unsigned>(c);
    }
    EXPECT_EQ(others, 0x10000 - 0x800 - 256);
}

TEST(CodePage, ACharacterIsOneByteHoweverManyUnitsItTakes) {
    struct Case {
        const char* what;
        QString text;
        QByteArray bytes;
        bool exact;
    };
    const QString smiley = QString::fromUcs4(U"\U0001F600", 1);
    const Case cases[] = {
        {"a surrogate pair", QStringLiteral("a") + smiley + QStringLiteral("b"), "a?b", false},
        {"two pairs side by side", smiley + smiley, "??", false},
        {"a lone high surrogate", QString(QChar(0xD800)) + QStringLiteral("x"), "?x", false},
        {"a lone low surrogate at the end", QStringLiteral("x") + QChar(0xDC00), "x?", false},
        {"a question mark of its own", QStringLiteral("mi?"), "mi?", true},
        {"Hungarian letters", QStringLiteral("Kovács Éva őű"),
         "Kov\xe1"
         "cs \xc9va \xf5\xfb",
         true},
        {"nothing", QString(), "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeText(c.text, 40), c.bytes) << c.what;
        EXPECT_EQ(encodeExactly(c.text).has_value(), c.exact) << c.what;
    }
}
