#include "manager_report/product_counts.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tamarek::manager {
namespace {

std::span<const std::uint8_t> trimBlanks(std::span<const std::uint8_t> text) {
    while (!text.empty() && text.front() == ' ') text = text.subspan(1);
    while (!text.empty() && text.back() == ' ') text = text.first(text.size() - 1);
    return text;
}

template <typename Bytes>
void store(Bytes& to, std::span<const std::uint8_t> text) {
    to.fill(0);
    to[0] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), to.begin() + 1);
}

// A length byte beyond the field (the desk never writes one) is taken as the
// field's capacity, as RecordView reads it.
template <typename Bytes>
QString decoded(const Bytes& stored, TextField f) {
    return decodeText(std::span<const std::uint8_t>(stored).subspan(1, std::min<std::size_t>(stored[0], f.capacity())));
}

// A SKU's 16 stored bytes as two words, for hashing and comparing without
// a loop or a library call per case.
std::array<std::uint64_t, 2> words(const std::array<std::uint8_t, field::sku.size>& sku) {
    static_assert(field::sku.size == 2 * sizeof(std::uint64_t));
    std::array<std::uint64_t, 2> w;
    std::memcpy(w.data(), sku.data(), sizeof(w));
    return w;
}

std::uint64_t hashOfWords(const std::array<std::uint64_t, 2>& w) { return mixBits(w[0] ^ mixBits(w[1])); }

// The low `bytes` bytes of a little-endian word kept, the rest zero.
std::uint64_t lowBytes(std::uint64_t word, std::size_t bytes) {
    return bytes >= sizeof(word) ? word : word & ((1ULL << (8 * bytes)) - 1);
}

}  // namespace

std::uint64_t ProductCounts::hashOf(const SkuBytes& sku) { return hashOfWords(words(sku)); }

ProductCounts::Key ProductCounts::keyOf(std::span<const std::uint8_t> skuText) {
    Key key;
    store(key.sku, trimBlanks(skuText));
    key.hash = hashOf(key.sku);
    return key;
}

ProductCounts::Key ProductCounts::keyOf(const RecordView& record) {
    const std::span<const std::uint8_t> text = record.rawText(field::sku);
    // Most SKUs have no blanks to drop: their key is the stored field with
    // the bytes past the text cleared, made in two words.
    if constexpr (std::endian::native == std::endian::little) {
        if (!text.empty() && text.front() != ' ' && text.back() != ' ') {
            std::array<std::uint64_t, 2> w;
            static_assert(sizeof(w) == field::sku.size);
            std::memcpy(w.data(), record.data() + field::sku.offset, sizeof(w));
            const std::size_t stored = text.size() + 1;  // with the length byte
            w[0] = (lowBytes(w[0], stored) & ~0xFFULL) | text.size();
            w[1] = stored > sizeof(w[0]) ? lowBytes(w[1], stored - sizeof(w[0])) : 0;
            Key key;
            std::memcpy(key.sku.data(), w.data(), sizeof(w));
            key.hash = hashOfWords(w);
            return key;
        }
    }
    return keyOf(text);
}

void ProductCounts::add(const RecordView& record, std::size_t claim) {
    add(keyOf(record), record.data() + field::megn.offset, claim);
}

void ProductCounts::add(const Key& key, const std::uint8_t* storedDesignation, std::size_t claim) {
    if (key.none()) return;
    const std::uint64_t hash = key.hash;
    const auto keyWords = words(key.sku);
    auto holds = [&keyWords](const Slot& s) { return words(s.sku) == keyWords; };
    Slot* slot = nullptr;
    if (table_.size() < kMaxProducts) {
        bool inserted = false;
        std::tie(slot, inserted) = table_.slotFor(hash, holds);
        if (inserted) slot->sku = key.sku;
    } else if (!(slot = table_.find(hash, holds))) {
        ++untracked_;
        return;
    }
    ++slot->claims[claim];
    // The field as stored, length byte and all: decoded only for the ten
    // products shown, and a plain copy per case.
    if (storedDesignation[0] != 0) std::memcpy(slot->designation.data(), storedDesignation, field::megn.size);
}

std::vector<ProductCount> ProductCounts::top(std::size_t limit) const {
    std::vector<const Slot*> all;
    all.reserve(table_.size());
    table_.forEach([&all](const Slot& s) { all.push_back(&s); });
    auto cases = [](const Slot* s) {
        std::int64_t n = 0;
        for (std::uint32_t c : s->claims) n += c;
        return n;
    };
    const std::size_t n = std::min(limit, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(),
                      [&cases](const Slot* a, const Slot* b) {
                          const std::int64_t ca = cases(a), cb = cases(b);
                          if (ca != cb) return ca > cb;
                          return std::lexicographical_compare(a->sku.begin() + 1, a->sku.begin() + 1 + a->sku[0],
                                                              b->sku.begin() + 1, b->sku.begin() + 1 + b->sku[0]);
                      });
    std::vector<ProductCount> top;
    for (std::size_t i = 0; i < n; ++i) {
        ProductCount p{decoded(all[i]->sku, field::sku), decoded(all[i]->designation, field::megn), {}};
        std::copy(all[i]->claims.begin(), all[i]->claims.end(), p.claims.begin());
        top.push_back(std::move(p));
    }
    return top;
}

}  // namespace tamarek::manager
