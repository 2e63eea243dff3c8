#!/bin/sh
# Installs what running KITHLY needs, builds the program and its tool into build/, then
# starts KITHLY (on its data folder, or on the arguments given, such as -d DIR).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" run >&2
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$root/build" --target kithly kithly-tool >&2
exec "$root/build/kithly" "$@"
