// What the manager's report says about a set of cases, gathered in one pass
// over the records: the claims, the cases per month and claim, the products
// and the customers who came back. add() is called once per case, in file
// order; nothing is read twice and no record is kept.
//
// The products and customers are counted on a second thread, a batch of
// cases behind the scan, from the few fields they need; products() and
// customers() wait for it, so an answer is always the whole of what was
// added. The scan itself (reading the file) is thus not held up by the
// customer table's memory.
//
// Does not choose the cases (the caller's filter does) and does not lay
// anything out.
#pragma once

#include "manager_report/claim_kind.h"
#include "manager_report/customer_cases.h"
#include "manager_report/product_counts.h"

#include <array>
#include <cstdint>
#include <future>
#include <map>
#include <vector>

namespace tamarek::manager {

// A calendar month as one number: year × 12 + month − 1, so months sort and
// count in order.
using MonthIndex = int;
inline int yearOf(MonthIndex m) { return m / 12; }
inline int monthOf(MonthIndex m) { return m % 12 + 1; }

class CaseTally {
public:
    // `expectedCases`: how many cases the caller expects at most (the file's
    // record count), to size the customer table once; 0 when unknown.
    explicit CaseTally(std::size_t expectedCases = 0);
    ~CaseTally();
    CaseTally(const CaseTally&) = delete;
    CaseTally& operator=(const CaseTally&) = delete;

    void add(const RecordView& record);

    std::int64_t cases() const { return total(claims_); }
    const ClaimCounts& claims() const { return claims_; }
    // Only the months that have cases.
    const std::map<MonthIndex, ClaimCounts>& months() const { return months_; }
    // Cases whose drop-off date is no calendar date (check reports them).
    std::int64_t undatedCases() const { return undated_; }
    const ProductCounts& products() const;
    const CustomerCases& customers() const;

private:
    // What the second thread needs of a case, copied out of the scan's block.
    struct CaseKeys {
        std::uint64_t phone;
        CaseMention mention;
        std::uint8_t claim;
        std::array<std::uint8_t, field::sku.size> sku;    // length (at most the capacity) and text
        std::array<std::uint8_t, field::megn.size> megn;  // as stored
    };
    static constexpr std::size_t kBatch = 4096;

    void handOver();
    static void countBatch(const std::vector<CaseKeys>& batch, ProductCounts& products, CustomerCases& customers);
    void settle() const;

    ClaimCounts claims_{};
    std::map<MonthIndex, ClaimCounts> months_;
    std::int64_t undated_ = 0;
    // Filled by add(); a full batch goes to the counting thread as spare_.
    mutable std::vector<CaseKeys> batch_;
    mutable std::vector<CaseKeys> spare_;
    mutable std::future<void> counting_;  // counts spare_ into products_ and customers_
    mutable ProductCounts products_;
    mutable CustomerCases customers_;
    // Cases come in runs of the same month; the last month's days are kept,
    // so most cases need no calendar arithmetic.
    ClaimCounts* lastMonth_ = nullptr;
    double monthStart_ = 0;  // its first day, and the first day after it
    double nextMonthStart_ = 0;
};

}  // namespace tamarek::manager
