# How the release program is linked. Loading and relocating the shared C++
# runtime, and the pages of libc.so it touches, cost more start-up time and
# memory than everything the editor does before its first frame, so an
# optimised build links the whole program statically (as a position-
# independent executable where the toolchain can, keeping address space
# randomisation), dropping the library code it never calls.
#
# VEXLAN_STATIC=OFF keeps the C library shared and links only the C++
# runtime statically. Sanitizer builds link the usual way: the sanitizer
# runtimes need the shared C library.
option(VEXLAN_STATIC "Link the release program statically" ON)

# The Windows toolchain links every program statically already; a page's
# program is linked by web_link.cmake.
if(EMSCRIPTEN)
  return()
endif()
if(WIN32)
  target_link_options(vexlan-editor PRIVATE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wl,--gc-sections>")
  return()
endif()

# macOS links no program statically, and its linker has its own options.
if(APPLE)
  target_link_options(vexlan-editor PRIVATE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wl,-dead_strip>")
  return()
endif()

if(NOT VEXLAN_SANITIZE)
  include(CheckCXXSourceCompiles)
  if(VEXLAN_STATIC)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
    check_cxx_source_compiles("int main() { return 0; }" VEXLAN_HAVE_STATIC_PIE)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(VEXLAN_HAVE_STATIC_PIE)
      set(vexlan_static_link -static-pie)
    else()
      set(vexlan_static_link -static)
    endif()
    # A statically linked call into the name service (getpwnam and its kin)
    # needs that very C library at run time; glibc's link warning about it
    # fails the build instead.
    list(APPEND vexlan_static_link -Wl,--fatal-warnings)
  else()
    set(vexlan_static_link -static-libstdc++ -static-libgcc)
  endif()
  list(APPEND vexlan_static_link -Wl,--gc-sections)
  target_link_options(vexlan-editor PRIVATE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${vexlan_static_link}>")
endif()
