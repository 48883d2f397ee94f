#include "manager_report/customer_cases.h"

#include <algorithm>

namespace tamarek::manager {
namespace {

// The digit count sits in the key's lowest four bits; 13 digits and their
// count fit the 48 bits a slot gives the phone.
constexpr int kDigitCountBits = 4;
constexpr std::uint64_t kDigitCountMask = (1 << kDigitCountBits) - 1;
constexpr std::uint64_t kMaxDigits = 13;

}  // namespace

CustomerCases::CustomerCases(std::size_t expectedCases)
    : shards_{Shard(expectedCases / kShards), Shard(expectedCases / kShards)} {
    static_assert(kShards == 2);
}

std::uint64_t CustomerCases::phoneKey(std::span<const std::uint8_t> telsz) {
    std::uint64_t value = 0;
    std::uint64_t digits = 0;
    for (std::uint8_t c : telsz) {
        if (c < '0' || c > '9' || digits == kMaxDigits) continue;
        value = value * 10 + (c - '0');
        ++digits;
    }
    return digits == 0 ? 0 : (value << kDigitCountBits) | digits;
}

void CustomerCases::add(std::uint64_t phoneKey, CaseMention mention) {
    if (phoneKey == 0) return;
    const std::uint64_t hash = mixBits(phoneKey);
    shards_[shardOf(hash)].add(Pending{phoneKey, hash, mention});
}

void CustomerCases::addToShard(std::size_t shard, std::uint64_t phoneKey, CaseMention mention) {
    if (phoneKey == 0) return;
    const std::uint64_t hash = mixBits(phoneKey);
    if (shardOf(hash) == shard) shards_[shard].add(Pending{phoneKey, hash, mention});
}

void CustomerCases::Shard::add(const Pending& p) {
    table.prefetch(p.hash);
    if (pendingCount == kLookahead) {
        settle(pending[pendingFirst]);
        pendingFirst = (pendingFirst + 1) % kLookahead;
        --pendingCount;
    }
    pending[(pendingFirst + pendingCount) % kLookahead] = p;
    ++pendingCount;
}

void CustomerCases::Shard::settle(const Pending& p) {
    auto [slot, inserted] = table.slotFor(p.hash, [&p](const Slot& s) { return s.phone() == p.phone; });
    if (inserted) {
        *slot = Slot{p.phone | (1ULL << kPhoneBits), p.mention};
        return;
    }
    const std::uint64_t count = slot->countField();
    if (count == 1) ++repeats;
    if (count < kCountLimit)
        slot->phoneAndCount += 1ULL << kPhoneBits;
    else
        ++beyondCountLimit[p.phone];
    if (count < kKeptCases) later.push_back(Later{p.phone, p.mention});
}

void CustomerCases::Shard::settleAll() {
    for (; pendingCount > 0; --pendingCount) {
        settle(pending[pendingFirst]);
        pendingFirst = (pendingFirst + 1) % kLookahead;
    }
}

void CustomerCases::settleAll() const {
    for (Shard& shard : shards_) shard.settleAll();
}

std::int64_t CustomerCases::Shard::casesOf(const Slot& s) const {
    const auto count = static_cast<std::int64_t>(s.countField());
    if (s.countField() < kCountLimit) return count;
    const auto beyond = beyondCountLimit.find(s.phone());
    return count + (beyond == beyondCountLimit.end() ? 0 : beyond->second);
}

std::size_t CustomerCases::customers() const {
    settleAll();
    std::size_t n = 0;
    for (const Shard& shard : shards_) n += shard.table.size();
    return n;
}

std::size_t CustomerCases::repeatCustomers() const {
    settleAll();
    std::size_t n = 0;
    for (const Shard& shard : shards_) n += shard.repeats;
    return n;
}

std::vector<RepeatCustomer> CustomerCases::topRepeats(std::size_t limit) const {
    settleAll();
    // The best `limit` so far, worst first: one look at every customer and
    // no list of all repeat customers.
    struct Ranked {
        std::int64_t cases;
        const Slot* slot;
    };
    auto better = [](const Ranked& a, const Ranked& b) {
        if (a.cases != b.cases) return a.cases > b.cases;
        if (a.slot->first.serial != b.slot->first.serial) return a.slot->first.serial < b.slot->first.serial;
        return a.slot->phone() < b.slot->phone();
    };
    std::vector<Ranked> best;
    if (limit == 0) return {};
    for (const Shard& shard : shards_)
        shard.table.forEach([&](const Slot& s) {
            if (s.countField() < 2) return;
            const Ranked r{shard.casesOf(s), &s};
            if (best.size() == limit && !better(r, best.front())) return;
            if (best.size() == limit) {
                std::pop_heap(best.begin(), best.end(), better);
                best.pop_back();
            }
            best.push_back(r);
            std::push_heap(best.begin(), best.end(), better);
        });
    std::sort(best.begin(), best.end(), better);

    std::vector<RepeatCustomer> top;
    std::unordered_map<std::uint64_t, std::size_t> row;
    for (const Ranked& r : best) {
        const std::uint64_t phone = r.slot->phone();
        const auto digits = static_cast<int>(phone & kDigitCountMask);
        row.emplace(phone, top.size());
        top.push_back({QString::number(phone >> kDigitCountBits).rightJustified(digits, QLatin1Char('0')),
                       r.cases,
                       {r.slot->first}});
    }
    for (const Shard& shard : shards_)
        for (const Later& l : shard.later) {
            const auto it = row.find(l.phone);
            if (it != row.end()) top[it->second].kept.push_back(l.mention);
        }
    return top;
}

}  // namespace tamarek::manager
