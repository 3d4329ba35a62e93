# SPDX-License-Identifier: MIT

# The ARM Linux side of the build (aarch64 and armhf, for the Raspberry Pi),
# in two roles, as cmake/windows.cmake has them for Windows.
#
# In an ARM build (cross-built with Debian's cross compilers, see
# aarch64-linux-gnu.cmake and arm-linux-gnueabihf.cmake): every test runs
# the ARM programs under qemu-user, and GoogleTest is built from source for
# the target. The programs are static, so qemu needs none of the target's
# libraries.
#
# In a native Linux build on a host that has the cross compilers and
# qemu-user: each ARM build is added as an external project in
# <build>/aarch64 and <build>/armhf, and its unit and end-to-end tests
# become tests of the native build.

include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

if(CMAKE_CROSSCOMPILING AND QUILLPOST_QEMU_NAME)
  if(QUILLPOST_BUILD_TESTS)
    find_program(QUILLPOST_QEMU ${QUILLPOST_QEMU_NAME} DOC "qemu-user for the target")
    if(NOT QUILLPOST_QEMU)
      message(FATAL_ERROR "The ${CMAKE_SYSTEM_PROCESSOR} tests run under ${QUILLPOST_QEMU_NAME}, "
                          "which was not found: install qemu-user (tools/install-deps --arm "
                          "does), or configure with -DQUILLPOST_BUILD_TESTS=OFF.")
    endif()
    # Picked up by every executable target made after this point, which is
    # how gtest_discover_tests and add_test start the unit tests.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLPOST_QEMU})
    if(NOT QUILLPOST_TEST_RUNNER)
      set(QUILLPOST_TEST_RUNNER ${QUILLPOST_QEMU})
    endif()
    quillpost_googletest_from_sources(${CMAKE_SYSTEM_PROCESSOR} --arm)
    # What makes the one file run on any board: no loader, no library.
    if(CMAKE_READELF)
      enable_testing()
      add_test(NAME quillpost_needs_no_shared_library
               COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quillpost>
                       -DREADELF=${CMAKE_READELF} -P ${CMAKE_CURRENT_LIST_DIR}/check-static.cmake)
    endif()
  endif()

elseif(NOT CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND QUILLPOST_BUILD_TESTS)
  quillpost_leg_switch(QUILLPOST_ARM_LEG
                       "Also build the ARM Linux programs (aarch64, armhf) and test them under qemu-user")
  if(NOT QUILLPOST_ARM_LEG STREQUAL "OFF")
    quillpost_find_googletest_sources()
  endif()
  foreach(leg IN ITEMS "aarch64 aarch64-linux-gnu qemu-aarch64"
                       "armhf arm-linux-gnueabihf qemu-arm")
    string(REPLACE " " ";" leg ${leg})
    list(GET leg 0 name)
    list(GET leg 1 triplet)
    list(GET leg 2 qemu)
    string(TOUPPER ${name} upper)
    if(NOT QUILLPOST_ARM_LEG STREQUAL "OFF")
      find_program(QUILLPOST_${upper}_CXX ${triplet}-g++)
      find_program(QUILLPOST_${upper}_QEMU ${qemu})
    endif()
    quillpost_leg(QUILLPOST_ARM_LEG RESULT leg_runs TEST ${name} TITLE "${name} leg"
                  INSTALL --arm
                  NEEDS QUILLPOST_${upper}_CXX ${triplet}-g++ g++-${triplet}
                        QUILLPOST_${upper}_QEMU ${qemu} qemu-user
                        QUILLPOST_GOOGLETEST_SOURCE "GoogleTest's sources" googletest)
    if(leg_runs)
      message(STATUS "${name} leg: building quillpost in ${CMAKE_BINARY_DIR}/${name}, "
                     "tests under ${QUILLPOST_${upper}_QEMU}")
      quillpost_cross_leg(${name} TOOLCHAIN ${triplet}.cmake
                          ARGS -DQUILLPOST_QEMU=${QUILLPOST_${upper}_QEMU})
    endif()
  endforeach()
endif()
