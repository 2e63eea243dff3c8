#!/bin/sh
# A terminal of 80 x 24, the most common default: KITHLY says it needs 25 lines and how to
# leave; F4, Esc and Ctrl-C each end it with its files closed and the terminal given back.
# Grown to 25 lines it goes on where it was; shrunk again, it waits once more.
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
kithly="$(e2e_program "$1")"
tool="$(dirname "$kithly")/kithly-tool"

dir="$(mktemp -d)"
cleanup() {
  e2e_stop
  rm -rf "$dir"
}

for key in F4 Escape C-c; do
  E2E_LINES=24 e2e_start "$kithly" "$dir"
  trap cleanup EXIT
  e2e_wait_for "80 columns and 24 lines"
  e2e_wait_for "press F4, Esc or Ctrl-C"
  e2e_keys Enter a
  e2e_keys "$key"
  e2e_wait_for_exit
  "$tool" check "$dir" > /dev/null || e2e_fail "the files were not closed whole after $key"
  e2e_stop
done

e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Your Name:"
e2e_type "Ann"
e2e_keys F10
e2e_wait_for "Main Menu"
e2e_tmux resize-window -t app -x 80 -y 24
e2e_wait_for "80 columns and 24 lines"
e2e_tmux resize-window -t app -x 80 -y 25
e2e_wait_for "Main Menu"
e2e_running || e2e_fail "the program ended while the terminal was small"
e2e_tmux resize-window -t app -x 80 -y 24
e2e_wait_for "80 columns and 24 lines"
e2e_keys C-c
e2e_wait_for_exit
"$tool" check "$dir" > /dev/null || e2e_fail "the files were not closed whole"
echo "small_terminal: ok"
