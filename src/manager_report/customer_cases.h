// The customers who came back: cases told apart by the digits of the phone
// number, so "06 30/1234567" and "06301234567" are one customer. A phone
// with no digits at all is no customer.
//
// Built for a million cases in one pass. Every customer costs one 16-byte
// slot: the phone's digits as a number with the count of cases beside it,
// and the serial and day of the first case. A customer's later cases, up to
// kKeptCases in all, go to a list in file order (one per shard of the
// phones); beyond that they are only counted. A shop of a million one-time customers thus needs about
// 20 MB, and every repeat case 16 bytes more.
//
// Does not decide which customers a report shows or how; topRepeats() only
// orders them.
#pragma once

#include "manager_report/flat_table.h"

#include <QString>

#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <span>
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
    // holds 13 characters, and only the first 13 digits count.
    static std::uint64_t phoneKey(std::span<const std::uint8_t> telsz);

    void add(std::uint64_t phoneKey, CaseMention mention);
    // The customers are split into kShards by their phone, each counted on
    // its own: the same as add(), for the phones of `shard` only (the others
    // are left to their own shard's calls). Calls for different shards may
    // run on different threads at once.
    static constexpr std::size_t kShards = 2;
    void addToShard(std::size_t shard, std::uint64_t phoneKey, CaseMention mention);

    std::size_t customers() const;
    std::size_t repeatCustomers() const;
    // The `limit` customers with the most cases; ties by their first case's
    // serial number, then by phone.
    std::vector<RepeatCustomer> topRepeats(std::size_t limit) const;

private:
    static constexpr int kPhoneBits = 48;
    static constexpr std::uint64_t kPhoneMask = (1ULL << kPhoneBits) - 1;
    static constexpr std::uint64_t kCountLimit = (1ULL << (64 - kPhoneBits)) - 1;

    struct Slot {
        std::uint64_t phoneAndCount;  // the phone key, and above it the cases up to kCountLimit
        CaseMention first;
        bool empty() const { return phoneAndCount == 0; }
        std::uint64_t phone() const { return phoneAndCount & kPhoneMask; }
        std::uint64_t countField() const { return phoneAndCount >> kPhoneBits; }
        std::uint64_t hash() const { return mixBits(phone()); }
    };
    struct Later {
        std::uint64_t phone;
        CaseMention mention;
    };
    struct Pending {
        std::uint64_t phone;
        std::uint64_t hash;
        CaseMention mention;
    };

    // A case is settled into the table kLookahead cases after it came, its
    // slot asked for when it came: the table's memory is not waited on. The
    // answers settle the rest first, so this is only a delay, never a change.
    static constexpr std::size_t kLookahead = 16;

    struct Shard {
        explicit Shard(std::size_t expectedCases) : table(expectedCases) {}
        void add(const Pending& p);
        void settle(const Pending& p);
        void settleAll();
        std::int64_t casesOf(const Slot& s) const;

        std::array<Pending, kLookahead> pending{};
        std::size_t pendingFirst = 0;
        std::size_t pendingCount = 0;
        FlatTable<Slot> table;
        std::deque<Later> later;  // a deque: growing never holds two copies
        std::unordered_map<std::uint64_t, std::int64_t> beyondCountLimit;
        std::size_t repeats = 0;
    };
    static std::size_t shardOf(std::uint64_t hash) { return hash % kShards; }
    void settleAll() const;

    mutable std::array<Shard, kShards> shards_;
};

}  // namespace tamarek::manager
