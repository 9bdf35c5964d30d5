# The kit's built-in font: glyph tables generated at build time from the VGA
# console fonts of Debian's console-setup-linux (public domain fonts; see
# /usr/share/doc/console-setup-linux/copyright).
find_package(ZLIB REQUIRED)
set(TESSIVAR_FONT_DIR /usr/share/consolefonts CACHE PATH "Directory of the PSF console fonts")
# Uni2 holds nearly all of code page 437; the others fill in what it lacks.
foreach(h 14 8)
  set(font_${h})
  foreach(name Uni2 Uni1 Lat15)
    list(APPEND font_${h} ${TESSIVAR_FONT_DIR}/${name}-VGA${h}.psf.gz)
  endforeach()
  string(REPLACE ";" "," font_arg_${h} "${font_${h}}")
endforeach()
set(font_header ${CMAKE_BINARY_DIR}/generated/builtin_font_data.h)

add_executable(font_generator cmake/font_generator.cpp src/platform/graphics/psf_font.cpp)
target_include_directories(font_generator PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(font_generator PRIVATE ZLIB::ZLIB)

add_custom_command(
  OUTPUT ${font_header}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND font_generator ${font_header} kGlyphs8x14=14:${font_arg_14} kGlyphs8x8=8:${font_arg_8}
  DEPENDS font_generator ${font_14} ${font_8}
  COMMENT "Generating the built-in font")
add_custom_target(builtin_font DEPENDS ${font_header})
add_dependencies(tessivar_lib builtin_font)
