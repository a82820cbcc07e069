# What a BSD or macOS has too: platform/posix/ and the terminal backend
# outside its linux/ folder use none of Linux's own calls or headers. Those
# live in platform/linux/ and toolkit/terminal/linux/, each beside its
# portable fallback (platform/posix/portable/, toolkit/terminal/portable/).
#   cmake -D SOURCE=<project root> -P posix_only.cmake

set(folders platform/posix toolkit/terminal)
set(linux_folders toolkit/terminal/linux)
set(linux_only
    "#include[ \t]*[<\"](linux/[a-z_/]+|gpm|sys/(inotify|epoll|signalfd|timerfd|eventfd|sysmacros|prctl))\\.h[>\"]"
    "F_OFD_[A-Z]+" "getrandom[ \t]*\\(" "pipe2[ \t]*\\(" "dup3[ \t]*\\(" "accept4[ \t]*\\("
    "timer_(create|settime|delete)[ \t]*\\(" "SI_TIMER" "KD[A-Z_]+" "GIO_UNIMAP" "/dev/vcsa"
    "Gpm_[A-Za-z]+" "memfd_create" "O_TMPFILE")

set(failures "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.h)
  foreach(source IN LISTS sources)
    set(in_linux FALSE)
    foreach(linux_folder IN LISTS linux_folders)
      string(FIND "${source}" "${linux_folder}/" at)
      if(at EQUAL 0)
        set(in_linux TRUE)
      endif()
    endforeach()
    if(in_linux)
      continue()
    endif()
    file(STRINGS ${SOURCE}/${source} lines)
    foreach(line IN LISTS lines)
      # Comments may name what they stand in for.
      if(line MATCHES "^[ \t]*//")
        continue()
      endif()
      foreach(pattern IN LISTS linux_only)
        if(line MATCHES "${pattern}")
          string(APPEND failures "${source}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "Linux's own calls outside platform/linux/ and toolkit/terminal/linux/:\n${failures}")
endif()
