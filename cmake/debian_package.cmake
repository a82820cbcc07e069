# The Debian package: `cpack -G DEB` in a release build directory makes
# vexlan-editor_<version>-<revision>_<arch>.deb of everything `cmake --install`
# installs, with the package's own files beside it.
set(CPACK_PACKAGE_NAME vexlan-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vexlan Editor developers")
set(CPACK_PACKAGE_CONTACT "Vexlan Editor developers <vexlan-editor@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode editor for a space strategy game's saved games")
set(CPACK_PACKAGE_DESCRIPTION
    "A keyboard-and-mouse editor, in a character-window interface, for the saved\n"
    "games SAVE1.GAM ... SAVE7.GAM of a turn-based space strategy game: the planet\n"
    "type, environment, mineral special, population, pollution, colonists,\n"
    "factories and bases of each colony. It runs in xterm and its kin, tmux,\n"
    "screen, the Linux console and over SSH, changes only the words of the colony\n"
    "it writes, and lists what the saved games hold with --list.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, as dpkg-shlibdeps finds them (none when linked statically).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A Debian revision makes the package non-native, so its changelog is
# changelog.Debian.gz; the program's own version stays PROJECT_VERSION.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(VEXLAN_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})

# What only the package carries: the copyright, the Debian changelog and the
# lintian overrides, in a component that `cmake --install` leaves out.
include(GNUInstallDirs)
set(debian_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/vexlan-editor)
configure_file(cmake/debian/changelog.in changelog.Debian @ONLY)
add_custom_command(OUTPUT changelog.Debian.gz
  COMMAND sh -c "gzip -9n < changelog.Debian > changelog.Debian.gz"
  DEPENDS ${PROJECT_BINARY_DIR}/changelog.Debian
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
install(FILES cmake/debian/copyright ${PROJECT_BINARY_DIR}/changelog.Debian.gz
        DESTINATION ${debian_doc} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES cmake/debian/lintian-overrides RENAME vexlan-editor
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        COMPONENT debian EXCLUDE_FROM_ALL)
# Everything `cmake --install` installs, and the package's own component.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

set(CPACK_GENERATOR DEB)
include(CPack)
