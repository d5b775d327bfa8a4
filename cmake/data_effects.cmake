# The particle effect archives: every file of data/effects/<Archive>/ is a record keyed by its file name
# (the name the game launches it by). Particles_0 is read at start-up, the others at the main load; their
# pictures are in Common.dan, which is read before any of them. An archive whose folder has no files
# yet is packed empty, so the game always finds it.
orv_archive(NAME Particles_0 FILES effects/Particles_0)
orv_archive(NAME Particles_1 FILES effects/Particles_1)
orv_archive(NAME Particles_Loc FILES effects/Particles_Loc)

# Effects that exercise every feature of the format, for the tests (beside, not inside, the game's Data).
if(ORV_TESTS)
  orv_archive(NAME Particles_Features FILES effects/Features OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin/TestData)
endif()
