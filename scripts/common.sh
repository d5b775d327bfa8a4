# Shared by play.sh and test.sh: the set-up and the build of one tree.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=$(nproc)
if [ "$(id -u)" = 0 ]; then
  bash "$ROOT/scripts/setup.sh"
else
  echo "setup: not root, skipping package installation"
fi
# build_tree DIR [cmake options...]
build_tree() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}
