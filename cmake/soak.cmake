# tessivar-soak: random event scripts through the whole editor (scripts/soak).
add_executable(tessivar-soak ${CMAKE_SOURCE_DIR}/tests/soak/soak_main.cpp)
target_link_libraries(tessivar-soak PRIVATE tessivar_test_support)
add_dependencies(tessivar-soak tessivar)
