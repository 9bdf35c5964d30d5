# tessivar-pictures: draws the bundled title picture and sample pictures
# (pictures/) and writes them with the program's own writers.
add_executable(tessivar-pictures ${CMAKE_SOURCE_DIR}/src/tools/tessivar_pictures.cpp)
target_link_libraries(tessivar-pictures PRIVATE tessivar_lib)
