# Runs COMMAND (a ;-list) under a fresh virtual X server with Mesa's software OpenGL. Several
# test programs may start servers at once and race for a display number, so a server that
# fails to start is retried; the command's own failures are not. The server must not reset
# when its last client leaves, or a program that opens one window after another can catch it
# mid-reset.
# PRELOAD, when given, lists libraries loaded into COMMAND only (never into the X server).
cmake_policy(VERSION 3.25)
if(PRELOAD)
  list(PREPEND COMMAND ${CMAKE_COMMAND} -E env "LD_PRELOAD=${PRELOAD}")
endif()
foreach(attempt RANGE 1 4)
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 540x960x24 -noreset" ${COMMAND}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "Xvfb failed to start")
    break()
  endif()
  message(STATUS "the virtual X server did not start (attempt ${attempt}); retrying")
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep ${attempt})
endforeach()
message("${out}")
if(err)
  message("${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}")
endif()
