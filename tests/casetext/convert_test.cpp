#include "casetext/convert.h"
#include "store/errors.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tamarek;

namespace {

std::optional<std::int32_t> tryInt(const char* text) {
    try {
        return strToInt(QString::fromUtf8(text));
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

const ShortDateFormat kHu{QStringLiteral("yyyy. MM. dd."), QLatin1Char('.')};
const ShortDateFormat kDe{QStringLiteral("dd.MM.yyyy"), QLatin1Char('.')};
const ShortDateFormat kUs{QStringLiteral("M/d/yyyy"), QLatin1Char('/')};
const ShortDateFormat kC{QStringLiteral("MM/dd/yy"), QLatin1Char('/')};

std::optional<double> tryDate(const char* text, const ShortDateFormat& f, int year = 2026) {
    try {
        return parseDate(QString::fromUtf8(text), f, year);
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

double day(int y, int m, int d) { return *dayNumber(y, m, d); }

}  // namespace

TEST(StrToInt, AcceptsWhatTheDeskAlwaysAccepted) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"   42", 42},
        {"+42", 42},
        {"-42", -42},
        {"007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"$FF", 255},
        {"$ff", 255},
        {"x1A", 26},
        {"X1a", 26},
        {"0x10", 16},
        {"0X10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"$000000001", 1},  // leading zeros are not significant
        {"", std::nullopt},
        {" ", std::nullopt},
        {"12a", std::nullopt},
        {"42 ", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$100000000", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"1.5", std::nullopt},
        {"١٢", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tryInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(StrToInt, FailureNamesTheText) {
    try {
        strToInt(QStringLiteral("12a"));
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("'12a' is not a valid integer value"));
    }
}

TEST(Dates, DayNumbersCountFromTheThirtiethOfDecember1899) {
    EXPECT_EQ(day(1899, 12, 30), 0.0);
    EXPECT_EQ(day(1900, 1, 1), 2.0);
    EXPECT_EQ(day(2010, 5, 2), 40300.0);
    EXPECT_EQ(day(2026, 12, 22), 46378.0);
    EXPECT_FALSE(dayNumber(2023, 2, 29));
    EXPECT_TRUE(dayNumber(2024, 2, 29));
    EXPECT_FALSE(dayNumber(0, 1, 1));
    EXPECT_FALSE(dayNumber(10000, 1, 1));
}

TEST(Dates, WrittenInTheShortDateFormat) {
    EXPECT_EQ(formatDate(46378, kHu), QStringLiteral("2026. 12. 22."));
    EXPECT_EQ(formatDate(day(2026, 3, 5), kHu), QStringLiteral("2026. 03. 05."));
    EXPECT_EQ(formatDate(day(2026, 3, 5), kDe), QStringLiteral("05.03.2026"));
    EXPECT_EQ(formatDate(day(2026, 3, 5), kUs), QStringLiteral("3/5/2026"));
    EXPECT_EQ(formatDate(day(2026, 3, 5), kC), QStringLiteral("03/05/26"));
    EXPECT_EQ(formatDate(day(26, 3, 5), kHu), QStringLiteral("0026. 03. 05."));
    EXPECT_EQ(formatDate(46378.75, kHu), QStringLiteral("2026. 12. 22."));  // time of day dropped
    EXPECT_THROW(formatDate(1e300, kHu), ConvertError);
    EXPECT_THROW(formatDate(std::numeric_limits<double>::quiet_NaN(), kHu), ConvertError);
    EXPECT_EQ(isoDate(2.0), QStringLiteral("1900-01-01"));
    EXPECT_EQ(isoDate(std::numeric_limits<double>::infinity()), QString());
}

TEST(Dates, ReadByTheFormatsFieldOrder) {
    struct Case {
        const char* text;
        const ShortDateFormat* format;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"2026. 12. 22.", &kHu, day(2026, 12, 22)},
        {"2026.12.22", &kHu, day(2026, 12, 22)},
        {" 2026 . 12 . 22 .  ", &kHu, day(2026, 12, 22)},
        {"12. 22.", &kHu, day(2026, 12, 22)},  // two numbers: this year
        {"22.12.2026", &kDe, day(2026, 12, 22)},
        {"22.12.", &kDe, day(2026, 12, 22)},
        {"12/22/2026", &kUs, day(2026, 12, 22)},
        {"2/29/2024", &kUs, day(2024, 2, 29)},
        {"12/22/26", &kC, day(2026, 12, 22)},
        {"1/1/75", &kC, day(2075, 1, 1)},  // 49 years ahead
        {"1/1/76", &kC, day(1976, 1, 1)},  // 50 years back
        {"1/1/0026", &kC, day(26, 1, 1)},  // four digits are taken as typed
        {"1/1/9999", &kC, day(9999, 1, 1)},
        {"2/29/2023", &kUs, std::nullopt},
        {"13/1/2026", &kUs, std::nullopt},
        {"0/1/2026", &kUs, std::nullopt},
        {"1/1/0", &kUs, 36526.0},  // year 0 in the two-digit window: 2000
        {"1/1/00000", &kUs, std::nullopt},
        {"1/1/10000", &kUs, std::nullopt},
        {"2026-12-22", &kHu, std::nullopt},
        {"22.12.2026x", &kDe, std::nullopt},
        {"22.12.2026..", &kDe, std::nullopt},
        {"22", &kDe, std::nullopt},
        {"", &kDe, std::nullopt},
        {"1.2.3.4", &kDe, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(tryDate(c.text, *c.format), c.value) << '"' << c.text << '"';
}

TEST(Dates, FailureNamesTheText) {
    try {
        parseDate(QStringLiteral("holnap"), kHu, 2026);
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("'holnap' is not a valid date"));
    }
}

TEST(Dates, WhatIsWrittenReadsBack) {
    for (const ShortDateFormat* f : {&kHu, &kDe, &kUs, &kC})
        for (double d : {day(1990, 1, 31), day(2026, 12, 22), day(2040, 2, 29)})
            EXPECT_EQ(parseDate(formatDate(d, *f), *f, 2026), d) << f->pattern.toStdString();
}
