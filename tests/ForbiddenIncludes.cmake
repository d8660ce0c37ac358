# Fails when a source under DIR includes a header under FORBIDDEN (a folder path such as
# engine/render/): keeps the engine's layers pointing one way.
#   cmake -DDIR=<folder> -DFORBIDDEN=<include prefix> -P ForbiddenIncludes.cmake
file(GLOB_RECURSE _sources "${DIR}/*.h" "${DIR}/*.cpp")
set(_found "")
foreach(_file ${_sources})
  file(STRINGS "${_file}" _lines REGEX "#include[ \t]*[\"<]${FORBIDDEN}")
  foreach(_line ${_lines})
    list(APPEND _found "${_file}: ${_line}")
  endforeach()
endforeach()
if(_found)
  list(JOIN _found "\n  " _report)
  message(FATAL_ERROR "${DIR} must not include ${FORBIDDEN}:\n  ${_report}")
endif()
list(LENGTH _sources _count)
message(STATUS "${_count} files under ${DIR} include nothing from ${FORBIDDEN}")
