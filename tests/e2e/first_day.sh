#!/bin/sh
# The first day in a real terminal: the date dialog, the settings form on a blank record,
# the main menu with the owner's name, and out through the quit screen; the next start goes
# from the date dialog straight to the main menu.
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
kithly="$(e2e_program "$1")"

dir="$(mktemp -d)"
cleanup() {
  e2e_stop
  rm -rf "$dir"
}

e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Your Name:"
e2e_type "Ann Smith"
e2e_keys Enter
e2e_type "1 Main Street"
e2e_keys F10
e2e_wait_for "│            Ann Smith           │"
e2e_wait_for "1 Main Street"
e2e_type q
e2e_keys Enter
e2e_wait_for "to Quit KITHLY"
e2e_keys Up
e2e_wait_for "to Quit KITHLY"
e2e_running || e2e_fail "Up ended the program"
e2e_keys Enter
e2e_wait_for_exit
e2e_stop

e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Ann Smith"
e2e_screen | grep -qF "Your Name:" && e2e_fail "the settings form opened again"
e2e_keys F4
e2e_wait_for_exit
echo "first_day: ok"
