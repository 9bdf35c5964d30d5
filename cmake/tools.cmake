# tessivar-pic: the picture readers and writers as a converter.
add_executable(tessivar-pic ${CMAKE_SOURCE_DIR}/src/tools/tessivar_pic.cpp)
target_link_libraries(tessivar-pic PRIVATE tessivar_lib)
