# SPDX-License-Identifier: MIT

# Fails unless PROGRAM is a statically linked ELF program: no program
# interpreter (the dynamic loader) and no shared library it needs. Run as
# cmake -DPROGRAM=<file> -DREADELF=<readelf> -P check-static.cmake.
execute_process(COMMAND ${READELF} --program-headers --dynamic ${PROGRAM}
                OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} could not read ${PROGRAM}")
endif()
if(headers MATCHES "INTERP|\\(NEEDED\\)")
  message(FATAL_ERROR "${PROGRAM} is linked dynamically:\n${headers}")
endif()
message(STATUS "${PROGRAM} needs no loader and no shared library")
