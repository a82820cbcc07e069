# How the page's program is linked: a module the page starts (and starts
# again after Exit), whose blocking event loop waits for the page's input
# through asyncify, with the game folder's copy in the in-memory file system.
set(vexlan_web_imports
    fd_close fd_sync __syscall_fdatasync __syscall_renameat __syscall_unlinkat
    __syscall_mkdirat)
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
