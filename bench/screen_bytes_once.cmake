# Runs bench_screen_bytes once on the sample saves, with slot 3 holding a
# game as tools/terminal-bench.sh sets it up.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${SAMPLE_TOOL} ${WORK} OUTPUT_QUIET RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "the sample saves could not be written")
endif()
file(COPY_FILE ${WORK}/SAVE1.GAM ${WORK}/SAVE3.GAM)
execute_process(COMMAND ${BENCH} ${WORK} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "bench_screen_bytes failed (status ${status})")
endif()
