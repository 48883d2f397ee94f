// A page-aligned buffer for reading a file in large blocks. The kernel copies
// into an aligned buffer several times faster than into one a few bytes off
// a page (as a plain new[] of a large size is), and those copies are most of
// what reading a big case file costs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace tamarek {

class AlignedBlock {
public:
    static constexpr std::size_t kAlignment = 4096;

    explicit AlignedBlock(std::size_t size)
        : bytes_(static_cast<std::uint8_t*>(::operator new[](size, std::align_val_t{kAlignment}))), size_(size) {}

    std::uint8_t* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

private:
    struct Delete {
        void operator()(std::uint8_t* p) const { ::operator delete[](p, std::align_val_t{kAlignment}); }
    };
    std::unique_ptr<std::uint8_t[], Delete> bytes_;
    std::size_t size_;
};

}  // namespace tamarek
