# Helpers that turn folders into targets, so adding a source file needs no CMake edit.

function(bv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_compile_definitions(${target} PRIVATE GL_GLEXT_PROTOTYPES)
endfunction()

# bv_glob_library(<target> <folder> DEPS ...): a static library of every .cpp under <folder>.
function(bv_glob_library target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${target} PUBLIC BRIMVALE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    bv_warnings(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(bv_engine_module name)
  bv_glob_library(engine_${name} engine/${name} ${ARGN})
endfunction()
