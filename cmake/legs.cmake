# SPDX-License-Identifier: MIT

# Optional legs of the test suite: parts that run when their tools are on
# the machine (the Windows build under Wine, the ARM builds under qemu, ...).
#
# A leg's switch is a cache variable: AUTO (run the leg when its tools are
# found, skip it otherwise), ON (the leg must run: missing tools stop the
# configure with one sentence saying what to install) or OFF. Its default
# comes from the environment variable of the same name, which is how CI
# turns every leg ON.
#
# A skipped leg says so twice: in one line at configure time, and as a test
# that ctest reports as Skipped, whose name gives the reason. A green run
# thus never hides a leg that did not run.
#
# Use:
#   quillpost_leg_switch(QUILLPOST_FOO_LEG "Also build and test foo")
#   if(NOT QUILLPOST_FOO_LEG STREQUAL "OFF")
#     find_program(QUILLPOST_FOO_TOOL foo-tool)
#   endif()
#   quillpost_leg(QUILLPOST_FOO_LEG RESULT foo_runs TEST foo TITLE "Foo leg"
#                 INSTALL --foo
#                 NEEDS QUILLPOST_FOO_TOOL foo-tool foo-package
#                       <variable> <what it is> <Debian package> ...)
#   if(foo_runs)
#     ... add the leg's tests ...
#   endif()
#
# The sentences of legs that are ON but cannot run are gathered in the
# global property QUILLPOST_LEGS_MISSING and raised by the last lines of the
# top-level CMakeLists.txt, where the message is the sentence alone: raised
# from inside a function, CMake would add a call stack to it.

# Defines the switch of a leg (AUTO, ON or OFF), its default taken from the
# environment variable of the same name.
function(quillpost_leg_switch switch doc)
  set(default AUTO)
  if(DEFINED ENV{${switch}})
    set(default $ENV{${switch}})
  endif()
  set(${switch} ${default} CACHE STRING "${doc}: AUTO (when its tools are found), ON, OFF")
  set_property(CACHE ${switch} PROPERTY STRINGS AUTO ON OFF)
endfunction()

# Joins a list as "a", "a and b", "a, b and c" into `out`.
function(quillpost_leg_join out)
  set(items ${ARGN})
  list(POP_BACK items last)
  if(items)
    list(JOIN items ", " head)
    set(${out} "${head} and ${last}" PARENT_SCOPE)
  else()
    set(${out} "${last}" PARENT_SCOPE)
  endif()
endfunction()

# A test that ctest reports as Skipped, named "<test>: skipped, <reason>".
function(quillpost_leg_skipped_test test reason)
  enable_testing()
  set(name "${test}: skipped, ${reason}")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "leg not run: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "leg not run")
endfunction()

# Decides whether a leg runs; sets RESULT to TRUE when the caller should add
# it. NEEDS takes triples: a variable that holds the found tool (a path, or
# any true value), what the tool is called in messages, and the Debian
# package that provides it. A path that is no longer there counts as
# missing (a cached tool whose package was removed since).
function(quillpost_leg switch)
  cmake_parse_arguments(PARSE_ARGV 1 leg "" "RESULT;TEST;TITLE;INSTALL" "NEEDS")
  set(${leg_RESULT} FALSE PARENT_SCOPE)
  string(TOUPPER "${${switch}}" value)

  if(NOT value STREQUAL "AUTO" AND NOT value)
    message(STATUS "${leg_TITLE} skipped: switched off (${switch}=${value})")
    quillpost_leg_skipped_test(${leg_TEST} "switched off by ${switch}")
    return()
  endif()

  set(missing "")
  set(packages "")
  set(needs ${leg_NEEDS})
  while(needs)
    list(POP_FRONT needs variable what package)
    set(found "${${variable}}")
    if(NOT found OR (IS_ABSOLUTE "${found}" AND NOT EXISTS "${found}"))
      list(APPEND missing "${what}")
      list(APPEND packages "${package}")
    endif()
  endwhile()

  if(NOT missing)
    set(${leg_RESULT} TRUE PARENT_SCOPE)
    return()
  endif()

  set(script tools/install-deps)
  if(leg_INSTALL)
    string(APPEND script " ${leg_INSTALL}")
  endif()
  list(REMOVE_DUPLICATES packages)
  quillpost_leg_join(what ${missing})
  list(JOIN packages " " install)
  if(value STREQUAL "AUTO")
    message(STATUS "${leg_TITLE} skipped: no ${what} "
                   "(apt-get install ${install}, or ${script})")
    quillpost_leg_skipped_test(${leg_TEST} "no ${what}")
  else()
    string(CONCAT sentence
      "The ${leg_TITLE} is switched on (${switch}=${value}) but needs ${what}: "
      "install ${install} (${script} does), "
      "or configure with -D${switch}=AUTO to skip it.")
    set_property(GLOBAL APPEND PROPERTY QUILLPOST_LEGS_MISSING "${sentence}")
  endif()
endfunction()
