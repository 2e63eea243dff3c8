#!/bin/sh
# Keys typed ahead in a real terminal: Ins with a name typed right behind it opens the form
# for a new person at once, and the name goes into the form, not into the list's locator.
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
kithly="$(e2e_program "$1")"

e2e_start "$kithly"
trap e2e_stop EXIT
e2e_first_day_to_names_form
e2e_type "Smith"
e2e_keys F10
e2e_wait_for "Pick a Category"
e2e_type "friends"
e2e_keys Enter
e2e_wait_for "FRIENDS"
e2e_keys Enter
e2e_wait_for " Names "
e2e_keys IC Z e d
e2e_wait_for "Record will be Added"
e2e_wait_for "│ Zed"
e2e_keys F4
e2e_wait_for " Names "
e2e_wait_gone "Zed"
e2e_keys F4
e2e_wait_for "Main Menu"
e2e_keys F4
e2e_wait_for_exit
echo "typeahead: ok"
