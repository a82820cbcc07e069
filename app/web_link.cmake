# How the page's program is linked: a module the page starts (and starts
# again after Exit), whose blocking event loop waits for the page's input
# through asyncify, with the game folder's copy in the in-memory file system.
# The bridge that writes every change in the game folder's copy back to the
# folder the player chose, below the C library's calls that make them.
set(vexlan_game_folder ${PROJECT_SOURCE_DIR}/platform/web/game_folder.js)
target_link_options(vexlan-editor PRIVATE "SHELL:--js-library ${vexlan_game_folder}")
set_property(TARGET vexlan-editor APPEND PROPERTY LINK_DEPENDS ${vexlan_game_folder})
# The calls that wait for the folder.
set(vexlan_web_imports
    wasi_snapshot_preview1.fd_close wasi_snapshot_preview1.fd_sync __syscall_fdatasync
    __syscall_rename __syscall_unlink __syscall_rmdir __syscall_mkdir)
string(REPLACE ";" "," vexlan_web_imports "${vexlan_web_imports}")
target_link_options(vexlan-editor PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createVexlanEditor
  -sENVIRONMENT=web
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=[${vexlan_web_imports}]"
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[FS]"
  -sEXIT_RUNTIME=0
  "$<$<CONFIG:Release,MinSizeRel>:-O2>")
set_target_properties(vexlan-editor PROPERTIES SUFFIX .js)
