# Instruments every target of a fuzzing build for libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer. It must come before the layers are added so
# that the code under test, not only the fuzz targets, reports coverage and
# faults. Only clang carries libFuzzer.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "HARVEL_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                    -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
