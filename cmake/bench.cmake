# Benchmarks (not tests): bench_idle measures the kit's idle CPU use and its
# frame rate while drawing; bench/idle-under-xvfb runs it on a virtual X server.
# bench_pictures times picture decoding and encoding beside netpbm.
# bench_render times drawing a 200 x 200-stitch chart and saving it as PCX.
add_executable(bench_idle bench/idle_bench.cpp)
target_link_libraries(bench_idle PRIVATE tessivar_lib)
add_executable(bench_pictures bench/pictures_bench.cpp)
target_link_libraries(bench_pictures PRIVATE tessivar_lib)
# bench_import times import processing in memory and through tessivar-chart
# beside ImageMagick's mode filter and sampling on the same file.
add_executable(bench_import bench/import_bench.cpp)
target_link_libraries(bench_import PRIVATE tessivar_lib)
target_compile_definitions(bench_import PRIVATE TESSIVAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_executable(bench_render bench/render_bench.cpp)
target_link_libraries(bench_render PRIVATE tessivar_lib)
# bench_modern times loading a 4000 x 3000 JPEG reduced to 16 colours beside
# ImageMagick's -colors 16 +dither on the same file.
add_executable(bench_modern bench/modern_bench.cpp)
target_link_libraries(bench_modern PRIVATE tessivar_lib)
target_compile_definitions(bench_modern PRIVATE TESSIVAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
# bench_print times printing a 200 x 200-stitch chart to a 300 dpi PDF and
# PostScript file, with the rise of the resident memory during the print.
add_executable(bench_print bench/print_bench.cpp)
target_link_libraries(bench_print PRIVATE tessivar_lib)
# bench_pattern times writing the PDF pattern of a 200 x 200-stitch chart of
# 20 colours.
add_executable(bench_pattern bench/pattern_bench.cpp)
target_link_libraries(bench_pattern PRIVATE tessivar_lib)
# bench_threads times reading a maker's threads, matching 20 kept colours and
# writing a 200 x 200-stitch chart as OXS.
add_executable(bench_threads bench/threads_bench.cpp)
target_link_libraries(bench_threads PRIVATE tessivar_lib)
# bench_photo times the editor's load of a photo up to the colour reduction
# dialog; bench/run-all times the tool's whole photo road beside it.
add_executable(bench_photo bench/photo_bench.cpp)
target_link_libraries(bench_photo PRIVATE tessivar_lib)
# bench_undo times the undo step of a command on a 12-megapixel import beside
# the load of the photo, with the bytes the step holds.
add_executable(bench_undo bench/undo_bench.cpp)
target_link_libraries(bench_undo PRIVATE tessivar_lib)
