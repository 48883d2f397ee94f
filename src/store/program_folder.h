// The folder this program's own file is in, found without Qt: a command line
// that never makes a QCoreApplication looks for its shipped files there.
// program_folder_linux.cpp and program_folder_windows.cpp.
#pragma once

#include <filesystem>

namespace tamarek {

// Empty when the system cannot say.
std::filesystem::path programFolder();

}  // namespace tamarek
