#!/bin/sh
# kithly-tool's read-only commands beside the program in a real terminal: with the program
# open on the folder and a person just saved, find and export see that person while the
# program still runs, check checks the records (the person's entry in the card store among
# them) and says the key files were not checked, and
# a second copy of the program is still refused with ACCESS DENIED.
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
kithly="$(e2e_program "$1")"
tool="$(dirname "$kithly")/kithly-tool"

dir="$(mktemp -d)"
out="$(mktemp)"
cleanup() {
  e2e_stop
  rm -rf "$dir" "$out"
}

e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_first_day_to_names_form
e2e_type "Beside"
e2e_keys Enter
e2e_type "Rita"
e2e_keys F10
e2e_wait_for "Pick a Category"
e2e_type "friends"
e2e_keys Enter
e2e_wait_for "FRIENDS"
e2e_keys Enter
e2e_wait_for "Rita Beside"

"$tool" -d "$dir" find beside >"$out" 2>&1 || e2e_fail "find failed beside the program: $(cat "$out")"
grep -q "Beside" "$out" || e2e_fail "find did not see the saved person: $(cat "$out")"
"$tool" -d "$dir" export >"$out" 2>&1 || e2e_fail "export failed beside the program: $(cat "$out")"
grep -q "Beside" "$out" || e2e_fail "export did not see the saved person: $(cat "$out")"
"$tool" -d "$dir" check >"$out" 2>&1 || e2e_fail "check failed beside the program: $(cat "$out")"
grep -qF "NAMES.DAT: records and memos consistent, 1 record" "$out" ||
  e2e_fail "check did not check the records beside the program: $(cat "$out")"
grep -qF "NAMES.DAT: the key files were not checked: KITHLY has the folder open" "$out" ||
  e2e_fail "check did not say the key files were not checked: $(cat "$out")"
# The save gave the person an identity in the card store.
grep -qF "CARDS.DAT: records and memos consistent, 1 record" "$out" ||
  e2e_fail "check did not find the person's entry in the card store: $(cat "$out")"

second_screen() {
  e2e_tmux capture-pane -p -t app:second
}
e2e_tmux new-window -d -t app: -n second -c "$dir" \
  "env TERM=tmux-256color LANG=C.UTF-8 '$kithly' -d '$dir'; sleep 30"
tries=0
until second_screen | grep -qF "Cannot Open NAMES.DAT - Error: ACCESS DENIED"; do
  tries=$((tries + 1))
  [ "$tries" -ge 50 ] && e2e_fail "the second copy was not refused: $(second_screen)"
  sleep 0.1
done
e2e_tmux send-keys -t app:second Escape
e2e_wait_for "Rita Beside"
e2e_keys F4
e2e_keys F4
e2e_wait_for_exit
echo "reader_beside: ok"
