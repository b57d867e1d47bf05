# Shared build settings: every target of the project takes the same warnings,
# and every target names its sources one by one, so a missing or renamed file
# stops the configure step instead of quietly leaving a target out.

function(harvel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# harvel_library(NAME SOURCES file... [LINK lib...])
# A layer's static library; its headers are included from the project root.
function(harvel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  harvel_warnings(${name})
endfunction()

# harvel_executables(SOURCES file... [LINK lib...] [LINK_OPTIONS option...]
#                    [DEFINITIONS definition...])
# One executable per source file, named after the file, for the benchmarks
# and the fuzz targets: each is a single file over the layers.
function(harvel_executables)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LINK_OPTIONS;DEFINITIONS" ${ARGN})
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_LINK})
    target_link_options(${name} PRIVATE ${ARG_LINK_OPTIONS})
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    harvel_warnings(${name})
  endforeach()
endfunction()

# harvel_test(NAME SOURCES file... [LINK lib...] [LABELS label...])
# One GoogleTest executable; LABELS mark its tests so that ctest -L / -LE can
# pick them out.
function(harvel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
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
