#!/usr/bin/env bash
# Installs every Debian package the game, its data tools and its tests need (only what is missing).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev
  libopenal-dev libogg-dev libvorbis-dev
  libpugixml-dev zlib1g-dev liblz4-dev libpng-dev libjpeg-dev
  libcairo2-dev librsvg2-dev libfreetype-dev fonts-comic-neue
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  libegl1 libegl-mesa0 libgl1-mesa-dri
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q </dev/null
  apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
fi
