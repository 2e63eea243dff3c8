#!/bin/sh
# Start-up in a real terminal: a first start creates the data files; a second copy in the
# same folder stops with ACCESS DENIED and, once Esc has ended it with a code that is not 0,
# says on the terminal that another KITHLY has the folder. With the memo file gone the
# program stops with its message, which Enter cannot get past and Esc ends the same way,
# giving the terminal back. A stop signal ends the program like a normal end, its files
# closed and whole.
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
  CATEGORY.K01 SETUP.DAT CARDS.DAT CARDS.K01; do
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
second_status="$(mktemp)"
second_errors="$(mktemp)"
rm -f "$second_status"
e2e_tmux new-window -d -t app: -n second -c "$dir" \
  "env TERM=tmux-256color LANG=C.UTF-8 '$kithly' -d '$dir' 2> '$second_errors'; echo \$? > '$second_status'"
second_screen() {
  e2e_tmux capture-pane -p -t app:second
}
tries=0
until second_screen | grep -qF "Cannot Open NAMES.DAT - Error: ACCESS DENIED"; do
  tries=$((tries + 1))
  [ "$tries" -ge 50 ] && e2e_fail "the second copy did not stop: $(second_screen)"
  sleep 0.1
done
e2e_tmux send-keys -t app:second Escape
tries=0
while [ ! -s "$second_status" ]; do
  tries=$((tries + 1))
  [ "$tries" -ge 50 ] && e2e_fail "the second copy did not end"
  sleep 0.1
done
[ "$(cat "$second_status")" = "1" ] || e2e_fail "the second copy ended with $(cat "$second_status")"
rm -f "$second_status"
grep -qxF "kithly: Cannot Open NAMES.DAT - Error: ACCESS DENIED" "$second_errors" &&
  grep -qxF "kithly: The folder is in use by another KITHLY: end that one first." \
    "$second_errors" || e2e_fail "the second copy did not say why: $(cat "$second_errors")"
rm -f "$second_errors"
[ "$(e2e_tmux display -p -t app:second '#{alternate_on}')" = "0" ] ||
  e2e_fail "the second copy did not give the terminal back"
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
e2e_wait_for_exit 1
e2e_screen | grep -qF "'$message'" && e2e_fail "the stop message stayed on the terminal"
[ -f "$dir/NAMES.MEM" ] && e2e_fail "the memo file was created"
echo "startup: ok"
