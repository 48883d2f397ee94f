// When a file was last written, finely enough to tell two writes apart that
// leave its size as it was: the watch and the table compare it with the
// last look. MinGW's std::filesystem::last_write_time has whole seconds
// only (it reads _wstat64), so on Windows it is read from the file system's
// own 100-nanosecond time; elsewhere it is the nanoseconds of stat.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace tamarek::board {

// The time in ticks of the system's own (only compared for equality), or 0
// with `error` set.
std::int64_t lastWriteTicks(const std::filesystem::path& file, std::error_code& error);

}  // namespace tamarek::board
