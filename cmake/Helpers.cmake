# crowdrun_library(NAME DIR [DEPS...]): a static library from every .cpp under DIR.
# Sources are globbed so that a new class is picked up without editing build files.
function(crowdrun_library name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
