# Benchmarks (not tests): bench_idle measures the kit's idle CPU use and its
# frame rate while drawing; bench/idle-under-xvfb runs it on a virtual X server.
add_executable(bench_idle bench/idle_bench.cpp)
target_link_libraries(bench_idle PRIVATE tessivar_lib)
