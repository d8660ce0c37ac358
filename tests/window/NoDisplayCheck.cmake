# Runs the game in window mode with no display: it must exit with code 2 and one clear line
# that names the problem and points at --headless. Checked with SDL forced to X11 and with
# SDL left to pick a driver on its own.
foreach(driver "SDL_VIDEODRIVER=x11" "--unset=SDL_VIDEODRIVER")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${driver} ${APP} --frames 5
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(STRIP "${err}" err)
  message(STATUS "${driver}: exit code ${rc}; stderr: ${err}")
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "${driver}: expected exit code 2 without a display, got '${rc}'")
  endif()
  if(NOT err MATCHES "display" OR NOT err MATCHES "--headless")
    message(FATAL_ERROR "${driver}: the message must name the missing display and suggest --headless")
  endif()
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines extra)
  if(extra GREATER 0)
    message(FATAL_ERROR "${driver}: expected one message line, got ${extra} more")
  endif()
endforeach()
