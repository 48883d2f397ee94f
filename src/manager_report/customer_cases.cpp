#include "manager_report/customer_cases.h"

#include <algorithm>
#include <numeric>

namespace tamarek::manager {
namespace {

// The digit count sits in the key's lowest four bits.
constexpr std::uint64_t kDigitCountBits = 4;
constexpr std::uint64_t kMaxDigits = (1 << kDigitCountBits) - 1;

}  // namespace

CustomerCases::CustomerCases(std::size_t expectedCases) : table_(expectedCases) {}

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
    auto [slot, inserted] =
        table_.slotFor(mixBits(phoneKey), [phoneKey](const Slot& s) { return (s.key & ~kRepeat) == phoneKey; });
    if (inserted) {
        *slot = Slot{phoneKey, static_cast<std::uint32_t>(mention.serial), mention.day};
        return;
    }
    auto keep = [this](Repeat& r, CaseMention m) {
        ++r.cases;
        if (r.kept == kKeptCases) return;
        const auto at = static_cast<std::uint32_t>(mentions_.size());
        mentions_.push_back(Link{m, kEndOfChain});
        if (r.kept == 0) r.head = at;
        else mentions_[r.tail].next = at;
        r.tail = at;
        ++r.kept;
    };
    if (!(slot->key & kRepeat)) {
        const CaseMention first{static_cast<std::int32_t>(slot->first), slot->day};
        slot->key |= kRepeat;
        slot->first = static_cast<std::uint32_t>(repeats_.size());
        repeats_.push_back(Repeat{phoneKey, 0, 0, kEndOfChain, kEndOfChain});
        keep(repeats_.back(), first);
    }
    keep(repeats_[slot->first], mention);
}

std::vector<RepeatCustomer> CustomerCases::topRepeats(std::size_t limit) const {
    std::vector<std::uint32_t> order(repeats_.size());
    std::iota(order.begin(), order.end(), 0u);
    const std::size_t n = std::min(limit, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                      [this](std::uint32_t a, std::uint32_t b) {
                          if (repeats_[a].cases != repeats_[b].cases) return repeats_[a].cases > repeats_[b].cases;
                          return a < b;
                      });
    std::vector<RepeatCustomer> top;
    top.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Repeat& r = repeats_[order[i]];
        RepeatCustomer c;
        const auto digits = static_cast<int>(r.key & kMaxDigits);
        c.phoneDigits = QString::number(r.key >> kDigitCountBits).rightJustified(digits, QLatin1Char('0'));
        c.cases = r.cases;
        for (std::uint32_t at = r.head; at != kEndOfChain; at = mentions_[at].next)
            c.kept.push_back(mentions_[at].mention);
        top.push_back(std::move(c));
    }
    return top;
}

}  // namespace tamarek::manager
