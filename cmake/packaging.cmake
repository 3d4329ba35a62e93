# Where `cmake --install` puts quillpost, and the packages CPack makes of it.
#
# Linux: the usual prefix layout, bin/quillpost, the man page, the sample
# board under share/quillpost/examples and the README under share/doc.
# Windows: the zip is a ready board folder. quillpost reads quillpost.ini
# beside its own executable, so quillpost.exe, the sample quillpost.ini and its
# templates all go to the top of the zip and work where it is unpacked.

set(QUILLPOST_SAMPLE_BOARD
  ${CMAKE_CURRENT_SOURCE_DIR}/examples/quillpost.ini
  ${CMAKE_CURRENT_SOURCE_DIR}/examples/sample-bulletin.txt)
file(GLOB QUILLPOST_PICTURES ${CMAKE_CURRENT_SOURCE_DIR}/docs/*.png)

if(WIN32)
  set(QUILLPOST_BOARD_DIR .)
  set(QUILLPOST_DOC_DIR .)
  install(TARGETS quillpost quillpost-template RUNTIME DESTINATION .)
else()
  include(GNUInstallDirs)
  set(QUILLPOST_BOARD_DIR ${CMAKE_INSTALL_DATADIR}/quillpost/examples)
  set(QUILLPOST_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
  install(TARGETS quillpost quillpost-template RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES docs/quillpost.1 docs/quillpost-template.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES ${QUILLPOST_SAMPLE_BOARD} DESTINATION ${QUILLPOST_BOARD_DIR})
install(DIRECTORY examples/themes DESTINATION ${QUILLPOST_BOARD_DIR})
# The art board: templates made by quillpost-template from one art file.
install(DIRECTORY examples/art DESTINATION ${QUILLPOST_BOARD_DIR} PATTERN "*.py" EXCLUDE)
# The README shows the pictures by their path below docs/.
install(FILES README.md DESTINATION ${QUILLPOST_DOC_DIR})
install(FILES ${QUILLPOST_PICTURES} DESTINATION ${QUILLPOST_DOC_DIR}/docs)

set(CPACK_PACKAGE_NAME quillpost)
set(CPACK_PACKAGE_VENDOR quillpost)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_README ${CMAKE_CURRENT_SOURCE_DIR}/README.md)
# The version comes from project(); CPack takes it from there.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quillpost-${PROJECT_VERSION}-windows-x64)
  # Unpacked into an empty folder, the zip is the board's quillpost folder.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME quillpost-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
