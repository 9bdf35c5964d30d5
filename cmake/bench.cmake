# Benchmarks (not tests): bench_idle measures the kit's idle CPU use and its
# frame rate while drawing; bench/idle-under-xvfb runs it on a virtual X server.
# bench_pictures times picture decoding and encoding beside netpbm.
# bench_render times drawing a 200 x 200-stitch chart and saving it as PCX.
add_executable(bench_idle bench/idle_bench.cpp)
target_link_libraries(bench_idle PRIVATE tessivar_lib)
add_executable(bench_pictures bench/pictures_bench.cpp)
target_link_libraries(bench_pictures PRIVATE tessivar_lib)
add_executable(bench_render bench/render_bench.cpp)
target_link_libraries(bench_render PRIVATE tessivar_lib)
