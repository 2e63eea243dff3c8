#!/bin/sh
# Installs what is missing on a Debian machine and builds KITHLY into build/.
set -eu
cd "$(dirname "$0")/.."

packages="build-essential cmake ninja-build pkg-config libncurses-dev libasound2-dev \
libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev tmux faketime clang libclang-rt-14-dev \
libcairo2-dev fonts-dejavu-core poppler-utils \
khard abook khal locales"

missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $package"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
