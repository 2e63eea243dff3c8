#!/bin/sh
# Sets up and builds KITHLY, then starts it on the user's data folder.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" >&2

data="${XDG_DATA_HOME:-$HOME/.local/share}/kithly"
mkdir -p "$data"
chmod 700 "$data"
cd "$data"
exec "$root/build/kithly"
