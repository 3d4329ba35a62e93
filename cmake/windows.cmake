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

# The first file of a Debian package whose path matches a pattern, in
# `out`; empty when the package or such a file is not there.
function(quillpost_debian_file package pattern out)
  set(${out} "" PARENT_SCOPE)
  find_program(QUILLPOST_DPKG dpkg)
  mark_as_advanced(QUILLPOST_DPKG)
  if(NOT QUILLPOST_DPKG)
    return()
  endif()
  execute_process(COMMAND ${QUILLPOST_DPKG} -L ${package}
                  OUTPUT_VARIABLE files ERROR_QUIET RESULT_VARIABLE listed)
  if(listed EQUAL 0 AND files MATCHES "(^|\n)(${pattern})(\n|$)")
    set(${out} ${CMAKE_MATCH_2} PARENT_SCOPE)
  endif()
endfunction()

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

# The host's compiled libgtest is for Linux; Debian's googletest package
# ships the sources, which the Windows build compiles for the target.
function(quillpost_find_googletest_sources)
  if(NOT EXISTS "${QUILLPOST_GOOGLETEST_SOURCE}/CMakeLists.txt")
    quillpost_debian_file(googletest "[^\n]*/src/googletest" sources)
    if(NOT EXISTS "${sources}/CMakeLists.txt")
      set(sources "")
    endif()
    set(QUILLPOST_GOOGLETEST_SOURCE ${sources} CACHE PATH
        "GoogleTest sources, built for the target in the Windows build" FORCE)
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

  if(QUILLPOST_BUILD_TESTS AND NOT TARGET GTest::gtest)
    quillpost_find_googletest_sources()
    if(NOT QUILLPOST_GOOGLETEST_SOURCE)
      message(FATAL_ERROR "The Windows tests need GoogleTest's sources: install googletest "
                          "(tools/install-deps --windows does), or set "
                          "QUILLPOST_GOOGLETEST_SOURCE.")
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${QUILLPOST_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()

elseif(NOT WIN32 AND QUILLPOST_BUILD_TESTS)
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
    include(ExternalProject)
    ExternalProject_Add(quillpost_windows
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${CMAKE_BINARY_DIR}/windows
      CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
        -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        -DQUILLPOST_WERROR=${QUILLPOST_WERROR}
        -DQUILLPOST_WINE=${QUILLPOST_WINE}
        -DQUILLPOST_WINESERVER=${QUILLPOST_WINESERVER}
        -DQUILLPOST_GOOGLETEST_SOURCE=${QUILLPOST_GOOGLETEST_SOURCE}
      BUILD_ALWAYS ON
      INSTALL_COMMAND ""
    )
    enable_testing()
    # Each part runs the Windows build's tests on every core of this
    # machine, and tells the outer run so (PROCESSORS): it then starts
    # nothing else beside it and the machine is not overloaded.
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    foreach(part IN ITEMS unit e2e)
      if(part STREQUAL "e2e")
        set(select -R "^e2e\\.")
      else()
        set(select -E "^e2e\\.")
      endif()
      add_test(NAME windows.${part}
               COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR}/windows
                       --output-on-failure --no-tests=error -j ${cores} ${select})
      set_tests_properties(windows.${part} PROPERTIES PROCESSORS ${cores})
    endforeach()
  endif()
endif()
