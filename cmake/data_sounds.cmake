# Data/Music.dan, Data/Sfx.dan and Data/Ambience.dan: every sound of the catalogue, synthesised and
# encoded to Ogg Vorbis by tools/sounds (sound_synth) from the recipe of its name. data/sounds/sounds.tsv
# lists the names by archive; one sound_synth run per archive renders its sounds on all cores.
orv_tool_path(sound_synth sound_synth)
set(sounds_catalogue ${PROJECT_SOURCE_DIR}/data/sounds/sounds.tsv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sounds_catalogue})
file(STRINGS ${sounds_catalogue} sound_lines REGEX "^[A-Za-z]+\t[^\t]+\\.ogg")
foreach(archive IN ITEMS Music Sfx Ambience)
  set(folder ${CMAKE_BINARY_DIR}/sounds/${archive})
  set(outputs)
  foreach(line IN LISTS sound_lines)
    string(REGEX MATCH "^([A-Za-z]+)\t([^\t]+)" _ "${line}")
    if(CMAKE_MATCH_1 STREQUAL archive)
      list(APPEND outputs ${folder}/${CMAKE_MATCH_2})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${sound_synth} --catalogue ${sounds_catalogue} --archive ${archive} --out-dir ${folder}
    DEPENDS ${sound_synth} orv_tools ${sounds_catalogue}
    COMMENT "Synthesising the sounds of ${archive}.dan"
    VERBATIM)
  add_custom_target(sounds_${archive} DEPENDS ${outputs})
  # Ogg data does not compress further: stored as it is.
  orv_archive(NAME ${archive} GENERATED ${outputs} DEPENDS sounds_${archive} ENCODING stored)
endforeach()
