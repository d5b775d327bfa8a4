# Effects.dan: the pictures of the board's one-shot animations (bursts, splinters, freed cages),
# read with the other picture archives at the main load.
orv_archive(NAME Effects PICTURES Effects)
