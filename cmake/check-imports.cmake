# SPDX-License-Identifier: MIT

# Fails unless the executable EXE imports only DLLs that every Windows has,
# so that it runs as a single file: no C++ runtime or thread library DLL may
# be needed beside it. Run with cmake -DEXE=... -DOBJDUMP=... -P.
cmake_minimum_required(VERSION 3.25)
set(system_dlls kernel32.dll msvcrt.dll shell32.dll user32.dll advapi32.dll ntdll.dll)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers RESULT_VARIABLE dumped)
if(NOT dumped EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${EXE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "${EXE} imports no DLL at all; is it a Windows program?")
endif()
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${EXE} needs ${dll}, which Windows does not have")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
