#!/bin/sh
# Start-up in a real terminal: a first start creates the data files; with the memo file
# gone the program stops with its message, which Enter cannot get past and Esc ends with
# exit code 0, giving the terminal back. A stop signal ends the program like a normal end,
# its files closed and whole.
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
kithly="$(e2e_program "$1")"

dir="$(mktemp -d)"
cleanup() {
  e2e_stop
  rm -rf "$dir"
}
trap cleanup EXIT

e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
for name in NAMES.DAT NAMES.K01 NAMES.K02 NAMES.K03 NAMES.K04 NAMES.MEM CATEGORY.DAT \
  CATEGORY.K01 SETUP.DAT; do
  [ -f "$dir/$name" ] || e2e_fail "$name was not created"
done
# Out without answering: the date dialog, the settings form, the main menu.
e2e_keys F4
e2e_wait_for "Your Name:"
e2e_keys F4
e2e_wait_gone "Your Name:"
e2e_keys F4
e2e_wait_for_exit
e2e_stop

e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Main Menu"
e2e_keys F5
e2e_wait_for "Your Name:"
e2e_type "Ann"
e2e_keys F10
e2e_wait_for " Ann "
shell="$(e2e_tmux display -p -t app '#{pane_pid}')"
kill -TERM "$(pgrep -P "$shell")"
e2e_wait_for_exit
"$(dirname "$kithly")/kithly-tool" check "$dir" > /dev/null ||
  e2e_fail "the files were not closed whole after SIGTERM"
e2e_stop

rm "$dir/NAMES.MEM"
e2e_start "$kithly" "$dir"
trap cleanup EXIT
message="Cannot Open Memo File for NAMES.DAT - Error: MEMO FILE NOT FOUND"
e2e_wait_for "$message"
e2e_keys Enter
e2e_wait_for "$message"
e2e_running || e2e_fail "Enter ended the program"
e2e_keys Escape
e2e_wait_for_exit
e2e_screen | grep -qF "$message" && e2e_fail "the stop message stayed on the terminal"
[ -f "$dir/NAMES.MEM" ] && e2e_fail "the memo file was created"
echo "startup: ok"
