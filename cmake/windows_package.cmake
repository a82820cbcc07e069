# The Windows zip: `cpack -G ZIP` in a cross build directory makes
# vexlan-editor-<version>-windows-x86_64.zip of the editor, the sample tool
# in extras\, a README for Windows players and a short note on how to start
# it, as text files with Windows line ends. The full README stays in the
# source tree.
set(windows_text ${PROJECT_BINARY_DIR}/windows-text)
file(MAKE_DIRECTORY ${windows_text})
function(vexlan_windows_text source name)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${windows_text}/${name} "${text}")
  install(FILES ${windows_text}/${name} DESTINATION .)
endfunction()
configure_file(${PROJECT_SOURCE_DIR}/doc/windows/START.txt.in ${windows_text}/START.in @ONLY)
vexlan_windows_text(${windows_text}/START.in START.txt)
configure_file(${PROJECT_SOURCE_DIR}/doc/windows/README.txt.in ${windows_text}/README.in @ONLY)
vexlan_windows_text(${windows_text}/README.in README.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/doc/windows/README.txt.in
             ${PROJECT_SOURCE_DIR}/doc/windows/START.txt.in)

set(CPACK_PACKAGE_NAME vexlan-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vexlan Editor developers")
set(CPACK_PACKAGE_FILE_NAME vexlan-editor-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)
include(CPack)
