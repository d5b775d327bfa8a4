# The board's picture archives: the pieces (Objects.dan) and each location's pack (Loc_1..Loc_12.dan,
# loaded the first time a level of that location starts).
orv_archive(NAME Objects PICTURES Objects)
foreach(location RANGE 1 12)
  orv_archive(NAME Loc_${location} PICTURES Loc_${location})
endforeach()
