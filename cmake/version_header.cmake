# Writes DIR/vexlan/version.h, where the code gets its version from.
function(vexlan_version_header version dir)
  file(CONFIGURE OUTPUT ${dir}/vexlan/version.h @ONLY CONTENT
"#pragma once
// Made by CMake from the project's VERSION: change it there.
namespace vexlan {
inline constexpr const char* kVersion = \"@version@\";
}  // namespace vexlan
")
endfunction()
