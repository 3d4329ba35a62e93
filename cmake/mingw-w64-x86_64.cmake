# SPDX-License-Identifier: MIT

# Cross-builds quillpost.exe for 64-bit Windows with MinGW-w64 (Debian:
# g++-mingw-w64-x86-64). Every executable is linked statically, so
# quillpost.exe is one file that needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILLPOST_MINGW_TRIPLET x86_64-w64-mingw32)
# The POSIX thread model first: only with it does libstdc++ have std::mutex,
# which GoogleTest needs. quillpost itself uses no threads.
find_program(QUILLPOST_MINGW_CXX NAMES ${QUILLPOST_MINGW_TRIPLET}-g++-posix
             ${QUILLPOST_MINGW_TRIPLET}-g++ REQUIRED)
find_program(QUILLPOST_MINGW_CC NAMES ${QUILLPOST_MINGW_TRIPLET}-gcc-posix
             ${QUILLPOST_MINGW_TRIPLET}-gcc REQUIRED)
find_program(QUILLPOST_MINGW_WINDRES ${QUILLPOST_MINGW_TRIPLET}-windres)
set(CMAKE_CXX_COMPILER ${QUILLPOST_MINGW_CXX})
set(CMAKE_C_COMPILER ${QUILLPOST_MINGW_CC})  # GoogleTest's project enables C
if(QUILLPOST_MINGW_WINDRES)
  set(CMAKE_RC_COMPILER ${QUILLPOST_MINGW_WINDRES})
endif()

# The target's headers and libraries live in <prefix>/<triplet> beside the
# compiler's bin directory. Nothing of the host but its programs (Python
# for the end-to-end tests) may be found, or a Linux library would be
# linked into a Windows program.
get_filename_component(_quillpost_mingw_bin ${QUILLPOST_MINGW_CXX} DIRECTORY)
get_filename_component(_quillpost_mingw_root ${_quillpost_mingw_bin}/../${QUILLPOST_MINGW_TRIPLET}
                       ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH ${_quillpost_mingw_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into the executable instead of DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
