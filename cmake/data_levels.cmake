# The levels: every level file into tData_Levels.dan, and the levels list Levels.xml into
# tData_Common.dan beside Text.xml (cmake/data_text.cmake packs that archive from the global properties
# ORV_COMMON_TEXT_FILES and ORV_COMMON_TEXT_DEPENDS). Nothing is packed before the game's own reader has
# checked every level: a single warning fails the build.
file(GLOB level_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/levels/*.xml)
set(levels_list ${PROJECT_SOURCE_DIR}/data/levels/Levels.xml)
list(REMOVE_ITEM level_files ${levels_list})
list(SORT level_files)

orv_tool_path(levelcheck_tool levelcheck)
set(levels_stamp ${CMAKE_BINARY_DIR}/levelcheck/levels.checked)
add_custom_command(OUTPUT ${levels_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/levelcheck
  COMMAND ${levelcheck_tool} ${PROJECT_SOURCE_DIR}/data/levels ${levels_stamp}
  DEPENDS ${level_files} ${levels_list} ${levelcheck_tool} orv_tools
  COMMENT "Checking the levels"
  VERBATIM)
add_custom_target(data_levels_check ALL DEPENDS ${levels_stamp})

orv_archive(NAME tData_Levels GENERATED ${level_files} DEPENDS data_levels_check)

set_property(GLOBAL APPEND PROPERTY ORV_COMMON_TEXT_FILES ${levels_list})
set_property(GLOBAL APPEND PROPERTY ORV_COMMON_TEXT_DEPENDS data_levels_check)
