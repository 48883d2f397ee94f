// The customers who came back: cases told apart by the digits of the phone
// number, so "06 30/123-4567" and "06301234567" are one customer. A phone
// with no digits at all is no customer.
//
// Built for a million cases in one pass: a customer seen once costs one
// 16-byte slot (the phone's digits as a number, the serial and the day of
// the case). Only a customer seen again gets a list of cases, and that list
// keeps the first kKeptCases of them; later ones are only counted.
//
// Does not decide which customers a report shows or how; topRepeats() only
// orders them.
#pragma once

#include "manager_report/flat_table.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace tamarek::manager {

// A case as a repeat customer's line names it.
struct CaseMention {
    std::int32_t serial = 0;
    std::int32_t day = 0;  // days since 30 December 1899; kNoDay when the record holds no date
};
inline constexpr std::int32_t kNoDay = INT32_MIN;

struct RepeatCustomer {
    QString phoneDigits;
    std::int64_t cases = 0;
    std::vector<CaseMention> kept;  // the first cases, in file order; at most kKeptCases
};

class CustomerCases {
public:
    // More than a line of the report can show.
    static constexpr std::size_t kKeptCases = 12;

    // `expectedCases` sizes the table once (a file's record count is an upper
    // bound on its customers), so it does not grow and copy itself mid-file.
    explicit CustomerCases(std::size_t expectedCases = 0);

    // The digits of a phone field, and how many there are (so "0630..." and
    // "630..." stay apart), as one number: 0 when it has none. A phone field
    // holds 13 characters; digits after the 15th would not count.
    static std::uint64_t phoneKey(std::span<const std::uint8_t> telsz);

    void add(std::uint64_t phoneKey, CaseMention mention);

    std::size_t customers() const { return table_.size(); }
    std::size_t repeatCustomers() const { return repeats_.size(); }
    // The `limit` customers with the most cases; ties in the order they came
    // back (their second case in the file).
    std::vector<RepeatCustomer> topRepeats(std::size_t limit) const;

private:
    struct Slot {
        std::uint64_t key;     // kRepeat set once the phone has a list in repeats_
        std::uint32_t first;   // the serial of the one case, or the index in repeats_
        std::int32_t day;      // the day of the one case
        bool empty() const { return key == 0; }
        std::uint64_t hash() const { return mixBits(key & ~kRepeat); }
    };
    // A repeat customer's kept cases are a chain through mentions_: one
    // growing pool, not a vector (and its spare capacity) per customer.
    static constexpr std::uint32_t kEndOfChain = UINT32_MAX;
    struct Repeat {
        std::uint64_t key;
        std::uint32_t cases;
        std::uint32_t kept;
        std::uint32_t head;
        std::uint32_t tail;
    };
    struct Link {
        CaseMention mention;
        std::uint32_t next;
    };
    static constexpr std::uint64_t kRepeat = 1ULL << 63;

    FlatTable<Slot> table_;
    // Deques, so growing never holds an old and a new copy at once.
    std::deque<Repeat> repeats_;
    std::deque<Link> mentions_;
};

}  // namespace tamarek::manager
