# SPDX-License-Identifier: MIT

# A man page as plain text, for the archives: a Windows sysop has no man,
# and a text file beside the program reads anywhere. Run as
#   cmake -DGROFF=... -DSOURCE=page.1 -DOUTPUT=page.txt [-DCRLF=ON] -P man-text.cmake
# grotty's -c -b -o -u leave out the overstrikes and escape sequences that
# a terminal pager would turn into bold and underline.
execute_process(COMMAND ${GROFF} -man -Tutf8 -P-c -P-b -P-o -P-u ${SOURCE}
                OUTPUT_VARIABLE text RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR errors)
  message(FATAL_ERROR "groff could not format ${SOURCE}: ${errors}")
endif()
if(CRLF)
  string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE ${OUTPUT} "${text}")
