#!/bin/sh
# KITHLY_SYNC in a real terminal: kithly-tool beside the program (here a script standing in
# for it, beside a copy of the program) runs before the program takes the terminal and after
# it has given it back, in the folder KITHLY was started in. A failed sync at start is a
# stop message that Enter goes on from; one at exit is said on standard error, exit code 1.
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
kithly="$(e2e_program "$1")"

dir="$(mktemp -d)"
bin="$(mktemp -d)"
cleanup() {
  e2e_stop
  rm -rf "$dir" "$bin"
}
trap cleanup EXIT

cp "$kithly" "$bin/kithly"
cat > "$bin/kithly-tool" <<TOOL
#!/bin/sh
echo "\$* in \$(pwd) alternate \$(tmux -L '$E2E_SOCKET' display -p -t app '#{alternate_on}')" \
  >> '$bin/calls'
if [ "\$(wc -l < '$bin/calls')" -eq 1 ]; then
  echo "kithly-tool: reading the folder" >&2
  echo "kithly-tool: sync: 2 cards cannot be read" >&2
  exit 1
fi
echo "kithly-tool: cannot write the folder" >&2
exit 2
TOOL
chmod 755 "$bin/kithly-tool"

KITHLY_SYNC=contacts
export KITHLY_SYNC
e2e_start "$bin/kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "'Sync failed: sync: 2 cards cannot be read'"
e2e_screen | grep -qF "Press Esc to quit program, Enter to continue" ||
  e2e_fail "the stop message has no prompt"
[ ! -f "$dir/NAMES.DAT" ] || e2e_fail "the files were made before the stop message"
e2e_keys Enter
e2e_wait_for "Today's date is:"
e2e_keys F4
e2e_wait_for "Your Name:"
e2e_keys F4
e2e_wait_gone "Your Name:"
e2e_keys F4
e2e_wait_for_exit 1
e2e_screen -S - | grep -qxF "kithly: Sync failed: cannot write the folder" ||
  e2e_fail "the failed sync at exit was not said: $(e2e_screen -S -)"
expected="sync -d $dir contacts in $dir alternate 0"
[ "$(cat "$bin/calls")" = "$(printf '%s\n%s' "$expected" "$expected")" ] ||
  e2e_fail "the syncs were not run as they should be: $(cat "$bin/calls")"
echo "sync_around_the_run: ok"
