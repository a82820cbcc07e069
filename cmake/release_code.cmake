# How an optimised build compiles the program's code. Nearly all of what the
# release program keeps resident is its mapped text, and the kernel maps a
# program's file in blocks around each page it touches, so the text's size is
# the memory: the code is optimised for size and compiled in separate
# sections, for the linker to drop what nothing calls (release_link.cmake).
# At -O3 the same code kept 0.38 MiB more resident and started no faster
# (doc/PERFORMANCE.md). The page and Windows are built as before.
if(EMSCRIPTEN OR WIN32)
  return()
endif()
foreach(config RELEASE RELWITHDEBINFO)
  string(REGEX REPLACE "-O[23]" "-Os" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
endforeach()
add_compile_options(
  "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffunction-sections;-fdata-sections>")
