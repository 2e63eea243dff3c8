#!/bin/sh
# The keypad's digits and point in application mode (ESC O p ... ESC O y, ESC O n) type
# the digits and the point, under a terminal whose terminfo names them as keypad keys
# (xterm's, where ESC O w is also ka1) and under one that does not (tmux's).
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
kithly="$(e2e_program "$1")"

for term in xterm-256color tmux-256color; do
  E2E_TERM="$term" e2e_start "$kithly"
  e2e_wait_for "Today's date is:"
  e2e_keys Enter
  e2e_wait_for "Your Name:"
  for final in 70 71 72 73 74 75 76 77 78 79 6e; do
    e2e_tmux send-keys -t app -H 1b 4f "$final"
  done
  e2e_wait_for "Your Name: 0123456789. " || e2e_fail "keypad digits under $term"
  e2e_stop
done
echo "keypad_digits: ok"
