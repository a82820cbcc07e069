# The Debian package: `cpack -G DEB` in a release build directory makes
# vexlan-editor_<version>_<arch>.deb of everything `cmake --install` installs.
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
set(CPACK_GENERATOR DEB)
include(CPack)
