// The report's one pass over the cases: claims, months, products and repeat
// customers, counted from records as the desk writes them.
#include "tally_fixture.h"

#include <gtest/gtest.h>

namespace tamarek::manager {
namespace {

using testing::addAll;
using testing::Case;
using testing::day;
using testing::record;

const QString kCsere = QStringLiteral("Csere");
const QString kVissza = QStringLiteral("Visszavétel");
const QString kSzerviz = QStringLiteral("Szervizbe átvétel");

MonthIndex month(int year, int m) { return year * 12 + m - 1; }

TEST(CaseTally, CountsEachClaimPerMonthAndKeepsOddClaimsAndDatesInTheTotal) {
    CaseTally tally;
    TCaseRecord noDate = record({9, "1", "A", "a", kCsere, 0});
    noDate.setDatum(std::numeric_limits<double>::quiet_NaN());
    addAll(tally, std::vector<TCaseRecord>{
                      record({1, "1", "A", "a", kCsere, day(2025, 1, 31)}),
                      record({2, "2", "A", "a", kCsere, day(2025, 1, 31)}),
                      record({3, "3", "A", "a", kVissza, day(2025, 2, 1)}),
                      record({4, "4", "A", "a", kSzerviz, day(2025, 1, 2) + 0.5}),  // a time of day: still 2 Jan
                      record({5, "5", "A", "a", QStringLiteral("csere"), day(2025, 3, 9)}),  // not the desk's text
                      record({6, "6", "A", "a", kVissza, day(2024, 12, 31)}),
                      noDate,
                  });

    EXPECT_EQ(tally.cases(), 7);
    EXPECT_EQ(tally.claims(), (ClaimCounts{3, 2, 1, 1}));
    EXPECT_EQ(tally.undatedCases(), 1);
    const std::map<MonthIndex, ClaimCounts> expected = {
        {month(2024, 12), {0, 1, 0, 0}},
        {month(2025, 1), {2, 0, 1, 0}},
        {month(2025, 2), {0, 1, 0, 0}},
        {month(2025, 3), {0, 0, 0, 1}},
    };
    EXPECT_EQ(tally.months(), expected);
}

TEST(CaseTally, AddsUpThePricesOfEachClaimAndCountsThoseThatAreNoPrice) {
    const struct {
        const char* ar;
        QString claim;
    } cases[] = {
        {"24990", kCsere},     {"24 990 Ft", kCsere}, {"24.990,-", kVissza}, {"1 000 000 Ft", kSzerviz},
        {"kb. 25000", kCsere}, {"", kVissza},         {"24,99", kSzerviz},   {"100", QStringLiteral("csere")},
    };
    CaseTally tally;
    for (const auto& c : cases) {
        TCaseRecord r = record({1, "1", "A", "a", c.claim, day(2025, 1, 1)});
        r.setText(field::ar, QString::fromUtf8(c.ar));
        tally.add(r.view());
    }
    EXPECT_EQ(tally.values(), (ClaimCounts{49980, 24990, 1000000, 100}));
    EXPECT_EQ(tally.unknownPrices(), 3);

    // Many different prices, each twice and apart: every one read right.
    CaseTally many;
    std::int64_t expected = 0;
    for (int round = 0; round < 2; ++round)
        for (int p = 1; p <= 3000; ++p) {
            TCaseRecord r = record({p, "1", "A", "a", kCsere, day(2025, 1, 1)});
            r.setText(field::ar, p % 2 ? QStringLiteral("%1 Ft").arg(p) : QStringLiteral("%1 Ft?").arg(p));
            many.add(r.view());
            if (p % 2) expected += p;
        }
    EXPECT_EQ(many.values()[0], expected);
    EXPECT_EQ(many.unknownPrices(), 3000);
}

TEST(CustomerCases, EverySpellingOfANumberIsOneCustomerUnderTheNameOfTheLatestCase) {
    // A customer with 14 cases, typed three ways, and the name written
    // differently once; a phone field holds 13 characters.
    const char* spellings[] = {"+36 301234567", "0036301234567", "06 30 1234567"};
    CaseTally tally;
    for (int i = 0; i < 14; ++i) {
        TCaseRecord r = record({100 + i, QString::fromUtf8(spellings[i % 3]), "A", "a", kCsere, day(2025, 2, 1) + i});
        r.setText(field::name, i == 12 ? QStringLiteral("Kiss Anna Mária") : QStringLiteral("Kiss Anna"));
        tally.add(r.view());
    }
    TCaseRecord nameless = record({200, "06-30/1234567", "A", "a", kCsere, day(2025, 3, 1)});
    nameless.setText(field::name, QString());  // no name: the last one stays
    tally.add(nameless.view());
    tally.add(record({300, "06 20 1234567", "A", "a", kCsere, day(2025, 3, 2)}).view());

    EXPECT_EQ(tally.customers().customers(), 2u);
    const std::vector<RepeatCustomer> top = tally.customers().topRepeats(5);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].phoneKey, QStringLiteral("301234567"));
    EXPECT_EQ(top[0].cases, 15);
    EXPECT_EQ(top[0].name, QStringLiteral("Kiss Anna"));  // case 113, the latest with a name
    EXPECT_EQ(top[0].kept.front().serial, 100);
}

