# SPDX-License-Identifier: MIT

# What the cross builds (Windows, ARM Linux) have in common: finding files
# of Debian packages, GoogleTest built from its sources for the target, and
# the cross build as a leg of a native build's tests.
include_guard(GLOBAL)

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

# The host's compiled libgtest is for the host; Debian's googletest package
# ships the sources, which a cross build compiles for its target.
function(quillpost_find_googletest_sources)
  if(NOT EXISTS "${QUILLPOST_GOOGLETEST_SOURCE}/CMakeLists.txt")
    quillpost_debian_file(googletest "[^\n]*/src/googletest" sources)
    if(NOT EXISTS "${sources}/CMakeLists.txt")
      set(sources "")
    endif()
    set(QUILLPOST_GOOGLETEST_SOURCE ${sources} CACHE PATH
        "GoogleTest sources, built for the target in a cross build" FORCE)
  endif()
endfunction()

# GoogleTest for the target of a cross build, from its sources. `what`
# names the tests in the message, `install` the install-deps leg.
function(quillpost_googletest_from_sources what install)
  if(TARGET GTest::gtest)
    return()
  endif()
  quillpost_find_googletest_sources()
  if(NOT QUILLPOST_GOOGLETEST_SOURCE)
    message(FATAL_ERROR "The ${what} tests need GoogleTest's sources: install googletest "
                        "(tools/install-deps ${install} does), or set "
                        "QUILLPOST_GOOGLETEST_SOURCE.")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QUILLPOST_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endfunction()

# The number of cores this process may use, in `out`: under taskset or a
# cgroup's cpuset that is fewer than the machine has, and CMake's
# NUMBER_OF_LOGICAL_CORES counts the machine's. nproc asks the system for
# the process's own; where there is none, the machine's count stands.
function(quillpost_usable_cores out)
  find_program(QUILLPOST_NPROC nproc)
  mark_as_advanced(QUILLPOST_NPROC)
  set(cores "")
  if(QUILLPOST_NPROC)
    execute_process(COMMAND ${QUILLPOST_NPROC} OUTPUT_VARIABLE cores ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(NOT cores MATCHES "^[1-9][0-9]*$")
    quillpost_usable_cores(cores)
  endif()
  set(${out} ${cores} PARENT_SCOPE)
endfunction()

# A cross build as a leg of the native build: configured and built as an
# external project in <build>/<name> with the same build type and warnings,
# its unit and end-to-end tests run as the two tests <name>.unit and
# <name>.e2e of the native build. TOOLCHAIN is a file of cmake/, ARGS are
# further cache settings, UNIT_JOBS how many of the leg's unit tests are
# worth running at once (four unless given).
function(quillpost_cross_leg name)
  cmake_parse_arguments(PARSE_ARGV 1 leg "" "TOOLCHAIN;UNIT_JOBS" "ARGS")
  include(ExternalProject)
  ExternalProject_Add(quillpost_${name}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/${name}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/${leg_TOOLCHAIN}
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      # No debug information: the leg's tests run under Wine or qemu, where
      # no debugger is at hand, and it is a quarter of the leg's build time.
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
      -DQUILLPOST_UNITY_TESTS=ON
      -DQUILLPOST_WERROR=${QUILLPOST_WERROR}
      -DQUILLPOST_GOOGLETEST_SOURCE=${QUILLPOST_GOOGLETEST_SOURCE}
      # The comparison with OpenSSL is the native build's: the target has no
      # libcrypto here, and CI's switch for the native leg must not reach it.
      -DQUILLPOST_OPENSSL_LEG=OFF
      ${leg_ARGS}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
  )
  enable_testing()
  # Each part runs the cross build's tests a few at a time and tells the
  # outer run how many (PROCESSORS), so that on a machine of many cores the
  # three legs go side by side with each other and with the native tests,
  # and a machine of few cores is not overloaded. Four is what a part has
  # use for: an e2e part's longest module (the bad inputs, under Wine or
  # qemu) takes about as long as all the others on four cores. The two
  # parts of a leg go side by side as well: each records its run (ctest's
  # Testing/ folder) in a folder of its own, the e2e part in the one of the
  # e2e tests, tests/; under Wine the wrapper starts the programs of both in
  # the one prefix under its lock.
  quillpost_usable_cores(cores)
  if(NOT leg_UNIT_JOBS)
    set(leg_UNIT_JOBS 4)
  endif()
  foreach(part IN ITEMS unit e2e)
    if(part STREQUAL "e2e")
      set(select --test-dir ${CMAKE_BINARY_DIR}/${name}/tests -R "^e2e\\.")
      set(jobs 4)
    else()
      set(select --test-dir ${CMAKE_BINARY_DIR}/${name} -E "^e2e\\.")
      set(jobs ${leg_UNIT_JOBS})
    endif()
    if(jobs GREATER cores)
      set(jobs ${cores})
    endif()
    add_test(NAME ${name}.${part}
             COMMAND ${CMAKE_CTEST_COMMAND} ${select} --output-on-failure --no-tests=error
                     -j ${jobs})
    set_tests_properties(${name}.${part} PROPERTIES PROCESSORS ${jobs})
  endforeach()
endfunction()
