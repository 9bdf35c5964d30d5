# tessivar-pic: the picture readers and writers as a converter.
add_executable(tessivar-pic ${CMAKE_SOURCE_DIR}/src/tools/tessivar_pic.cpp)
target_link_libraries(tessivar-pic PRIVATE tessivar_lib)

# tessivar-pictures: draws the bundled title picture and sample pictures
# (pictures/) and writes them with the program's own writers.
add_executable(tessivar-pictures ${CMAKE_SOURCE_DIR}/src/tools/tessivar_pictures.cpp)
target_link_libraries(tessivar-pictures PRIVATE tessivar_lib)

# tessivar-chart: a picture to a gridded source (and its usage report)
# without a person at the screen, through the editor's own routines.
add_executable(tessivar-chart ${CMAKE_SOURCE_DIR}/src/tools/tessivar_chart.cpp
                              ${CMAKE_SOURCE_DIR}/src/tools/chart_options.cpp)
target_link_libraries(tessivar-chart PRIVATE tessivar_lib)