TEST(CustomerCases, ListsOnlyCustomersWithMoreThanOneCaseMostCasesFirstWithTheirSerialsAndDates) {
    CaseTally tally;
    addAll(tally, std::vector<Case>{
                      {10, "06-30-1111111", "A", "a", kCsere, day(2025, 1, 5)},
                      {11, "0620 222 2222", "A", "a", kCsere, day(2025, 1, 6)},
                      {12, "", "A", "a", kCsere, day(2025, 1, 7)},  // no phone: no customer
                      {13, "06301111111", "A", "a", kVissza, day(2025, 2, 1)},
                      {14, "", "A", "a", kCsere, day(2025, 1, 7)},
                      {15, "06 20 2222222", "A", "a", kCsere, day(2025, 2, 3)},
                      {16, "0630 111 1111", "A", "a", kCsere, day(2025, 3, 4)},
                      {17, "0670 333 3333", "A", "a", kCsere, day(2025, 3, 4)},
                  });

    EXPECT_EQ(tally.customers().customers(), 3u);
    ASSERT_EQ(tally.customers().repeatCustomers(), 2u);
    const std::vector<RepeatCustomer> top = tally.customers().topRepeats(10);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].phoneKey, QStringLiteral("301111111"));
    EXPECT_EQ(top[0].cases, 3);
    ASSERT_EQ(top[0].kept.size(), 3u);
    EXPECT_EQ(top[0].kept[0].serial, 10);
    EXPECT_EQ(top[0].kept[0].day, day(2025, 1, 5));
    EXPECT_EQ(top[0].kept[1].serial, 13);
    EXPECT_EQ(top[0].kept[2].serial, 16);
    EXPECT_EQ(top[1].phoneKey, QStringLiteral("202222222"));
    EXPECT_EQ(top[1].cases, 2);
    EXPECT_EQ(tally.customers().topRepeats(1).size(), 1u);
}

TEST(CustomerCases, ACustomerWithManyCasesKeepsTheFirstOnesAndCountsThemAll) {
    CustomerCases customers;
    for (int i = 0; i < 40; ++i) customers.add(PhoneKey::of(QStringLiteral("42")), CaseMention{i, 45000 + i});
    const std::vector<RepeatCustomer> top = customers.topRepeats(1);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].cases, 40);
    ASSERT_EQ(top[0].kept.size(), CustomerCases::kKeptCases);
    EXPECT_EQ(top[0].kept.back().serial, static_cast<int>(CustomerCases::kKeptCases) - 1);
}

TEST(CustomerCases, ATableSizedForFewCustomersGrowsAndLosesNone) {
    CustomerCases customers(8);
    constexpr int kPhones = 20000;
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= kPhones; ++i) customers.add(PhoneKey::of(QString::number(i)), {i, 45000});
    EXPECT_EQ(customers.customers(), static_cast<std::size_t>(kPhones));
    EXPECT_EQ(customers.repeatCustomers(), static_cast<std::size_t>(kPhones));
    for (const RepeatCustomer& c : customers.topRepeats(kPhones)) ASSERT_EQ(c.cases, 2) << c.phoneKey.toStdString();
}

TEST(CaseTally, ManyCasesOfRepeatCustomersAndFewProductsAddUpToEveryCase) {
    constexpr int kCases = 20011;
    constexpr int kPhones = 3000;
    CaseTally tally(kCases);
    for (int i = 0; i < kCases; ++i)
        tally.add(record({i, QStringLiteral("0630%1").arg(i % kPhones, 7, 10, QLatin1Char('0')),
                          QStringLiteral("SKU-%1").arg(i % 7), "a", kCsere, day(2025, 1, 1) + i % 300})
                      .view());

    EXPECT_EQ(tally.cases(), kCases);
    EXPECT_EQ(tally.customers().customers(), static_cast<std::size_t>(kPhones));
    EXPECT_EQ(tally.customers().repeatCustomers(), static_cast<std::size_t>(kPhones));
    const std::vector<RepeatCustomer> top = tally.customers().topRepeats(2);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].phoneKey, QStringLiteral("300000000"));  // 7 cases; ties by first serial
    EXPECT_EQ(top[0].cases, kCases / kPhones + 1);
    ASSERT_EQ(top[0].kept.size(), static_cast<std::size_t>(kCases / kPhones + 1));
    EXPECT_EQ(top[0].kept[1].serial, kPhones);
    EXPECT_EQ(top[1].phoneKey, QStringLiteral("300000001"));
    std::int64_t products = 0;
    for (const ProductCount& p : tally.products().top(10)) products += total(p.claims);
    EXPECT_EQ(products, kCases);
    EXPECT_EQ(tally.products().products(), 7u);
}

