#include "store/program_folder.h"

#include <unistd.h>

#include <string>

namespace tamarek {

std::filesystem::path programFolder() {
    // /proc/self/exe names the program's file with its links resolved; the
    // buffer grows until the whole name fits.
    std::string name(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", name.data(), name.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < name.size()) {
            name.resize(static_cast<std::size_t>(length));
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace tamarek
