# SPDX-License-Identifier: MIT

# Where `cmake --install` puts quillpost, and the packages CPack makes of it.
#
# Linux: the usual prefix layout, bin/quillpost, the man pages (compressed,
# as Debian wants them), the sample board under share/quillpost/examples, and
# the README, FILE_ID.DIZ, copyright and changelog under share/doc/quillpost.
# The .deb is that tree below /usr.
#
# The zip and the tar.gz are unpacked by hand, often straight into the
# folder of a board that runs an older release. So their top holds only what
# an upgrade should replace: the two programs, the README with its pictures,
# LICENSE, FILE_ID.DIZ and the man pages as text (and as man pages in the
# tar.gz). The sample board, whose quillpost.ini and themes/ would overwrite
# a board's own, lives in sample-board/, the art board in sample-board/art/.
# tools/check-packages refuses an archive with a quillpost.ini or a themes/
# folder at its top. The tar.gz is the same folder as the zip, one level
# down in quillpost-<version>-linux-<arch>/, built from install rules of its
# own component, so a plain install and the .deb keep the prefix layout.
#
# The licence travels with every archive: LICENSE at the top of the zip and
# of the tar.gz folder; the copyright file (Debian's machine-readable form,
# the licence's text in it) in share/doc/quillpost of the .deb, where a .deb
# must carry it and where lintian wants no second copy, and beside LICENSE
# in the tar.gz.
#
# Every archive carries a FILE_ID.DIZ at its top, the description a BBS
# shows for a file in its file areas: at most 10 lines of 45 characters,
# plain ASCII, CR LF.

set(QUILLPOST_SAMPLE_BOARD
  ${CMAKE_CURRENT_SOURCE_DIR}/examples/quillpost.ini
  ${CMAKE_CURRENT_SOURCE_DIR}/examples/sample-bulletin.txt)