TEST(ProductCounts, GroupsBySkuWithTheLatestDesignationAndTheClaimMix) {
    CaseTally tally;
    addAll(tally, std::vector<Case>{
                      {1, "1", "VAS-20", QStringLiteral("Vasaló"), kCsere, day(2025, 1, 1)},
                      {2, "2", " VAS-20 ", QStringLiteral("Gőzölős vasaló"), kVissza, day(2025, 1, 2)},
                      {3, "3", "PSZ-1", QStringLiteral("Porszívó"), kSzerviz, day(2025, 1, 3)},
                      {4, "4", "VAS-20", QString(), kCsere, day(2025, 1, 4)},  // no designation: keeps the last one
                      {5, "5", "vas-20", QStringLiteral("Más"), kCsere, day(2025, 1, 5)},
                      {6, "6", "", QStringLiteral("Ismeretlen"), kCsere, day(2025, 1, 6)},  // no SKU: no product
                      {7, "7", "PSZ-1", QStringLiteral("Porszívó"), kSzerviz, day(2025, 1, 7)},
                      {8, "8", "ABC", QStringLiteral("Kávéfőző"), kCsere, day(2025, 1, 8)},
                  });

    EXPECT_EQ(tally.products().products(), 4u);
    const std::vector<ProductCount> top = tally.products().top(3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].sku, QStringLiteral("VAS-20"));
    EXPECT_EQ(top[0].designation, QStringLiteral("Gőzölős vasaló"));
    EXPECT_EQ(top[0].claims, (ClaimCounts{2, 1, 0, 0}));
    EXPECT_EQ(top[1].sku, QStringLiteral("PSZ-1"));
    EXPECT_EQ(top[1].claims, (ClaimCounts{0, 0, 2, 0}));
    EXPECT_EQ(top[2].sku, QStringLiteral("ABC"));  // one case each: by SKU
}

TEST(CaseTally, TiesKeepTheirOrderAtTheCutOfEachList) {
    // Two desks can give the same serial; an accented SKU sorts by its
    // Windows-1250 byte (Á is C1), after every plain letter.
    CaseTally tally;
    addAll(tally, std::vector<Case>{
                      {5, "06301111111", QStringLiteral("Á-1"), "a", kCsere, day(2025, 1, 1)},
                      {5, "06201111111", "Z-1", "a", kCsere, day(2025, 1, 1)},
                      {3, "06701111111", "B-1", "a", kCsere, day(2025, 1, 2)},
                      {5, "06301111111", QStringLiteral("Á-1"), "a", kCsere, day(2025, 1, 3)},
                      {5, "06201111111", "Z-1", "a", kCsere, day(2025, 1, 3)},
                      {9, "06701111111", "B-1", "a", kCsere, day(2025, 1, 4)},
                  });

    auto phones = [&](std::size_t limit) {
        std::vector<QString> out;
        for (const RepeatCustomer& c : tally.customers().topRepeats(limit)) out.push_back(c.phoneKey);
        return out;
    };
    // Equal counts: the earliest first serial, then the phone.
    EXPECT_EQ(phones(3), (std::vector<QString>{"701111111", "201111111", "301111111"}));
    EXPECT_EQ(phones(2), (std::vector<QString>{"701111111", "201111111"}));
    auto skus = [&](std::size_t limit) {
        std::vector<QString> out;
        for (const ProductCount& p : tally.products().top(limit)) out.push_back(p.sku);
        return out;
    };
    EXPECT_EQ(skus(3), (std::vector<QString>{"B-1", "Z-1", QStringLiteral("Á-1")}));
    EXPECT_EQ(skus(2), (std::vector<QString>{"B-1", "Z-1"}));
}

TEST(ProductCounts, PastTheLargestCatalogueNewSkusAreOnlyCounted) {
    ProductCounts products;
    const std::size_t skus = ProductCounts::kMaxProducts + 5;
    for (std::size_t i = 0; i < skus; ++i)
        products.add(record({1, "1", QStringLiteral("S%1").arg(i), "a", kCsere, 0}).view(), 0);
    products.add(record({1, "1", QStringLiteral("S7"), "a", kCsere, 0}).view(), 1);  // known: still counted

    EXPECT_EQ(products.products(), ProductCounts::kMaxProducts);
    EXPECT_EQ(products.untrackedCases(), 5);
    const std::vector<ProductCount> top = products.top(1);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].sku, QStringLiteral("S7"));
    EXPECT_EQ(top[0].claims, (ClaimCounts{1, 1, 0, 0}));
}

}  // namespace
}  // namespace tamarek::manager
