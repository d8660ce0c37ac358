# Runs the game in window mode under a virtual X server with a screenshot that cannot be
# written (a missing folder, a full device): the run must fail with exit code 1 and say so in
# exactly one line that names the file.
# PRELOAD, when given, lists libraries loaded into the game only (see RunUnderXvfb.cmake).
cmake_policy(VERSION 3.25)
set(_app ${APP})
if(PRELOAD)
  set(_app ${CMAKE_COMMAND} -E env "LD_PRELOAD=${PRELOAD}" ${APP})
endif()
foreach(target "${MISSING_DIR}/shot.png" "/dev/full")
  foreach(attempt RANGE 1 4)
    execute_process(
      COMMAND ${XVFB_RUN} -a -s "-screen 0 540x960x24 -noreset"
        ${_app} --scene RenderTest --frames 3 --data-dir ${DATA_DIR} --screenshot ${target}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    if(NOT err MATCHES "Xvfb failed to start")
      break()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep ${attempt})
  endforeach()
  message(STATUS "${target}: exit code ${rc}; stderr: ${err}")
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${target}: expected exit code 1 for a screenshot that was not written, got '${rc}'")
  endif()
  # Every line that names the file counts: one clear line, not one per layer that noticed.
  string(REPLACE "\n" ";" lines "${err}")
  set(count 0)
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${target}" at)
    if(NOT at EQUAL -1)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${target}: expected one line naming the file, got ${count}")
  endif()
endforeach()
