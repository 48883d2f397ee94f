// The customers who came back: cases told apart by the phone number's
// PhoneKey, the national number, so "+36 301234567", "06 30/1234567" and
// "06301234567" are one customer. A phone with no digits at all is no
// customer.
//
// One map entry per customer: the number of cases and the first case. A
// customer's later cases, up to kKeptCases in all, go to one list in file
// order; beyond that they are only counted. A million one-time customers
// thus cost about 56 MB (a map node and a bucket each), and every repeat case
// 16 bytes more. The name is kept only for customers who came back (the
// name of their latest case), 41 bytes each.
//
// Does not decide which customers a report shows or how; topRepeats() only
// orders them.
#pragma once

#include "casetext/phone_key.h"
#include "store/case_record.h"

#include <QString>

#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tamarek::manager {

// A case as a repeat customer's line names it.
struct CaseMention {
    std::int32_t serial = 0;
    std::int32_t day = 0;  // days since 30 December 1899; kNoDay when the record holds no date
};
inline constexpr std::int32_t kNoDay = INT32_MIN;

struct RepeatCustomer {
    QString phoneKey;  // PhoneKey's digits
    QString name;      // as the customer's latest case with a name has it
    std::int64_t cases = 0;
    std::vector<CaseMention> kept;  // the first cases, in file order; at most kKeptCases
};

class CustomerCases {
public:
    // More than a line of the report can show.
    static constexpr std::size_t kKeptCases = 12;

    // `expectedCases` sizes the map once (a file's record count is an upper
    // bound on its customers), so it does not rehash itself mid-file.
    explicit CustomerCases(std::size_t expectedCases = 0);

    // A case of the customer with this phone (nobody's when it is empty),
    // and its `name` field as stored, length byte and all (none: no name).
    void add(const PhoneKey& phone, CaseMention mention, const std::uint8_t* storedName = nullptr);

    std::size_t customers() const { return customers_.size(); }
    std::size_t repeatCustomers() const { return repeats_; }
    // The `limit` customers with the most cases; ties by their first case's
    // serial number, then by phone.
    std::vector<RepeatCustomer> topRepeats(std::size_t limit) const;

private:
    // A map node of this takes the same 48 bytes of the heap as one without
    // `name`.
    struct Customer {
        std::int64_t cases = 0;
        CaseMention first;
        std::uint32_t name = 0;  // in names_, from the second case on
    };
    struct Later {
        std::uint64_t phone;
        CaseMention mention;
    };

    // By the key's digits and how many there are (so "0630..." and "630..."
    // stay apart) as one number.
    std::unordered_map<std::uint64_t, Customer> customers_;
    std::deque<Later> later_;  // a deque: growing never holds two copies
    // Whole fields, copied at a constant size (the costly part of keeping a
    // name is a copy of a varying size once per case).
    using StoredName = std::array<std::uint8_t, field::name.size>;
    std::vector<StoredName> names_;
    std::size_t repeats_ = 0;
};

}  // namespace tamarek::manager
