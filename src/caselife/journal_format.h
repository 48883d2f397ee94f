// The journal's bytes: the header, the frame around each entry and the
// entry's fixed fields. docs/case-life.md ("The journal file") draws them
// byte by byte, with a worked example; this header holds the same numbers
// for the reader and the writer, and the little-endian helpers both use.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tamarek::caselife::format {

// The header: what the file is, which case file it belongs to, and how far
// its confirmed entries reach.
inline constexpr std::string_view kMagic = "TAMNAPLO";
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 64;
inline constexpr std::size_t kMagicOffset = 0;
inline constexpr std::size_t kVersionOffset = 8;
inline constexpr std::size_t kHeaderSizeOffset = 10;
inline constexpr std::size_t kFirstCaseOffset = 16;      // digest of the case file's record 0
inline constexpr std::size_t kCreatedOffset = 32;        // UTC milliseconds, for people reading the file
inline constexpr std::size_t kIdentityCheckOffset = 40;  // over bytes 0..39
inline constexpr std::size_t kEndOffset = 48;            // just past the last confirmed entry
inline constexpr std::size_t kEndCheckOffset = 56;       // over bytes 48..55

// An entry's frame: its body's length, the body, a check over the length and
// the body, and the length again, so that the last entry can be found and
// checked from the end.
inline constexpr std::size_t kFrameLengthSize = 4;
inline constexpr std::size_t kFrameCheckSize = 8;
inline constexpr std::size_t kFrameTrailerSize = kFrameCheckSize + kFrameLengthSize;
inline constexpr std::size_t kFrameOverhead = kFrameLengthSize + kFrameTrailerSize;
// No frame is longer: a reader never holds more than this of one entry, and
// a length beyond it is damage, not an entry.
inline constexpr std::size_t kMaxFrameSize = 65536;
inline constexpr std::size_t kMaxBodySize = kMaxFrameSize - kFrameOverhead;

// The body's fixed fields, then three texts (the clerk's name and the two
// texts of the kind), each a 16-bit length and that many bytes of UTF-8.
inline constexpr std::size_t kSequenceOffset = 0;
inline constexpr std::size_t kPositionOffset = 4;
inline constexpr std::size_t kDigestOffset = 12;
inline constexpr std::size_t kTimeOffset = 28;
inline constexpr std::size_t kUtcOffsetOffset = 36;
inline constexpr std::size_t kKindOffset = 38;
inline constexpr std::size_t kDetailOffset = 39;
inline constexpr std::size_t kVoidsOffset = 40;
inline constexpr std::size_t kTextsOffset = 44;
inline constexpr std::size_t kTextCount = 3;

inline constexpr std::size_t kMaxClerkBytes = 256;
inline constexpr std::size_t kMaxTextBytes = 16384;
static_assert(kTextsOffset + kTextCount * 2 + kMaxClerkBytes + 2 * kMaxTextBytes <= kMaxBodySize,
              "the longest entry the writer allows fits in a frame");

inline constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;  // `voids` of an entry that is no correction
// The shortest frame there is: the fixed fields and three empty texts.
inline constexpr std::size_t kMinFrameSize = kFrameOverhead + kTextsOffset + 2 * kTextCount;

// Fixed-width numbers, little-endian, one field at a time. On a
// little-endian machine a field is its bytes as they stand, copied in one
// load (the reader does this for every field of two million entries); a
// big-endian one would assemble them byte by byte.
template <typename T>
inline void putLittle(std::uint8_t* p, T v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        for (std::size_t i = 0; i < sizeof v; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}
template <typename T>
inline T getLittle(const std::uint8_t* p) {
    T v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        for (std::size_t i = sizeof v; i-- > 0;) v = static_cast<T>((v << 8) | p[i]);
    }
    return v;
}
inline void put16(std::uint8_t* p, std::uint16_t v) { putLittle(p, v); }
inline void put32(std::uint8_t* p, std::uint32_t v) { putLittle(p, v); }
inline void put64(std::uint8_t* p, std::uint64_t v) { putLittle(p, v); }
inline std::uint16_t get16(const std::uint8_t* p) { return getLittle<std::uint16_t>(p); }
inline std::uint32_t get32(const std::uint8_t* p) { return getLittle<std::uint32_t>(p); }
inline std::uint64_t get64(const std::uint8_t* p) { return getLittle<std::uint64_t>(p); }

// XXH3, 64 bits: the check of the header's parts and of each frame.
std::uint64_t check64(const std::uint8_t* bytes, std::size_t size);

// What a frame at the start of `bytes` is, of the `available` bytes there.
enum class FrameState {
    Whole,    // lengths agree and the check holds
    Damaged,  // lengths agree but the check fails: skip `size` bytes
    Broken,   // the length is no frame's: nothing after it can be followed
    Short,    // fewer bytes than the frame says it holds
};
struct Frame {
    FrameState state;
    std::size_t size = 0;  // the whole frame, when Whole or Damaged
};
Frame frameAt(const std::uint8_t* bytes, std::size_t available);
// The body of a frame that frameAt found Whole.
inline const std::uint8_t* frameBody(const std::uint8_t* frame) { return frame + kFrameLengthSize; }
inline std::size_t frameBodySize(const std::uint8_t* frame) { return get32(frame); }

}  // namespace tamarek::caselife::format
