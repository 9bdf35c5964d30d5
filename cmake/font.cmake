# The kit's built-in font: glyph tables generated at build time from the VGA
# console fonts of Debian's console-setup-linux (public domain fonts; see
# /usr/share/doc/console-setup-linux/copyright).
find_package(ZLIB REQUIRED)
set(TESSIVAR_FONT_DIR /usr/share/consolefonts CACHE PATH "Directory of the PSF console fonts")
# Uni2 holds nearly all of code page 437, but draws the double box lines and
# the triangles as single lines and arrows: those and the other symbols of
# 1-31 come from FullGreek.
# Uni1 fills in the pilcrow that Uni2's 14-row font leaves blank.
foreach(h 14 8)
  set(dir ${TESSIVAR_FONT_DIR})
  set(font_files_${h} ${dir}/FullGreek-VGA${h}.psf.gz ${dir}/Uni2-VGA${h}.psf.gz ${dir}/Uni1-VGA${h}.psf.gz)
  set(font_arg_${h} "${dir}/FullGreek-VGA${h}.psf.gz@1-31,${dir}/FullGreek-VGA${h}.psf.gz@176-223")
  string(APPEND font_arg_${h} ",${dir}/Uni2-VGA${h}.psf.gz,${dir}/Uni1-VGA${h}.psf.gz")
endforeach()
set(font_header ${CMAKE_BINARY_DIR}/generated/builtin_font_data.h)

add_executable(font_generator cmake/font_generator.cpp src/platform/graphics/psf_font.cpp)
target_include_directories(font_generator PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(font_generator PRIVATE ZLIB::ZLIB)

add_custom_command(
  OUTPUT ${font_header}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND font_generator ${font_header} kGlyphs8x14=14:${font_arg_14} kGlyphs8x8=8:${font_arg_8}
  DEPENDS font_generator ${font_files_14} ${font_files_8}
  COMMENT "Generating the built-in font")
add_custom_target(builtin_font DEPENDS ${font_header})
add_dependencies(tessivar_lib builtin_font)
