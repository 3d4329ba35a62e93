# SPDX-License-Identifier: MIT

# Cross-builds quillpost for 32-bit ARM Linux with hardware floating point
# (Raspberry Pi OS 32-bit on ARMv7 and later boards) with Debian's cross
# compiler (g++-arm-linux-gnueabihf). Its C and C++ libraries are built for
# ARMv7, so the program does not run on the ARMv6 boards (Pi 1, Zero).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(QUILLPOST_CROSS_TRIPLET arm-linux-gnueabihf)
set(QUILLPOST_DEBIAN_ARCH armhf)
set(QUILLPOST_PACKAGE_ARCH armhf)
set(QUILLPOST_QEMU_NAME qemu-arm)
# GCC notes that the passing of some 8-byte aligned records changed in its
# version 7.1; everything here is built by one compiler into one static
# program, so that old ABI never meets this one.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
