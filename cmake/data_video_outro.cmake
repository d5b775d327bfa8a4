# The outro's own pictures (Data/Video_2.dan); the pictures both cut-scenes share live in Video_0.dan.
orv_archive(NAME Video_2 PICTURES Video_2)
