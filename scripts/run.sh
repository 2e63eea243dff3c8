#!/bin/sh
# Installs what running KITHLY needs, builds the program and its tool into build/, then
# starts KITHLY on the user's data folder.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" run >&2
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$root/build" --target kithly kithly-tool >&2

data="${XDG_DATA_HOME:-$HOME/.local/share}/kithly"
mkdir -p "$data"
chmod 700 "$data"
cd "$data"
exec "$root/build/kithly"
