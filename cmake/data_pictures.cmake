# The picture archives. One orv_archive() per Data/<Archive>.dan; later pictures join their archive's
# manifest in data/pictures/<Archive>/.
orv_archive(NAME Common PICTURES Common)
orv_archive(NAME Loading PICTURES Loading)
orv_archive(NAME Interface PICTURES Interface)
orv_archive(NAME MainMenu PICTURES MainMenu)
orv_archive(NAME Dialogs PICTURES Dialogs)
orv_archive(NAME Map PICTURES Map)

# Pictures only the tests use, beside (not inside) the game's Data folder.
if(ORV_TESTS)
  orv_archive(NAME Test PICTURES Test OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin/TestData)
endif()
