// Windows-1250 on every system the desk is built for: the characters the
// 256 bytes stand for and back, and what becomes of a character the code page
// lacks, must be the same on Linux and on Windows, so that a record is the
// same bytes whichever desk saved it and whichever desk reads it. The
// program's own table is held to each system's converter.
#include "store/code_page.h"
#include "store/case_record.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#ifdef _WIN32
#include <windows.h>
#endif

#include <array>
#include <cstdint>

using namespace tamarek;

namespace {

using codepage::kWindows1250;

// Each system's own Windows-1250 converter, which the program's one table
// must agree with: ICU's (through Qt) on Linux, the system's code page 1250
// on Windows. The character byte `b` stands for, and whether the converter
// has a byte for `c` at all.
#ifdef _WIN32
char16_t systemCharacter(std::uint8_t b) {
    const char c = static_cast<char>(b);
    wchar_t w = 0;
    return MultiByteToWideChar(1250, 0, &c, 1, &w, 1) == 1 ? static_cast<char16_t>(w) : u'\uFFFD';
}
bool systemHas(char16_t c) {
    const wchar_t w = static_cast<wchar_t>(c);
    char out = 0;
    BOOL usedDefault = FALSE;
    return WideCharToMultiByte(1250, WC_NO_BEST_FIT_CHARS, &w, 1, &out, 1, "?", &usedDefault) == 1 && !usedDefault;
}
#else
char16_t systemCharacter(std::uint8_t b) {
    const char c = static_cast<char>(b);
    const QString s = QStringDecoder("windows-1250").decode(QByteArrayView(&c, 1));
    return s.size() == 1 ? s.at(0).unicode() : u'\uFFFD';
}
bool systemHas(char16_t c) {
    QStringEncoder encoder("windows-1250");
    const QByteArray out = encoder.encode(QString(QChar(c)));
    return !encoder.hasError() && out.size() == 1 && (out[0] != 0x1A || c == 0x1A);
}
#endif

QString one(char16_t c) { return QString(QChar(c)); }

}  // namespace

TEST(CodePage, EachByteStandsForItsCharacterAndBack) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char16_t c = kWindows1250[byte];
        EXPECT_EQ(c, systemCharacter(byte)) << "byte " << b << ": the system's converter differs";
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
        ASSERT_FALSE(systemHas(static_cast<char16_t>(c))) << std::hex << "U+" << static_cast<unsigned>(c);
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
