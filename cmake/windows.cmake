# SPDX-License-Identifier: MIT

# The Windows side of the build, in two roles.
#
# In the Windows build (cross-built with MinGW-w64, see
# mingw-w64-x86_64.cmake): every test runs the Windows programs under Wine,
# through a wrapper that keeps a Wine prefix of its own in the build tree,
# and GoogleTest is built from source for the target.
#
# In a native build on a host that has MinGW-w64 and Wine: the Windows
# build is added as an external project in <build>/windows, and its unit
# and end-to-end tests become two tests of the native build, so that the
# one test command of the README covers both platforms.

include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

# Wine's 64-bit loader. Debian's wine64 package keeps it outside PATH; a
# wine64 or wine on PATH serves as well.
function(quillpost_find_wine)
  if(NOT QUILLPOST_WINE)
    quillpost_debian_file(wine64 "[^\n]*/lib/[^\n]*/wine64" loader)
    if(loader)
      set(QUILLPOST_WINE ${loader} CACHE FILEPATH "Wine's 64-bit loader")
    endif()
  endif()
  find_program(QUILLPOST_WINE NAMES wine64 wine DOC "Wine's 64-bit loader")
  if(QUILLPOST_WINE)
    get_filename_component(dir ${QUILLPOST_WINE} DIRECTORY)
    find_program(QUILLPOST_WINESERVER NAMES wineserver64 wineserver HINTS ${dir}
                 DOC "Wine's server")
  endif()
endfunction()

if(WIN32 AND CMAKE_CROSSCOMPILING)
  if(QUILLPOST_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    quillpost_find_wine()
    if(NOT QUILLPOST_WINE OR NOT QUILLPOST_WINESERVER)
      message(FATAL_ERROR "The Windows tests run under Wine, and no Wine was found: "
                          "install wine64 (tools/install-deps --windows does), or configure "
                          "with -DQUILLPOST_BUILD_TESTS=OFF.")
    endif()
    set(QUILLPOST_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
                   @ONLY)
    # Picked up by every executable target made after this point, which is
    # how gtest_discover_tests and add_test start the unit tests.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
    # The prefix is made by the build, once, before the unit tests are
    # listed through Wine (a fresh prefix takes a while).
    add_custom_command(OUTPUT ${QUILLPOST_WINE_PREFIX}/.quillpost-ready
                       COMMAND ${CMAKE_BINARY_DIR}/wine-run --prepare
                       COMMENT "Making the Wine prefix")
    add_custom_target(quillpost_wine_prefix ALL
                      DEPENDS ${QUILLPOST_WINE_PREFIX}/.quillpost-ready)
  endif()
  if(QUILLPOST_BUILD_TESTS AND CMAKE_OBJDUMP)
    enable_testing()
    add_test(NAME quillpost.exe_needs_no_dll_beside_it
             COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:quillpost> -DOBJDUMP=${CMAKE_OBJDUMP}
                     -P ${CMAKE_CURRENT_LIST_DIR}/check-imports.cmake)
  endif()
  if(QUILLPOST_BUILD_TESTS AND NOT QUILLPOST_TEST_RUNNER)
    set(QUILLPOST_TEST_RUNNER ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()

  if(QUILLPOST_BUILD_TESTS)
    quillpost_googletest_from_sources(Windows --windows)
  endif()

elseif(NOT WIN32 AND NOT CMAKE_CROSSCOMPILING AND QUILLPOST_BUILD_TESTS)
  # CI sets the environment variable to ON, so that a missing toolchain
  # fails the run instead of leaving the leg out.
  quillpost_leg_switch(QUILLPOST_WINDOWS_LEG "Also build and test the Windows program")
  if(NOT QUILLPOST_WINDOWS_LEG STREQUAL "OFF")
    find_program(QUILLPOST_HOST_MINGW_CXX x86_64-w64-mingw32-g++)
    quillpost_find_wine()
    quillpost_find_googletest_sources()
  endif()
  quillpost_leg(QUILLPOST_WINDOWS_LEG RESULT windows_leg_runs TEST windows TITLE "Windows leg"
                INSTALL --windows
                NEEDS QUILLPOST_HOST_MINGW_CXX x86_64-w64-mingw32-g++ g++-mingw-w64-x86-64
                      QUILLPOST_WINE Wine wine64
                      QUILLPOST_WINESERVER "Wine's server" wine64
                      QUILLPOST_GOOGLETEST_SOURCE "GoogleTest's sources" googletest)
  if(windows_leg_runs)
    message(STATUS "Windows leg: building quillpost.exe in ${CMAKE_BINARY_DIR}/windows, "
                   "tests under ${QUILLPOST_WINE}")
    # Its unit tests are two programs under Wine (each suite one process).
    quillpost_cross_leg(windows TOOLCHAIN mingw-w64-x86_64.cmake UNIT_JOBS 2
                        ARGS -DQUILLPOST_WINE=${QUILLPOST_WINE}
                             -DQUILLPOST_WINESERVER=${QUILLPOST_WINESERVER})
  endif()
endif()
