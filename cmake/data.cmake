# Data/*.dan archives, built from data/ by the data tools (tools/).
#
# The tools are built optimised in a tree of their own (${CMAKE_BINARY_DIR}/tools-tree, Release,
# ORV_TOOLS_TREE=ON), as an external project rebuilt incrementally on every build, unless ORV_TOOLS_DIR
# names a folder of prebuilt tools. Archives are declared with orv_archive() in cmake/data_*.cmake files,
# one file per kind of data, all included below.
include(ExternalProject)

add_custom_target(game_data ALL)

if(ORV_TOOLS_DIR)
  set(ORV_TOOLS_BIN ${ORV_TOOLS_DIR})
  add_custom_target(orv_tools)
else()
  set(ORV_TOOLS_BIN ${CMAKE_BINARY_DIR}/tools-tree/bin)
endif()
# Tools whose binaries archives depend on; orv_tool_path() adds to it.
set_property(GLOBAL PROPERTY ORV_TOOL_BINARIES "")

# orv_tool_path(<var> <tool>): the path of a data tool built in the tools tree, for use in commands
# and DEPENDS. Every tool named here becomes a byproduct of the tools tree build.
function(orv_tool_path var tool)
  set(path ${ORV_TOOLS_BIN}/${tool})
  set_property(GLOBAL APPEND PROPERTY ORV_TOOL_BINARIES ${path})
  set(${var} ${path} PARENT_SCOPE)
endfunction()

# orv_archive(NAME <Archive> [PICTURES <dir>...] [FILES <dir>...] [GENERATED <file>...]
#             [DEPENDS <target>...] [OUTPUT_DIR <dir>] [ENCODING lz4hc|lz4|zlib|png|stored])
# Builds <OUTPUT_DIR>/<Archive>.dan (default ${CMAKE_BINARY_DIR}/bin/Data) from, in this order:
#   PICTURES   folders with a manifest.xml (relative paths are below data/pictures/)
#   FILES      folders whose files go in as they are, keyed by file name (relative to data/)
#   GENERATED  files made by other build steps (give their targets in DEPENDS)
# It is rebuilt when a source file in those folders, a generated file or a data tool changes.
function(orv_archive)
  cmake_parse_arguments(PARSE_ARGV 0 A "" "NAME;OUTPUT_DIR;ENCODING" "PICTURES;FILES;GENERATED;DEPENDS")
  if(NOT A_NAME)
    message(FATAL_ERROR "orv_archive: NAME is required")
  endif()
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin/Data)
  endif()
  if(NOT A_ENCODING)
    set(A_ENCODING lz4hc)
  endif()
  orv_tool_path(dan_pack dan_pack)
  set(output ${A_OUTPUT_DIR}/${A_NAME}.dan)
  set(args --out ${output} --encoding ${A_ENCODING})
  set(sources)
  foreach(dir IN LISTS A_PICTURES)
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/data/pictures)
    if(NOT EXISTS ${dir}/manifest.xml)
      message(FATAL_ERROR "orv_archive(${A_NAME}): ${dir}/manifest.xml is missing")
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*)
    list(APPEND sources ${found})
    list(APPEND args --pictures ${dir})
  endforeach()
  foreach(dir IN LISTS A_FILES)
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/data)
    file(GLOB found LIST_DIRECTORIES false CONFIGURE_DEPENDS ${dir}/*)
    list(SORT found)
    list(APPEND sources ${found})
    foreach(file IN LISTS found)
      list(APPEND args --file ${file})
    endforeach()
  endforeach()
  foreach(file IN LISTS A_GENERATED)
    list(APPEND sources ${file})
    list(APPEND args --file ${file})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND ${dan_pack} ${args}
    DEPENDS ${sources} ${dan_pack} orv_tools ${A_DEPENDS}
    COMMENT "Packing ${A_NAME}.dan"
    VERBATIM)
  add_custom_target(data_${A_NAME} ALL DEPENDS ${output})
  add_dependencies(game_data data_${A_NAME})
endfunction()

orv_tool_path(dan_list_tool dan_list)
set(ORV_DAN_LIST ${dan_list_tool})

file(GLOB data_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/data_*.cmake)
list(SORT data_files)
foreach(file IN LISTS data_files)
  include(${file})
endforeach()

if(NOT ORV_TOOLS_DIR)
  get_property(tool_binaries GLOBAL PROPERTY ORV_TOOL_BINARIES)
  list(REMOVE_DUPLICATES tool_binaries)
  ExternalProject_Add(orv_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/tools-tree
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DORV_TOOLS_TREE=ON -DCMAKE_BUILD_TYPE=Release
               -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${tool_binaries}
    USES_TERMINAL_BUILD ON)
endif()
