#!/usr/bin/env bash
# Installs what is missing, builds the tests (ASan + UBSan) with the game's data, runs them,
# then builds the fuzzers with clang and runs each one briefly.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_tree "$ROOT/build/test" -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON
(cd "$ROOT/build/test" && ctest --output-on-failure -j "$JOBS" --timeout 300)
build_tree "$ROOT/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
bash "$ROOT/fuzz/run_all.sh" "$ROOT/build/fuzz/bin" 5
