# bench_pictures: picture decoding and encoding beside netpbm (not a test).
add_executable(bench_pictures ${CMAKE_SOURCE_DIR}/bench/pictures_bench.cpp)
target_link_libraries(bench_pictures PRIVATE tessivar_lib)
