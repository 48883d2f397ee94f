#include "manager_report/flat_table.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tamarek::manager {

#ifdef __linux__
// Only big tables go to mmap; a small one is an ordinary allocation.
constexpr std::size_t kLargeBlock = 2 << 20;
#endif

void* zeroedBlock(std::size_t bytes) {
#ifdef __linux__
    if (bytes >= kLargeBlock) {
        void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        madvise(block, bytes, MADV_HUGEPAGE);  // a hint: without large pages the table works the same
        return block;
    }
#endif
    void* block = std::calloc(bytes, 1);
    if (!block) throw std::bad_alloc();
    return block;
}

void releaseBlock(void* block, std::size_t bytes) {
    if (!block) return;
#ifdef __linux__
    if (bytes >= kLargeBlock) {
        munmap(block, bytes);
        return;
    }
#endif
    (void)bytes;
    std::free(block);
}

}  // namespace tamarek::manager