file(GLOB QUILLPOST_PICTURES ${CMAKE_CURRENT_SOURCE_DIR}/docs/*.png)
set(QUILLPOST_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package-files)

configure_file(${CMAKE_CURRENT_LIST_DIR}/FILE_ID.DIZ.in ${QUILLPOST_PACKAGE_FILES}/FILE_ID.DIZ
               @ONLY NEWLINE_STYLE CRLF)

file(GLOB QUILLPOST_MAN_PAGES ${CMAKE_CURRENT_SOURCE_DIR}/docs/*.1)

# The man pages as text for the archives (CR LF in the zip).
find_program(QUILLPOST_GROFF groff)
mark_as_advanced(QUILLPOST_GROFF)
set(QUILLPOST_MAN_TEXTS "")
if(NOT QUILLPOST_GROFF)
  # The release builds make the packages; a test build installs nothing.
  set(level STATUS)
  if(NOT QUILLPOST_BUILD_TESTS)
    set(level FATAL_ERROR)
  endif()
  message(${level} "No groff: the archives would lack the man pages as text; "
                   "apt-get install groff-base (tools/install-deps --packages).")
  set(QUILLPOST_MAN_PAGES_AS_TEXT "")
else()
  set(QUILLPOST_MAN_PAGES_AS_TEXT ${QUILLPOST_MAN_PAGES})
endif()
foreach(page IN LISTS QUILLPOST_MAN_PAGES_AS_TEXT)
  get_filename_component(name ${page} NAME_WE)
  set(output ${QUILLPOST_PACKAGE_FILES}/${name}.txt)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -DGROFF=${QUILLPOST_GROFF} -DSOURCE=${page}
                             -DOUTPUT=${output} -DCRLF=$<BOOL:${WIN32}>
                             -P ${CMAKE_CURRENT_LIST_DIR}/man-text.cmake
                     DEPENDS ${page} ${CMAKE_CURRENT_LIST_DIR}/man-text.cmake VERBATIM)
  list(APPEND QUILLPOST_MAN_TEXTS ${output})
endforeach()
add_custom_target(quillpost_man_texts ALL DEPENDS ${QUILLPOST_MAN_TEXTS})

# The folder an archive unpacks to, at `destination` (. in the zip, the
# top of the tar.gz's folder), as install rules of `component`.
function(quillpost_install_archive_folder component)
  set(options "")
  if(NOT component STREQUAL "Unspecified")
    set(options COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
  install(TARGETS quillpost quillpost-template RUNTIME DESTINATION . ${options})
  install(FILES README.md LICENSE ${QUILLPOST_PACKAGE_FILES}/FILE_ID.DIZ ${QUILLPOST_MAN_TEXTS}
          DESTINATION . ${options})
  install(FILES ${QUILLPOST_PICTURES} DESTINATION docs ${options})
  install(FILES ${QUILLPOST_SAMPLE_BOARD} DESTINATION sample-board ${options})
  install(DIRECTORY examples/themes DESTINATION sample-board ${options})
  install(DIRECTORY examples/art DESTINATION sample-board ${options} PATTERN "*.py" EXCLUDE)
endfunction()

if(WIN32)
  # The zip is the folder itself: `cmake --install` gives it as it unpacks.
  quillpost_install_archive_folder(Unspecified)
else()
  include(GNUInstallDirs)
  set(QUILLPOST_BOARD_DIR ${CMAKE_INSTALL_DATADIR}/quillpost/examples)
  set(QUILLPOST_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
  install(TARGETS quillpost quillpost-template RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The changelog's first entry is the release; it must be the version of
  # project(), or the .deb would carry a changelog of another release.
  set(changelog ${CMAKE_CURRENT_LIST_DIR}/debian/changelog)
  file(STRINGS ${changelog} entry LIMIT_COUNT 1)
  if(NOT entry MATCHES "^quillpost \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "cmake/debian/changelog begins with \"${entry}\", but the version "
                        "of project() is ${PROJECT_VERSION}: add an entry for it.")
  endif()

  # The man pages (every docs/*.1, one per program) and the changelog,
  # compressed as Debian wants them: gzip -9, without the name and time
  # stamp of the file inside.
  find_program(QUILLPOST_GZIP gzip REQUIRED)
  mark_as_advanced(QUILLPOST_GZIP)
  set(compressed "")
  foreach(source IN LISTS QUILLPOST_MAN_PAGES changelog)
    get_filename_component(name ${source} NAME)
    set(output ${QUILLPOST_PACKAGE_FILES}/${name}.gz)
    add_custom_command(OUTPUT ${output}
                       COMMAND ${QUILLPOST_GZIP} -9 -n -c ${source} > ${output}
                       DEPENDS ${source} VERBATIM)
    list(APPEND compressed ${output})
  endforeach()
  add_custom_target(quillpost_compressed_docs ALL DEPENDS ${compressed})
  list(FILTER compressed INCLUDE REGEX "\\.1\\.gz$")
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${QUILLPOST_PACKAGE_FILES}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
          DESTINATION ${QUILLPOST_DOC_DIR})
  install(FILES ${QUILLPOST_SAMPLE_BOARD} DESTINATION ${QUILLPOST_BOARD_DIR})
  install(DIRECTORY examples/themes DESTINATION ${QUILLPOST_BOARD_DIR})
  # The art board: templates made by quillpost-template from one art file.
  install(DIRECTORY examples/art DESTINATION ${QUILLPOST_BOARD_DIR} PATTERN "*.py" EXCLUDE)
  # The README shows the pictures by their path below docs/.
  install(FILES README.md ${QUILLPOST_PACKAGE_FILES}/FILE_ID.DIZ DESTINATION ${QUILLPOST_DOC_DIR})
  install(FILES ${QUILLPOST_PICTURES} DESTINATION ${QUILLPOST_DOC_DIR}/docs)

  # The tar.gz's folder (component archive, left out of a plain install).
  quillpost_install_archive_folder(archive)
  install(FILES ${QUILLPOST_MAN_PAGES} ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION .
          COMPONENT archive EXCLUDE_FROM_ALL)
endif()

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
  set(CPACK_GENERATOR DEB TGZ)
  if(NOT QUILLPOST_PACKAGE_ARCH)  # the ARM toolchain files set it
    set(QUILLPOST_PACKAGE_ARCH ${CMAKE_SYSTEM_PROCESSOR})
  endif()
  set(CPACK_PACKAGE_FILE_NAME quillpost-${PROJECT_VERSION}-linux-${QUILLPOST_PACKAGE_ARCH})
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)

# The .deb: quillpost_<version>_<architecture>.deb. A native build packs for
# the host's architecture (CPack asks dpkg), a cross build for its target.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
if(QUILLPOST_DEBIAN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${QUILLPOST_DEBIAN_ARCH})
endif()
set(QUILLPOST_MAINTAINER "quillpost developers <quillpost@users.noreply.invalid>" CACHE STRING
    "Maintainer of the .deb, as in cmake/debian/changelog")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLPOST_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description; the synopsis is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[quillpost renders a plain text file into the blank bulletin screen of
every variant (80, 132 and 160 columns, ANSI and ASCII) of every theme
of a Mystic BBS as the next bulletin, and keeps every theme in step:
it lists the bulletins with their titles, deletes, replaces and moves
one everywhere, renders them all again from their kept texts, and
shows a bulletin as the callers see it. Every change is all or
nothing, also when it is interrupted. quillpost-template makes the
blank templates of a theme from ANSI art.

One installed program serves many boards: a symbolic link to it in a
board's folder reads the quillpost.ini of that folder. A sample board is
in /usr/share/quillpost/examples.]])
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Per generator (CPack reads cpack-generator.cmake once for each): the
# tar.gz is the archive component alone; the .deb is the plain install with
# lintian's overrides, which a plain install has no use for.
if(NOT WIN32)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillpost
          COMPONENT debian EXCLUDE_FROM_ALL)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack-generator.cmake.in
               ${CMAKE_BINARY_DIR}/cpack-generator.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack-generator.cmake)
include(CPack)
