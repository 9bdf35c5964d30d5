# The kit's built-in font: glyph tables generated at build time from the VGA
# console fonts of Debian's console-setup-linux (public domain fonts; see
# /usr/share/doc/console-setup-linux/copyright).
find_package(ZLIB REQUIRED)
set(TESSIVAR_FONT_DIR /usr/share/consolefonts CACHE PATH "Directory of the PSF console fonts")
# Uni2 holds nearly all of code page 437, but draws the double box lines and
# the triangles as single lines and arrows: those and the other symbols of
# 1-31 come from FullGreek.
# Uni1 fills in what Uni2 leaves blank.
set(font_dir ${TESSIVAR_FONT_DIR})
set(font_files ${font_dir}/FullGreek-VGA8.psf.gz ${font_dir}/Uni2-VGA8.psf.gz ${font_dir}/Uni1-VGA8.psf.gz)
set(font_arg "${font_dir}/FullGreek-VGA8.psf.gz@1-31,${font_dir}/FullGreek-VGA8.psf.gz@176-223")
string(APPEND font_arg ",${font_dir}/Uni2-VGA8.psf.gz,${font_dir}/Uni1-VGA8.psf.gz")
set(font_header ${CMAKE_BINARY_DIR}/generated/builtin_font_data.h)

add_executable(font_generator cmake/font_generator.cpp src/platform/graphics/psf_font.cpp
  src/platform/dos/cp437.cpp)
target_include_directories(font_generator PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(font_generator PRIVATE ZLIB::ZLIB)

add_custom_command(
  OUTPUT ${font_header}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND font_generator ${font_header} kGlyphs8x8=8:${font_arg}
  DEPENDS font_generator ${font_files}
  COMMENT "Generating the built-in font")
add_custom_target(builtin_font DEPENDS ${font_header})
add_dependencies(tessivar_lib builtin_font)
