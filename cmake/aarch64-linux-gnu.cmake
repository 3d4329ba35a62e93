# SPDX-License-Identifier: MIT

# Cross-builds quillpost for 64-bit ARM Linux (Raspberry Pi OS 64-bit and
# other arm64 systems) with Debian's cross compiler (g++-aarch64-linux-gnu).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(QUILLPOST_CROSS_TRIPLET aarch64-linux-gnu)
set(QUILLPOST_DEBIAN_ARCH arm64)
set(QUILLPOST_PACKAGE_ARCH aarch64)
set(QUILLPOST_QEMU_NAME qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
