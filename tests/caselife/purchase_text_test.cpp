// The purchase date and the price read from what clerks typed: the common
// Hungarian forms, and unknown for everything else.
#include "caselife_fixture.h"

#include "casetext/purchase_text.h"

#include <gtest/gtest.h>

using namespace tamarek;
using namespace tamarek::caselife::testing;

TEST(PurchaseText, AYearFirstDateInTheCommonFormsIsReadAndAnythingElseIsUnknown) {
    const std::optional<int> nov2 = day(2026, 11, 2);
    const std::vector<std::pair<QString, std::optional<int>>> dates = {
        {QStringLiteral("2026.11.02"), nov2},
        {QStringLiteral("2026.11.02."), nov2},
        {QStringLiteral("2026. 11. 02."), nov2},
        {QStringLiteral(" 2026. 11. 2. "), nov2},
        {QStringLiteral("2026-11-02"), nov2},
        {QStringLiteral("2026/11/02"), nov2},
        {QStringLiteral("2026. november 2."), nov2},
        {QStringLiteral("2026. Nov. 2."), nov2},
        {QStringLiteral("2026 nov 2"), nov2},
        {QStringLiteral("2026.11.02 14:30"), nov2},
        {QStringLiteral("2026. 11. 02. 9:05:59"), nov2},
        {QStringLiteral("2025. március 15."), day(2025, 3, 15)},
        {QStringLiteral("2025. MÁRC. 15."), day(2025, 3, 15)},
        {QStringLiteral("2024. február 29."), day(2024, 2, 29)},
        // Unknown: never a guess.
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("tavaly"), std::nullopt},
        {QStringLiteral("2023. 4. hó"), std::nullopt},        // no day
        {QStringLiteral("2026.11"), std::nullopt},            // no day
        {QStringLiteral("26.11.02"), std::nullopt},           // two-digit year
        {QStringLiteral("02.11.2026"), std::nullopt},         // day first: which is the month?
        {QStringLiteral("2026-11.02"), std::nullopt},         // separators that differ
        {QStringLiteral("2026.13.02"), std::nullopt},         // no such month
        {QStringLiteral("2025. február 29."), std::nullopt},  // no such day
        {QStringLiteral("2026.11.02 reggel"), std::nullopt},
        {QStringLiteral("2026.11.02 25:00"), std::nullopt},
        {QStringLiteral("20261102"), std::nullopt},
        {QStringLiteral("2026. novembr 2."), std::nullopt},
        {QStringLiteral("2026.11.02 ☺"), std::nullopt},  // a character Windows-1250 has not
    };
    for (const auto& [text, expected] : dates) EXPECT_EQ(readPurchaseDay(text), expected) << text.toStdString();
}

TEST(PurchaseText, APriceInWholeForintsIsReadAndAnythingElseIsUnknown) {
    const std::vector<std::pair<QString, std::optional<std::int64_t>>> prices = {
        {QStringLiteral("24990"), 24990},
        {QStringLiteral("24 990"), 24990},
        {QStringLiteral("24\u00a0990 Ft"), 24990},  // a no-break space between the groups
        {QStringLiteral("24 990 Ft"), 24990},
        {QStringLiteral("24990Ft"), 24990},
        {QStringLiteral("24.990,-"), 24990},
        {QStringLiteral("24 990,- Ft"), 24990},
        {QStringLiteral("24990.-"), 24990},
        {QStringLiteral("24990,00"), 24990},
        {QStringLiteral("24.990 Ft."), 24990},
        {QStringLiteral("HUF 24990"), 24990},
        {QStringLiteral("24990 forint"), 24990},
        {QStringLiteral("1 234 567"), 1234567},
        {QStringLiteral("1.234.567,-"), 1234567},
        {QStringLiteral("0"), 0},
        // Unknown: never a guess.
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("ingyen"), std::nullopt},
        {QStringLiteral("24,990"), std::nullopt},    // a comma between thousands, or a fraction?
        {QStringLiteral("24990,50"), std::nullopt},  // fillér
        {QStringLiteral("24.99"), std::nullopt},
        {QStringLiteral("24 99"), std::nullopt},      // two numbers
        {QStringLiteral("1 234.567"), std::nullopt},  // separators that differ
        {QStringLiteral("-24990"), std::nullopt},
        {QStringLiteral("Ft 24990 Ft"), std::nullopt},
        {QStringLiteral("24990 EUR"), std::nullopt},
        {QStringLiteral("kb. 25000"), std::nullopt},
        {QStringLiteral("25000-30000"), std::nullopt},
        {QStringLiteral("99999999999999"), std::nullopt},
    };
    for (const auto& [text, expected] : prices) EXPECT_EQ(readPrice(text), expected) << text.toStdString();
}

TEST(PurchaseText, ACaseReadsAsTypedUnlessItsFieldWasCutInsideANumber) {
    struct Stored {
        QString vasarlasido, ar;
        std::optional<int> day;
        std::optional<std::int64_t> price;
    };
    const std::vector<Stored> cases = {
        {QStringLiteral("2025. május 9."), QStringLiteral("109\u00a0990 Ft"), day(2025, 5, 9), 109990},
        // Fifteen characters, all kept.
        {QStringLiteral("2025. márc. 15."), QStringLiteral("1 234 567,- Ft."), day(2025, 3, 15), 1234567},
        // Cut to fifteen, inside the last number: "2025. március 1", "123 456 789 012".
        {QStringLiteral("2025. március 15."), QStringLiteral("123 456 789 012 345"), std::nullopt, std::nullopt},
    };
    for (const Stored& s : cases) {
        CaseFields c;
        c.vasarlasido = s.vasarlasido;
        c.ar = s.ar;
        const TCaseRecord r = tamarek::testing::caseRecord(c);
        EXPECT_EQ(readPurchaseDay(r.view()), s.day) << s.vasarlasido.toStdString();
        EXPECT_EQ(readPrice(r.view()), s.price) << s.ar.toStdString();
    }
}
