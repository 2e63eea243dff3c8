#!/bin/sh
# A terminal whose locale is not UTF-8. Under LANG=C the frames and shades are drawn with
# the terminal's line-drawing set and nothing but ASCII reaches the screen; a byte the locale
# has no character for gets a beep. A UTF-8 locale that is not installed stays UTF-8. Under a Latin-1 locale (generated for the test when the
# system can) an é typed reaches the program as the PC's é and is stored as such.
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
kithly="$(e2e_program "$1")"

dir="$(mktemp -d)"
locales="$(mktemp -d)"
cleanup() {
  e2e_stop
  rm -rf "$dir" "$locales"
}

E2E_LANG=C e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Your Name:"
e2e_screen | LC_ALL=C grep -q '[^ -~]' && e2e_fail "more than ASCII was drawn under LANG=C"
shift_out="$(printf '\016')"
e2e_screen -e | grep -qF "${shift_out}lqqqqqqqqqqqqqqqqq" ||
  e2e_fail "the frame was not drawn with the line-drawing set"
e2e_type "An"
e2e_tmux send-keys -t app -H e9
e2e_type "n"
e2e_wait_for "Your Name: Ann "
e2e_keys F10
e2e_wait_for "Main Menu"
e2e_wait_for "= K I T H L Y ="
e2e_keys F4
e2e_wait_for_exit
e2e_stop

# xterm's line-drawing set has the checker-board but not the board: the shades are drawn
# with it, not as the library's '#'.
E2E_TERM=xterm-256color E2E_LANG=C e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_screen | grep -q '#' && e2e_fail "a shade was drawn as # under xterm"
e2e_screen -e | grep -qF "${shift_out}a" || e2e_fail "the shade was not drawn with the line-drawing set"
e2e_keys F4
e2e_wait_for "K I T H L Y"
e2e_keys F4
e2e_wait_for_exit
e2e_stop

# A UTF-8 locale that is named but not installed is UTF-8 all the same.
E2E_LANG=xx_XX.UTF-8 e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys F4
e2e_wait_for "┌──────────────────────┬"
e2e_keys F4
e2e_wait_for_exit
e2e_stop

if ! localedef -i fr_FR -f ISO-8859-1 "$locales/fr_FR.ISO-8859-1" > /dev/null 2>&1; then
  echo "narrow_locale: ok (no Latin-1 locale can be made here: LANG=C only)"
  exit 0
fi
rm -rf "$dir"/*
LOCPATH="$locales"
export LOCPATH
E2E_LANG=fr_FR.ISO-8859-1 e2e_start "$kithly" "$dir"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Your Name:"
e2e_type "Ren"
e2e_tmux send-keys -t app -H e9
e2e_keys F10
e2e_wait_for "Main Menu"
e2e_keys F4
e2e_wait_for_exit
unset LOCPATH
LC_ALL=C grep -q -a "Ren$(printf '\202')" "$dir/SETUP.DAT" ||
  e2e_fail "the Latin-1 é was not stored as the PC's é"
echo "narrow_locale: ok"
