# Shared build settings: every target of the project takes the same warnings,
# and each layer is one library made of the sources of its folders.

function(harvel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# harvel_library(NAME DIRS dir... [LINK lib...])
# A layer's library: every .cpp (and .S) of the listed folders. Folders are
# globbed so that adding a file needs no edit here.
function(harvel_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LINK" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.S")
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    harvel_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# harvel_test(NAME DIR dir [LINK lib...] [LABELS label...])
# One GoogleTest executable of every .cpp in a test folder; LABELS mark its
# tests so that ctest -L / -LE can pick them out.
function(harvel_test name)
  cmake_parse_arguments(ARG "" "DIR" "LINK;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    HARVEL_DICT_DIR="${HARVEL_DICT_DIR}"
    HARVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HARVEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  harvel_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "HARVEL_DICT_DIR=${HARVEL_DICT_DIR}"
                       LABELS "${ARG_LABELS}")
endfunction()
