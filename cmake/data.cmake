# Data/*.dan archives, built from data/ by the data tools (see tools/).
# Filled in by the data pipeline.
add_custom_target(game_data ALL)
