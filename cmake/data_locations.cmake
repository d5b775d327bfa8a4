# The twelve location documents (data/locations/location_N.xml) into tData_Locations.dan. The board
# tests read every one of them back from the packed archive with the game's reader and fail on any
# repaired value.
orv_archive(NAME tData_Locations FILES locations)
