# SPDX-FileCopyrightText: 2026 The Brivane developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A Debian package of the program: cmake --build build --target package
if(NOT (UNIX AND NOT APPLE) OR NOT BRV_BUILD_UI)
  return()
endif()

include(GNUInstallDirs)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/brivane)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" DESTINATION ${doc_dir})
# Installs packaging/NAME gzipped, as Debian keeps change logs and manual pages.
function(brv_install_gzipped name destination)
  set(out "${PROJECT_BINARY_DIR}/${name}.gz")
  add_custom_command(OUTPUT "${out}"
    COMMAND gzip -n -9 -c "${PROJECT_SOURCE_DIR}/packaging/${name}" > "${out}"
    DEPENDS "${PROJECT_SOURCE_DIR}/packaging/${name}" VERBATIM)
  add_custom_target(gzip_${name} ALL DEPENDS "${out}")
  install(FILES "${out}" DESTINATION ${destination})
endfunction()
brv_install_gzipped(changelog ${doc_dir})
brv_install_gzipped(brv.6 ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brivane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Brivane developers")
set(CPACK_PACKAGE_CONTACT "The Brivane developers <dev@brivane.fr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "French word-recognition game for young readers")
set(CPACK_PACKAGE_DESCRIPTION
    "Target words stand in a column on the left; words pop up one at a time at\n\
random places in a yellow play area. The child presses the left mouse button\n\
on a target word and the right one on any other; a sound says right or wrong,\n\
and a score line gives a mark out of 20. A teacher sets the pace, the number\n\
of words and targets, and the word list.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY brivane)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not bring: the X11 platform plugin, the faces that stand in for the
# Windows fonts and for a monospace system default, and the sounds of right and wrong answers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-comic-neue, fonts-liberation2, sound-theme-freedesktop")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
