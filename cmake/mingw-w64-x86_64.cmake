# Cross-compiles for 64-bit Windows with Debian's mingw-w64: the compilers with POSIX threads,
# which std::thread and std::mutex need, and the libraries of one prefix, which scripts/windows
# builds from Debian's own sources and passes as TALVEK_WINDOWS_PREFIX. Nothing of the build
# machine's own headers, libraries or pkg-config files is seen.
set(CMAKE_SYSTEM_NAME Windows)
# AMD64, as Windows itself names it: libjpeg-turbo picks its SIMD code by this name.
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)

# try_compile projects get the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TALVEK_WINDOWS_PREFIX)
if(NOT TALVEK_WINDOWS_PREFIX)
  message(FATAL_ERROR "TALVEK_WINDOWS_PREFIX is not set: scripts/windows builds the libraries "
                      "and passes their prefix (the windows preset reads it from the "
                      "TALVEK_WINDOWS_DEPS environment variable)")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${TALVEK_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's files alone, and every library is static, so each one's private
# libraries are linked too.
set(ENV{PKG_CONFIG_LIBDIR} ${TALVEK_WINDOWS_PREFIX}/lib/pkgconfig:${TALVEK_WINDOWS_PREFIX}/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static CACHE STRING "What pkg-config is always given")

# One executable with the C and C++ runtimes and the thread library inside, so the game needs no
# DLL of the compiler's next to it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
