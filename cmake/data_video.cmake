# The cut-scenes' pictures: Video_0.dan holds what both the intro and the outro draw (the film grain and
# the shouting birds), Video_1.dan the intro's own; the outro's are in data_video_outro.cmake.
orv_archive(NAME Video_0 PICTURES Video_0)
orv_archive(NAME Video_1 PICTURES Video_1)
