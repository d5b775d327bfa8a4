# Data/Fonts.dan: the two bitmap fonts, rendered by tools/fonts (font_baker) from Comic Neue (Debian
# package fonts-comic-neue). The texts are scanned so that every character they use gets a glyph.
find_file(ORV_FONT_FACE NAMES ComicNeue-Bold.otf ComicNeue-Bold.ttf
  PATHS /usr/share/fonts PATH_SUFFIXES opentype/comic-neue truetype/comic-neue opentype truetype
  NO_DEFAULT_PATH)
if(NOT ORV_FONT_FACE)
  message(FATAL_ERROR "Comic Neue Bold (ComicNeue-Bold.otf or .ttf) was not found under /usr/share/fonts; "
                      "install the Debian package fonts-comic-neue (scripts/setup.sh does).")
endif()

orv_tool_path(font_baker font_baker)
set(fonts_output ${CMAKE_BINARY_DIR}/bin/Data/Fonts.dan)
set(fonts_text ${PROJECT_SOURCE_DIR}/data/text/Text.xml)
set(fonts_args --face ${ORV_FONT_FACE} --out ${fonts_output})
set(fonts_depends ${font_baker} orv_tools)
# The texts may come later than this rule: a new file in data/text/ configures again and joins in.
if(EXISTS ${PROJECT_SOURCE_DIR}/data/text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/text)
else()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data)
endif()
if(EXISTS ${fonts_text})
  list(APPEND fonts_args --text ${fonts_text})
  list(APPEND fonts_depends ${fonts_text})
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bin/Data)
add_custom_command(OUTPUT ${fonts_output}
  COMMAND ${font_baker} ${fonts_args}
  DEPENDS ${fonts_depends}
  COMMENT "Rendering the fonts into Fonts.dan"
  VERBATIM)
add_custom_target(data_Fonts ALL DEPENDS ${fonts_output})
add_dependencies(game_data data_Fonts)
