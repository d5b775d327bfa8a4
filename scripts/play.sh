#!/usr/bin/env bash
# Installs what is missing, builds the game with its data and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_tree "$ROOT/build/game" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_TESTS=OFF
exec "$ROOT/build/game/bin/vantorel" "$@"
