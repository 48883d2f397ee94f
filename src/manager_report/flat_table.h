// A hash table of fixed-size slots in one block, for counting things across
// a whole case file without the memory of a node per entry: a million
// customers cost a million slots and nothing more.
//
// Contracts:
// - Slot is trivially copyable, and a slot of all zero bytes is empty: no
//   key the caller inserts may be stored as all zeros.
// - Slot has `bool empty() const` and `std::uint64_t hash() const` (the hash
//   of the key it holds, the same one the caller passes to slotFor()).
// - The block comes zeroed from the system (zeroedBlock()), so its pages
//   cost memory only once a slot in them is used.
// - Pointers to slots are valid until the next slotFor() that inserts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace tamarek::manager {

// Zero-filled memory whose pages cost nothing until first touched; where the
// system has them, in large pages, so a table of millions of slots does not
// miss the address cache on every case. Throws std::bad_alloc.
void* zeroedBlock(std::size_t bytes);
void releaseBlock(void* block, std::size_t bytes);

// Spreads the bits of a key that is mostly small numbers or short texts.
constexpr std::uint64_t mixBits(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

template <typename Slot>
class FlatTable {
    static_assert(std::is_trivially_copyable_v<Slot>);

public:
    // `expected`: at most how many entries there will be. The table starts at
    // a sixteenth of that and, when it fills, grows to the whole in one step:
    // a file of few customers never touches (and zeroes) the whole block,
    // and one of many is moved only once. Beyond `expected` it doubles.
    explicit FlatTable(std::size_t expected = 0) : expectedCapacity_(capacityFor(expected)) {
        allocate(capacityFor(expected / kFirstShare));
    }

    // The slot holding the key of `hash`, as told by `holds(slot)`, or the
    // empty slot where it goes; `inserted` says which. The caller fills a
    // new slot before the next call.
    template <typename Holds>
    std::pair<Slot*, bool> slotFor(std::uint64_t hash, Holds&& holds) {
        if ((size_ + 1) * kLoadDenominator > capacity_ * kLoadNumerator) grow();
        Slot& s = probe(hash, holds);
        if (!s.empty()) return {&s, false};
        ++size_;
        return {&s, true};
    }

    // The slot holding the key of `hash`, or null; never inserts.
    template <typename Holds>
    Slot* find(std::uint64_t hash, Holds&& holds) {
        Slot& s = probe(hash, holds);
        return s.empty() ? nullptr : &s;
    }

    // Asks the processor for the home slot of `hash` ahead of a slotFor():
    // on a table bigger than the caches, the lookup is then no wait.
    void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[home(hash)]); }

    std::size_t size() const { return size_; }

    template <typename Visit>
    void forEach(Visit&& visit) const {
        for (std::size_t i = 0; i < capacity_; ++i)
            if (!slots_[i].empty()) visit(slots_[i]);
    }

private:
    // The table grows when it is four fifths full: linear probing stays
    // short, and a million slots for a million customers is 16 MB, not 32.
    static constexpr std::size_t kLoadNumerator = 4;
    static constexpr std::size_t kLoadDenominator = 5;
    static constexpr std::size_t kSmallest = 64;
    static constexpr std::size_t kFirstShare = 16;

    struct FreeBlock {
        std::size_t bytes = 0;
        void operator()(Slot* p) const { releaseBlock(p, bytes); }
    };

    static std::size_t capacityFor(std::size_t entries) {
        return std::max(kSmallest, entries / kLoadNumerator * kLoadDenominator + kSmallest);
    }

    void allocate(std::size_t capacity) {
        const std::size_t bytes = capacity * sizeof(Slot);
        slots_ = std::unique_ptr<Slot[], FreeBlock>(static_cast<Slot*>(zeroedBlock(bytes)), FreeBlock{bytes});
        capacity_ = capacity;
    }

    // Linear probing from the hash's home slot; the table is never full, so
    // an empty slot ends every search.
    template <typename Holds>
    Slot& probe(std::uint64_t hash, Holds& holds) {
        for (std::size_t i = home(hash);; i = i + 1 == capacity_ ? 0 : i + 1)
            if (slots_[i].empty() || holds(slots_[i])) return slots_[i];
    }

    // The hash scaled onto [0, capacity) by its high bits: a multiply, not a
    // division, once per case.
    std::size_t home(std::uint64_t hash) const {
        __extension__ using Wide = unsigned __int128;
        return static_cast<std::size_t>((static_cast<Wide>(hash) * capacity_) >> 64);
    }

    void grow() {
        std::unique_ptr<Slot[], FreeBlock> old = std::move(slots_);
        const std::size_t oldCapacity = capacity_;
        allocate(oldCapacity < expectedCapacity_ ? expectedCapacity_ : oldCapacity * 2);
        for (std::size_t i = 0; i < oldCapacity; ++i) {
            const Slot& s = old[i];
            if (s.empty()) continue;
            auto noKeyMatches = [](const Slot&) { return false; };  // keys are unique already
            std::memcpy(static_cast<void*>(&probe(s.hash(), noKeyMatches)), &s, sizeof(Slot));
        }
    }

    std::unique_ptr<Slot[], FreeBlock> slots_;
    std::size_t expectedCapacity_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

}  // namespace tamarek::manager
