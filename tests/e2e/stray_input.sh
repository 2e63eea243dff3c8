#!/bin/sh
# Input a person can send by mistake in a real terminal: a byte that is not UTF-8 (a Latin-1
# é) is answered with a beep and the typing goes on; only a real hang-up ends the program,
# its files closed whole, and a SIGHUP with the terminal still there gives the terminal back.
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

program_pid() {
  pgrep -P "$(e2e_tmux display -p -t app '#{pane_pid}')"
}

e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Your Name:"
e2e_type "An"
e2e_tmux send-keys -t app -H e9
# The n right after the stray byte is not lost with it.
e2e_tmux send-keys -t app -H e9 6e
e2e_wait_for "Your Name: Ann "
e2e_running || e2e_fail "a stray byte ended the program"
e2e_keys F10
e2e_wait_for "Main Menu"
e2e_keys F4
e2e_wait_for_exit
e2e_stop

e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Main Menu"
kill -HUP "$(program_pid)"
e2e_wait_for_exit
"$tool" check "$dir" > /dev/null || e2e_fail "the files were not closed whole after SIGHUP"
e2e_stop

# The terminal itself goes away: its input fails and the program ends on its own.
e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Main Menu"
pid="$(program_pid)"
e2e_tmux kill-pane -t app
tries=0
while kill -0 "$pid" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -ge 50 ] && e2e_fail "the program went on after its terminal had gone"
  sleep 0.1
done
"$tool" check "$dir" > /dev/null || e2e_fail "the files were not closed whole after the hang-up"
echo "stray_input: ok"
