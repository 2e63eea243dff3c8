# Helpers for sessions with the program itself; source after tmux.sh.
#   e2e_program PATH       the program's absolute path (the pane starts in another directory)
#   e2e_wait_for_exit [CODE]  waits until the program has ended; fails unless its exit code
#                          is CODE (default 0) and the terminal was given back (the pane left
#                          the alternate screen)
#   e2e_first_day_to_names_form  on a new folder: takes today's date, gives the owner's
#                          name, and opens the names form from the main menu to add a person

e2e_program() {
  echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}

e2e_wait_for_exit() {
  status="$(e2e_exit_status)"
  [ "$status" = "${1:-0}" ] || e2e_fail "exit code $status, not ${1:-0}"
  [ "$(e2e_tmux display -p -t app '#{alternate_on}')" = "0" ] ||
    e2e_fail "the terminal was not given back"
}

e2e_first_day_to_names_form() {
  e2e_wait_for "Today's date is:"
  e2e_keys Enter
  e2e_wait_for "Your Name:"
  e2e_type "Ann Smith"
  e2e_keys F10
  e2e_wait_for "Main Menu"
  e2e_keys Enter
  e2e_wait_for "Record will be Added"
}
