# Cross compiling for Windows x64 with Debian's mingw-w64 (the POSIX-threads variant, so the
# C++ thread library works), every runtime library linked in statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LW_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LW_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LW_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${LW_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LW_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLL beside the programs and modules: libgcc, libstdc++ and winpthread go inside.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
