# SPDX-License-Identifier: MIT

# The part of the ARM Linux toolchain files that they share; each sets
# CMAKE_SYSTEM_PROCESSOR, the compiler's triplet, the Debian architecture
# of its packages, the architecture in the names of its archives and the
# name of the qemu-user program that runs its programs, then includes this
# file.
set(CMAKE_SYSTEM_NAME Linux)

find_program(QUILLPOST_CROSS_CXX ${QUILLPOST_CROSS_TRIPLET}-g++)
find_program(QUILLPOST_CROSS_CC ${QUILLPOST_CROSS_TRIPLET}-gcc)
if(NOT QUILLPOST_CROSS_CXX OR NOT QUILLPOST_CROSS_CC)
  message(FATAL_ERROR "The ${CMAKE_SYSTEM_PROCESSOR} build needs ${QUILLPOST_CROSS_TRIPLET}-g++: "
                      "install g++-${QUILLPOST_CROSS_TRIPLET} (tools/install-deps --arm does).")
endif()
set(CMAKE_CXX_COMPILER ${QUILLPOST_CROSS_CXX})
set(CMAKE_C_COMPILER ${QUILLPOST_CROSS_CC})  # GoogleTest's project enables C

# The target's headers and libraries live in /usr/<triplet>. Nothing of the
# host but its programs (Python for the end-to-end tests) may be found, or
# an x86-64 library would be linked into an ARM program.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLPOST_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libc, libgcc and libstdc++ go into the executable: one file that runs on
# any Linux of its architecture, whatever the versions of its libraries,
# and under qemu-user without the target's libraries.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
