# Above platform/ and the backends nothing calls the operating system: no
# source of these folders includes a system's own header or one of
# platform/'s implementations.
#   cmake -D SOURCE=<project root> -P os_headers.cmake

set(folders editor appearance about app toolkit tools)
# The backends stand beside the toolkit core and may use their system; the
# terminal codec (toolkit/vt) is not one of them, so that a backend on any
# system, or none, can link it.
set(backends toolkit/terminal toolkit/windows toolkit/web)
set(system_header
    "#include[ \t]*[<\"](unistd|fcntl|poll|signal|csignal|spawn|termios|dirent|pwd|grp|dlfcn|windows|io|emscripten|gpm|sys/[a-z_]+|linux/[a-z_]+)\\.?h?[>\"]")
set(native_header "#include[ \t]*\"platform/(posix|windows)/")

set(failures "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.h)
  foreach(source IN LISTS sources)
    set(in_backend FALSE)
    foreach(backend IN LISTS backends)
      string(FIND "${source}" "${backend}/" at)
      if(at EQUAL 0)
        set(in_backend TRUE)
      endif()
    endforeach()
    if(in_backend)
      continue()
    endif()
    file(STRINGS ${SOURCE}/${source} lines REGEX "^[ \t]*#include")
    foreach(line IN LISTS lines)
      if(line MATCHES "${system_header}" OR line MATCHES "${native_header}")
        string(APPEND failures "${source}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "operating-system headers above the platform:\n${failures}")
endif()
