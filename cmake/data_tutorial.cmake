# The tutorial levels against the tutorial's scripts: tools/tutorialcheck reads the levels, the packed
# locations with their cell pictures, the panel pictures of Interface.dan and Text.xml, and fails the
# build when an arrow misses its cell, a step's piece or drop cell is wrong, or a panel is missing.
set(tutorial_levels ${PROJECT_SOURCE_DIR}/data/levels)
set(tutorial_text ${PROJECT_SOURCE_DIR}/data/text/Text.xml)
file(GLOB tutorial_level_files CONFIGURE_DEPENDS ${tutorial_levels}/*.xml)
set(tutorial_archives)
set(tutorial_archive_targets data_tData_Locations data_Interface)
foreach(location RANGE 1 12)
  list(APPEND tutorial_archives ${CMAKE_BINARY_DIR}/bin/Data/Loc_${location}.dan)
  list(APPEND tutorial_archive_targets data_Loc_${location})
endforeach()
list(APPEND tutorial_archives ${CMAKE_BINARY_DIR}/bin/Data/tData_Locations.dan ${CMAKE_BINARY_DIR}/bin/Data/Interface.dan)

orv_tool_path(tutorialcheck_tool tutorialcheck)
set(tutorial_stamp ${CMAKE_BINARY_DIR}/tutorialcheck/tutorial.checked)
add_custom_command(OUTPUT ${tutorial_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tutorialcheck
  COMMAND ${tutorialcheck_tool} ${tutorial_levels} ${CMAKE_BINARY_DIR}/bin/Data ${tutorial_text} ${tutorial_stamp}
  DEPENDS ${tutorial_level_files} ${tutorial_text} ${tutorial_archives} ${tutorialcheck_tool} orv_tools
          ${tutorial_archive_targets}
  COMMENT "Checking the tutorial levels"
  VERBATIM)
add_custom_target(data_tutorial_check ALL DEPENDS ${tutorial_stamp})
add_dependencies(game_data data_tutorial_check)
