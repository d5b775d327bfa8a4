# One static library per source folder; every .cpp below the folder belongs to it.
function(orv_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

orv_library(orv_platform platform)
target_link_libraries(orv_platform PUBLIC PkgConfig::PUGIXML PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE
  PkgConfig::OPENAL PkgConfig::VORBISFILE PkgConfig::ZLIB PkgConfig::LZ4 PkgConfig::PNG JPEG::JPEG)

orv_library(orv_engine engine)
target_link_libraries(orv_engine PUBLIC orv_platform)

orv_library(orv_shell shell)
target_link_libraries(orv_shell PUBLIC orv_engine orv_platform)

# The board, the screens and the cut-scenes call each other, so they link as one group.
orv_library(orv_board board)
orv_library(orv_screens screens)
orv_library(orv_cutscenes cutscenes)
target_link_libraries(orv_board PUBLIC orv_shell orv_screens orv_cutscenes)
target_link_libraries(orv_screens PUBLIC orv_shell orv_board orv_cutscenes)
target_link_libraries(orv_cutscenes PUBLIC orv_shell orv_board orv_screens)
