// What the manager's report says about a set of cases, gathered in one pass
// over the records: the claims and their value, the cases per month and
// claim, the products and the customers who came back. add() is called once per case, in file
// order; nothing is read twice and no record is kept.
//
// Does not choose the cases (the caller's filter does) and does not lay
// anything out.
#pragma once

#include "manager_report/claim_kind.h"
#include "manager_report/customer_cases.h"
#include "manager_report/product_counts.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

namespace tamarek::manager {

// A calendar month as one number: year × 12 + month − 1, so months sort and
// count in order.
using MonthIndex = int;
inline MonthIndex monthIndex(int year, int month) { return year * 12 + month - 1; }
inline int yearOf(MonthIndex m) { return m / 12; }
inline int monthOf(MonthIndex m) { return m % 12 + 1; }

class CaseTally {
public:
    // `expectedCases`: how many cases the caller expects at most (the file's
    // record count), to size the customer map once; 0 when unknown.
    explicit CaseTally(std::size_t expectedCases = 0);

    void add(const RecordView& record);

    std::int64_t cases() const { return total(claims_); }
    const ClaimCounts& claims() const { return claims_; }
    // The sum of the prices (`ar`, read as the warranty reads them) of each
    // claim's cases, in forints, and how many cases' price could not be read
    // (and is in no sum).
    const ClaimCounts& values() const { return values_; }
    std::int64_t unknownPrices() const { return unknownPrices_; }
    // Only the months that have cases.
    const std::map<MonthIndex, ClaimCounts>& months() const { return months_; }
    // Cases whose drop-off date is no calendar date (check reports them).
    std::int64_t undatedCases() const { return undated_; }
    // The earliest and the latest drop-off day of the dated cases; nothing
    // when no case has a date.
    std::optional<std::int32_t> firstDay() const { return firstDay_; }
    std::optional<std::int32_t> lastDay() const { return lastDay_; }
    const ProductCounts& products() const { return products_; }
    const CustomerCases& customers() const { return customers_; }

private:
    std::optional<std::int64_t> price(const RecordView& record);

    ClaimCounts claims_{};
    ClaimCounts values_{};
    std::int64_t unknownPrices_ = 0;
    std::map<MonthIndex, ClaimCounts> months_;
    std::int64_t undated_ = 0;
    std::optional<std::int32_t> firstDay_, lastDay_;
    ProductCounts products_;
    CustomerCases customers_;
    // Cases come in runs of the same day; the month of the last one is kept,
    // so most cases need no calendar arithmetic.
    double runDay_ = 0;
    ClaimCounts* lastMonth_ = nullptr;
    // A shop's prices repeat, and reading one costs more than all the rest
    // of a case: the readings of recent prices are kept by the field's
    // stored bytes.
    struct PriceReading {
        std::array<std::uint64_t, 2> stored{};
        bool read = false;
        std::optional<std::int64_t> price;
    };
    std::array<PriceReading, 256> prices_{};
};

}  // namespace tamarek::manager
