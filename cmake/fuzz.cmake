# libFuzzer targets for the picture readers and the printer table parser.
# Configure a build of their own with clang: -DCMAKE_CXX_COMPILER=clang++
# -DCMAKE_C_COMPILER=clang -DTESSIVAR_SANITIZE=ON -DTESSIVAR_FUZZ=ON
# (scripts/test.d/fuzz and scripts/fuzz-budget do).
option(TESSIVAR_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(TESSIVAR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TESSIVAR_FUZZ needs clang")
  endif()
  target_compile_options(tessivar_lib PRIVATE -fsanitize=fuzzer-no-link)
  foreach(input iff_read pcx_read png_read jpeg_read gif_read bmp_read webp_read pdt_parse oxs_read)
    add_executable(fuzz_${input} ${CMAKE_SOURCE_DIR}/fuzz/${input}_fuzzer.cpp)
    target_include_directories(fuzz_${input} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(fuzz_${input} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${input} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${input} PRIVATE tessivar_lib)
  endforeach()
endif()
