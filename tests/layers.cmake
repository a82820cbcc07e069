# Each layer's include root shows the headers of the layers it links and no
# others: a probe that includes one header is compiled against a target's root.
#   cmake -D CXX=<compiler> -D ROOTS=<build>/include-roots -D WORK=<dir> -P layers.cmake

# target, header, whether it must be found
set(probes
  savegame editor/savegame/savegame.h yes
  savegame toolkit/application.h no
  savegame editor/main_window.h no
  savegame platform/file.h yes
  toolkit platform/interpreter.h yes
  toolkit_terminal platform/posix/write_all.h yes
  toolkit toolkit/application.h yes
  toolkit toolkit/controls/kinds.h yes
  toolkit toolkit/vt/input_decoder.h no
  toolkit toolkit/terminal/session.h no
  toolkit toolkit/headless/headless.h no
  toolkit editor/savegame/savegame.h no
  toolkit_vt toolkit/vt/input_decoder.h yes
  toolkit_vt toolkit/vt/frame_writer.h yes
  toolkit_vt toolkit/terminal/session.h no
  toolkit_vt toolkit/windows/console_keys.h no
  toolkit_vt toolkit/headless/headless.h no
  toolkit_terminal toolkit/vt/input_decoder.h yes
  toolkit_terminal toolkit/terminal/session.h yes
  toolkit_terminal toolkit/headless/headless.h no
  toolkit_terminal toolkit/windows/console_keys.h no
  toolkit toolkit/windows/console_keys.h no
  toolkit_console_codec toolkit/windows/console_keys.h yes
  toolkit_console_codec toolkit/vt/input_decoder.h no
  toolkit_console_codec toolkit/terminal/session.h no
  editor editor/main_window.h yes
  editor editor/savegame/savegame.h yes
  editor appearance/control_panel.h no
  editor toolkit/terminal/terminal.h no
  appearance appearance/control_panel.h yes
  appearance editor/main_window.h no
  about about/about_box.h yes
  about editor/savegame/savegame.h no
  vexlan_app app/forms.h yes
  vexlan_app toolkit/headless/headless.h no)

file(MAKE_DIRECTORY ${WORK})
set(failures "")
while(probes)
  list(POP_FRONT probes target header expected)
  set(probe ${WORK}/probe.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I ${ROOTS}/${target} ${probe}
                  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  if(expected STREQUAL "yes" AND NOT status EQUAL 0)
    string(APPEND failures "${target} does not see ${header}:\n${errors}\n")
  elseif(expected STREQUAL "no")
    if(status EQUAL 0)
      string(APPEND failures "${target} sees ${header}\n")
    elseif(NOT errors MATCHES "No such file")
      string(APPEND failures "${target} with ${header} failed otherwise:\n${errors}\n")
    endif()
  endif()
endwhile()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
