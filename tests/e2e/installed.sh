#!/bin/sh
# The installed program in a real terminal: installed under a prefix of its own, with
# nothing beside it, it finds its help file in its share folder.
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
build="$(dirname "$(e2e_program "$1")")"

prefix="$(mktemp -d)"
cleanup() {
  e2e_stop
  rm -rf "$prefix"
}
trap cleanup EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null
[ -f "$prefix/bin/KITHLY.HLP" ] && e2e_fail "the help file was installed beside the program"

e2e_start "$prefix/bin/kithly"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Your Name:"
e2e_keys F1
e2e_wait_for "how KITHLY behaves"
e2e_keys Escape
sleep 0.1
e2e_wait_gone "how KITHLY behaves"
e2e_keys F4
e2e_keys F4
e2e_wait_for_exit
echo "installed: ok"
