# Data/tData_Common.dan: the display texts (data/text/Text.xml). The build checks the file with the
# game's own reader (tools/textcheck) against the fonts, and fails on anything the reader reports.
# Other data files of the common text archive (Levels.xml) are registered by their own rules, which
# cmake/data.cmake includes before this one.
get_property(common_extra GLOBAL PROPERTY ORV_COMMON_TEXT_FILES)
get_property(common_deps GLOBAL PROPERTY ORV_COMMON_TEXT_DEPENDS)
orv_archive(NAME tData_Common FILES text GENERATED ${common_extra} DEPENDS ${common_deps})

set(text_source ${PROJECT_SOURCE_DIR}/data/text/Text.xml)
if(EXISTS ${text_source})
  orv_tool_path(textcheck textcheck)
  set(text_stamp ${CMAKE_BINARY_DIR}/textcheck.stamp)
  add_custom_command(OUTPUT ${text_stamp}
    COMMAND ${textcheck} --text ${text_source} --fonts ${CMAKE_BINARY_DIR}/bin/Data/Fonts.dan --stamp ${text_stamp}
    DEPENDS ${text_source} ${textcheck} orv_tools data_Fonts ${CMAKE_BINARY_DIR}/bin/Data/Fonts.dan
    COMMENT "Checking Text.xml with the game's text reader"
    VERBATIM)
  add_custom_target(data_textcheck ALL DEPENDS ${text_stamp})
  add_dependencies(game_data data_textcheck)
endif()
