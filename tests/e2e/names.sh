#!/bin/sh
# People in a real terminal: from the main menu the empty names list opens the form for a
# new person; a category not on file opens the category pick, which, empty, opens the
# category form; the picked category is taken and the list shows the new person. The next
# start finds the person and the category again.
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
e2e_first_day_to_names_form
e2e_type "Smith"
e2e_keys Enter
e2e_type "Anne"
e2e_keys F10
e2e_wait_for "Pick a Category"
e2e_wait_for "┌─      Record will be Added      ─┐"
e2e_type "friends"
e2e_keys Enter
e2e_wait_for "FRIENDS"
e2e_wait_gone "┌─      Record will be Added      ─┐"
e2e_keys Enter
e2e_wait_for " Names "
e2e_wait_for "Anne Smith"
e2e_keys F4
e2e_wait_for "Main Menu"
e2e_keys F4
e2e_wait_for_exit
e2e_stop

e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Main Menu"
e2e_keys Enter
e2e_wait_for "Anne Smith"
e2e_keys Enter
e2e_wait_for "Record will be Changed"
e2e_wait_for "Category: FRIENDS"
e2e_keys F4
e2e_wait_for " Names "
e2e_keys F4
e2e_wait_for "Main Menu"
e2e_keys F4
e2e_wait_for_exit
echo "names: ok"
