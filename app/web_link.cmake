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
# Calls that never reach a wait, whatever calls them: strings and paths, the
# allocator, and what throws or terminates. Asyncify would instrument them,
# and every caller that reaches only them, since they call through pointers
# (the new handler, the terminate handler). Nothing here may call back into
# the program's own code, and no pattern may match one of its functions (a
# template returning a string is named after its return type: hence "<*>::").
set(vexlan_web_never_wait
    "std::__2::basic_string<*>::*" "std::__2::basic_string<*> std::__2::operator+<*>(*)"
    "std::__2::__fs::filesystem::path::*"
    "std::__2::allocator<*>::allocate(*)" "std::__2::allocator<*>::deallocate(*)"
    "std::__2::__libcpp_allocate(*)" "std::__2::__libcpp_deallocate(*)"
    "std::terminate()" "std::__2::__throw_*")
list(JOIN vexlan_web_never_wait "\",\"" vexlan_web_never_wait)
target_link_options(vexlan-editor PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createVexlanEditor
  -sENVIRONMENT=web
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=[${vexlan_web_imports}]"
  "-sASYNCIFY_REMOVE=[\"${vexlan_web_never_wait}\"]"
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=[FS]"
  -sEXIT_RUNTIME=0
  "$<$<CONFIG:Release,MinSizeRel>:-Oz>")
set_target_properties(vexlan-editor PROPERTIES SUFFIX .js)
