// What the manager's report says about a set of cases, gathered in one pass
// over the records: the claims, the cases per month and claim, the products
// and the customers who came back. add() is called once per case, in file
// order; nothing is read twice and no record is kept.
//
// The products and customers are counted on threads of their own (one for
// the products, one for each shard of the customers), batches of cases
// behind the scan, from the few fields they need; products() and
// customers() wait for them, so an answer is always the whole of what was
// added. The scan itself (reading the file) is thus not held up by the
// customer table's memory. A scan shared by several threads instead gives
// each thread a Part and adds the parts in file order.
//
// Does not choose the cases (the caller's filter does) and does not lay
// anything out.
#pragma once

#include "manager_report/claim_kind.h"
#include "manager_report/customer_cases.h"
#include "manager_report/product_counts.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <map>
#include <thread>
#include <vector>

namespace tamarek::manager {

// A calendar month as one number: year × 12 + month − 1, so months sort and
// count in order.
using MonthIndex = int;
inline MonthIndex monthIndex(int year, int month) { return year * 12 + month - 1; }
inline int yearOf(MonthIndex m) { return m / 12; }
inline int monthOf(MonthIndex m) { return m % 12 + 1; }

class CaseTally {
    // What the counting threads need of a case, copied out of the scan's block.
    struct CaseKeys {
        std::uint64_t phone;
        CaseMention mention;
        std::uint8_t claim;
        ProductCounts::Key product;
        std::array<std::uint8_t, field::megn.size> megn;  // as stored
    };

public:
    // The cases of a run of consecutive records, gathered on any thread: the
    // counts that do not depend on order, and what the products and the
    // customers need of each case. CaseTally::add(Part&) then takes them in
    // file order. Holds no more than a block's cases at a time.
    class Part {
    public:
        void add(const RecordView& record);

    private:
        friend class CaseTally;
        void clear();

        ClaimCounts claims_{};
        std::map<MonthIndex, ClaimCounts> months_;
        std::int64_t undated_ = 0;
        std::vector<CaseKeys> keys_;
        // Cases come in runs of the same month; the last month's days are
        // kept, so most cases need no calendar arithmetic.
        ClaimCounts* lastMonth_ = nullptr;
        double monthStart_ = 0;  // its first day, and the first day after it
        double nextMonthStart_ = 0;
    };

    // `expectedCases`: how many cases the caller expects at most (the file's
    // record count), to size the customer table once; 0 when unknown.
    explicit CaseTally(std::size_t expectedCases = 0);
    ~CaseTally();
    CaseTally(const CaseTally&) = delete;
    CaseTally& operator=(const CaseTally&) = delete;

    void add(const RecordView& record);
    // The part's cases, as if each had been added here in turn after every
    // case before; the part is left empty for its next run. Not to be called
    // on two threads at once.
    void add(Part& part);

    std::int64_t cases() const { return total(own_.claims_); }
    const ClaimCounts& claims() const { return own_.claims_; }
    // Only the months that have cases.
    const std::map<MonthIndex, ClaimCounts>& months() const { return own_.months_; }
    // Cases whose drop-off date is no calendar date (check reports them).
    std::int64_t undatedCases() const { return own_.undated_; }
    const ProductCounts& products() const;
    const CustomerCases& customers() const;

private:
    static constexpr std::size_t kBatch = 4096;
    // Batches on their way to the counting thread; a full ring holds up the
    // scan, so memory stays bounded however far ahead the scan could run.
    static constexpr std::size_t kRing = 8;

    // The products are counted on a thread, and each shard of the customers
    // on one more: counter 0 counts the products, counter 1 + i shard i.
    static constexpr std::size_t kCounters = 1 + CustomerCases::kShards;

    void handOver(std::vector<CaseKeys>& keys);
    void countHandedOver(std::size_t counter);
    void endCounting() const;
    static void countBatch(const std::vector<CaseKeys>& batch, std::size_t counter, ProductCounts& products,
                           CustomerCases& customers);
    void settle() const;

    // The counts of every case; its keys are the batch add() fills.
    mutable Part own_;
    // The counting threads, the same for the whole scan: each stays on one
    // processor with the table it fills. They take the ring's batches in the
    // order they were handed over, and end once told no more are coming; a
    // slot is filled again once all are done with it.
    mutable std::array<std::thread, kCounters> counters_;
    mutable std::array<std::vector<CaseKeys>, kRing> ring_;
    // How many batches were handed over; kLastHandedOver is set on top when
    // no more are coming.
    static constexpr std::uint64_t kLastHandedOver = 1ULL << 63;
    mutable std::atomic<std::uint64_t> handedOver_ = 0;
    mutable std::array<std::atomic<std::uint64_t>, kCounters> counted_{};
    mutable std::array<std::exception_ptr, kCounters> countingFailure_;
    mutable ProductCounts products_;
    mutable CustomerCases customers_;
};

}  // namespace tamarek::manager
