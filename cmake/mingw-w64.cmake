# Cross-compiling for 64-bit Windows with Debian's MinGW-w64
# (g++-mingw-w64-x86-64-posix: the -win32 thread model has no std::thread).
# Programs built with it are run under wine (scripts/wine-run.sh) when ctest
# or a custom command runs them here.
#
# TAMAREK_MINGW_PREFIX names the folder of the cross-built libraries (Qt,
# zint, libpq, OpenSSL, libxlsxwriter, GoogleTest) that scripts/windows-build.sh
# makes; packages and libraries are then looked up there and in MinGW's own
# folder only, never among the Linux ones in /usr.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
if(TAMAREK_MINGW_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TAMAREK_MINGW_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${TAMAREK_MINGW_PREFIX})
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  # Qt's moc, rcc and uic are Debian's own (qt6-base-dev), of the same version.
  if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
  endif()
  # pkg-config (libxlsxwriter's .pc) reads the cross folder, not /usr.
  set(ENV{PKG_CONFIG_LIBDIR} ${TAMAREK_MINGW_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAMAREK_MINGW_PREFIX)
endif()

# The copy of this file in the libraries' cache has no scripts beside it: the
# libraries' own builds never run a Windows program.
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
  set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
endif()
