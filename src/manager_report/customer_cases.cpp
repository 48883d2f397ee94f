#include "manager_report/customer_cases.h"

#include "store/case_record.h"

#include <algorithm>
#include <cstring>

namespace tamarek::manager {
namespace {

// The digit count sits in the key's lowest four bits, below the digits'
// value.
constexpr int kDigitCountBits = 4;
constexpr std::uint64_t kDigitCountMask = (1 << kDigitCountBits) - 1;
static_assert(PhoneKey::kMaxDigits <= kDigitCountMask && PhoneKey::kMaxDigits <= 15,
              "the digits' count fits below them, and their value in the rest");

// The name as RecordView reads a field: a length byte beyond the field's
// capacity is taken as the capacity.
QString storedNameText(const std::array<std::uint8_t, field::name.size>& stored) {
    const std::size_t length = std::min<std::size_t>(stored[0], field::name.capacity());
    return decodeText({stored.data() + 1, length});
}

}  // namespace

CustomerCases::CustomerCases(std::size_t expectedCases) { customers_.reserve(expectedCases); }

void CustomerCases::add(const PhoneKey& phone, CaseMention mention, const std::uint8_t* storedName) {
    if (phone.empty()) return;
    const std::uint64_t key = (phone.number() << kDigitCountBits) | phone.size();
    auto [it, inserted] = customers_.try_emplace(key, Customer{0, mention});
    Customer& customer = it->second;
    ++customer.cases;
    if (customer.cases == 2) {
        ++repeats_;
        customer.name = static_cast<std::uint32_t>(names_.size());
        names_.emplace_back();
    }
    // The latest case with a name (its length byte is not 0) gives it.
    if (customer.cases >= 2 && storedName && storedName[0] != 0)
        std::memcpy(names_[customer.name].data(), storedName, field::name.size);
    if (!inserted && customer.cases <= static_cast<std::int64_t>(kKeptCases)) later_.push_back({key, mention});
}

std::vector<RepeatCustomer> CustomerCases::topRepeats(std::size_t limit) const {
    if (limit == 0) return {};
    // The best `limit` so far, worst first: one look at every customer and
    // no list of all repeat customers.
    using Entry = std::pair<const std::uint64_t, Customer>;
    auto better = [](const Entry* a, const Entry* b) {
        if (a->second.cases != b->second.cases) return a->second.cases > b->second.cases;
        if (a->second.first.serial != b->second.first.serial) return a->second.first.serial < b->second.first.serial;
        return a->first < b->first;
    };
    std::vector<const Entry*> best;
    for (const Entry& e : customers_) {
        if (e.second.cases < 2) continue;
        if (best.size() == limit) {
            if (!better(&e, best.front())) continue;
            std::pop_heap(best.begin(), best.end(), better);
            best.pop_back();
        }
        best.push_back(&e);
        std::push_heap(best.begin(), best.end(), better);
    }
    std::sort(best.begin(), best.end(), better);

    std::vector<RepeatCustomer> top;
    std::unordered_map<std::uint64_t, std::size_t> row;
    for (const Entry* e : best) {
        const std::uint64_t phone = e->first;
        const auto digits = static_cast<int>(phone & kDigitCountMask);
        row.emplace(phone, top.size());
        top.push_back({QString::number(phone >> kDigitCountBits).rightJustified(digits, QLatin1Char('0')),
                       storedNameText(names_[e->second.name]),
                       e->second.cases,
                       {e->second.first}});
    }
    for (const Later& l : later_) {
        const auto it = row.find(l.phone);
        if (it != row.end()) top[it->second].kept.push_back(l.mention);
    }
    return top;
}

}  // namespace tamarek::manager
