# Every target compiles against an include root of its own in the build tree
# that holds only the folders of the layers it links, as links to the sources.
# A header of a layer the target does not depend on is then not found at all
# (editor/savegame/ cannot include a toolkit header), instead of compiling and
# failing at link time or not at all. The #include lines stay as they are:
# "toolkit/application.h" resolves through the root exactly as through the project root.
#
# The roots are made once every layer is known (vexlan_make_include_roots at
# the end of the top-level CMakeLists.txt): a folder that holds another layer's
# folder (toolkit/ holds toolkit/terminal/) is shown without it.

set_property(GLOBAL PROPERTY VEXLAN_LAYER_FOLDERS "")
set_property(GLOBAL PROPERTY VEXLAN_ROOT_TARGETS "")

# A layer library: its own folders and the layer libraries it links.
function(vexlan_register_layer target)
  cmake_parse_arguments(ARG "" "" "DIRS;LINKS" ${ARGN})
  set(folders)
  foreach(dir IN LISTS ARG_DIRS)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    list(APPEND folders ${folder})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VEXLAN_LAYER_FOLDERS ${folders})
  set_property(GLOBAL PROPERTY VEXLAN_FOLDERS_${target} ${folders})
  set_property(GLOBAL PROPERTY VEXLAN_LINKS_${target} ${ARG_LINKS})
endfunction()

# Gives `target` an include root with the folders of the layer libraries
# `LAYERS` and of everything they link, plus `FOLDERS` (from the project root).
function(vexlan_include_root target)
  cmake_parse_arguments(ARG "" "" "LAYERS;FOLDERS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VEXLAN_ROOT_TARGETS ${target})
  set_property(GLOBAL PROPERTY VEXLAN_ROOT_LAYERS_${target} ${ARG_LAYERS})
  set_property(GLOBAL PROPERTY VEXLAN_ROOT_FOLDERS_${target} ${ARG_FOLDERS})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/include-roots/${target})
  endif()
endfunction()

function(_vexlan_reach out)
  set(folders)
  foreach(layer IN LISTS ARGN)
    get_property(own GLOBAL PROPERTY VEXLAN_FOLDERS_${layer})
    get_property(links GLOBAL PROPERTY VEXLAN_LINKS_${layer})
    list(APPEND folders ${own})
    if(links)
      _vexlan_reach(linked ${links})
      list(APPEND folders ${linked})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Mirrors `folder` into `root`: files and plain subfolders as links; a
# subfolder that holds a layer becomes a folder of links without that layer.
function(_vexlan_mirror root folder)
  get_property(layers GLOBAL PROPERTY VEXLAN_LAYER_FOLDERS)
  set(source ${PROJECT_SOURCE_DIR}/${folder})
  file(MAKE_DIRECTORY ${root}/${folder})
  # Listed with CONFIGURE_DEPENDS, so a new header is linked by the next build.
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${source} ${source}/*)
  foreach(entry IN LISTS entries)
    set(path ${folder}/${entry})
    if(IS_DIRECTORY ${source}/${entry})
      if(path IN_LIST layers)
        continue()
      endif()
      set(holds_layer FALSE)
      foreach(layer IN LISTS layers)
        string(FIND "${layer}" "${path}/" at)
        if(at EQUAL 0)
          set(holds_layer TRUE)
        endif()
      endforeach()
      if(holds_layer)
        _vexlan_mirror(${root} ${path})
        continue()
      endif()
    endif()
    file(CREATE_LINK ${source}/${entry} ${root}/${path} SYMBOLIC)
  endforeach()
endfunction()

function(vexlan_make_include_roots)
  get_property(targets GLOBAL PROPERTY VEXLAN_ROOT_TARGETS)
  foreach(target IN LISTS targets)
    get_property(layers GLOBAL PROPERTY VEXLAN_ROOT_LAYERS_${target})
    get_property(extra GLOBAL PROPERTY VEXLAN_ROOT_FOLDERS_${target})
    _vexlan_reach(folders ${layers})
    list(APPEND folders ${extra})
    list(REMOVE_DUPLICATES folders)
    set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root})
    foreach(folder IN LISTS folders)
      _vexlan_mirror(${root} ${folder})
    endforeach()
  endforeach()
endfunction()
