#include "caselife/journal_format.h"

namespace tamarek::caselife::format {

Frame frameAt(const std::uint8_t* bytes, std::size_t available) {
    if (available < kFrameLengthSize) return {FrameState::Short};
    const std::uint32_t n = get32(bytes);
    if (n > kMaxBodySize) return {FrameState::Broken};
    const std::size_t size = n + kFrameOverhead;
    if (available < size) return {FrameState::Short, size};
    if (get32(bytes + size - kFrameLengthSize) != n) return {FrameState::Broken};
    if (get64(bytes + kFrameLengthSize + n) != check64(bytes, kFrameLengthSize + n)) return {FrameState::Damaged, size};
    return {FrameState::Whole, size};
}

}  // namespace tamarek::caselife::format
