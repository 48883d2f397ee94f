#include "store/aligned_block.h"
#include "store/errors.h"
#include "store/platform_file.h"

#include <algorithm>

namespace tamarek::platform {

void copyBlocks(FileHandle from, FileHandle to, std::int64_t done, std::int64_t size) {
    // Large enough that a copy costs few system calls, small enough to be
    // nothing beside the file.
    constexpr std::int64_t kBlock = 4 << 20;
    if (done >= size) return;
    const AlignedBlock block(static_cast<std::size_t>(kBlock));
    while (done < size) {
        const auto want = static_cast<std::size_t>(std::min(size - done, kBlock));
        if (readAt(from, done, block.data(), want) != want) throw IoError(IoError::ReadBeyondEnd);
        writeAt(to, done, block.data(), want);
        done += static_cast<std::int64_t>(want);
    }
}

}  // namespace tamarek::platform
