#!/usr/bin/env bash
# run_all.sh BIN_DIR SECONDS: runs every fuzzer in BIN_DIR for SECONDS each on a copy of its seeds.
set -euo pipefail
bin=$1; secs=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
shopt -s nullglob
for f in "$bin"/fuzz_*; do
  name=$(basename "$f")
  corpus=$(mktemp -d)
  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$corpus/"
  echo "fuzz: $name for ${secs}s"
  "$f" -max_total_time="$secs" -print_final_stats=0 "$corpus" 2> "$corpus.log" || { tail -50 "$corpus.log"; exit 1; }
  rm -rf "$corpus" "$corpus.log"
done
