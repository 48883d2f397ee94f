#include "board/write_time.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tamarek::board {

std::int64_t lastWriteTicks(const std::filesystem::path& file, std::error_code& error) {
    error.clear();
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) {
        error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
        return 0;
    }
    return (static_cast<std::int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           static_cast<std::int64_t>(data.ftLastWriteTime.dwLowDateTime);
#else
    const auto time = std::filesystem::last_write_time(file, error);
    return error ? 0 : static_cast<std::int64_t>(time.time_since_epoch().count());
#endif
}

}  // namespace tamarek::board
