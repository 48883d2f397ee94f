#include "store/program_folder.h"

#include <windows.h>

#include <string>

namespace tamarek {

std::filesystem::path programFolder() {
    // A name that does not fit is cut to the buffer's size, which is then
    // made larger: a folder's name may be longer than MAX_PATH.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace tamarek
