# Helpers for the end-to-end sessions: the program runs in tmux at 80 x 25 on a private
# server, keys are sent as a person would type them and the screen is read back as text.
# Source this file, then:
#   e2e_start PROGRAM [DIR]   start PROGRAM in DIR with DIR as its data folder (default: a
#                             fresh empty directory, $E2E_DIR), in a terminal of $E2E_LINES
#                             lines (default 25), $E2E_LANG (default C.UTF-8) and
#                             $E2E_TERM (default tmux-256color)
#   e2e_keys KEY...           send tmux key names: F1 S-F1 C-PPage IC DC BTab Escape Enter
#   e2e_type TEXT             send TEXT literally
#   e2e_wait_for TEXT [SECS]  wait until TEXT is on the screen (default 5 s); fail otherwise
#   e2e_wait_gone TEXT [SECS] wait until TEXT has left the screen
#   e2e_screen                print the screen; e2e_screen -e adds the colours
#   e2e_cursor                print the cursor as column,row counted from 0
#   e2e_running               true while the program runs
#   e2e_exit_status [SECS]    wait until the program has ended and print its exit code
#   e2e_fail MESSAGE          print the message and the screen, and stop with status 1
#   e2e_stop                  end the server and remove the fresh directory (also at exit)
# After Escape, wait before the next key longer than the Esc delay (e2e_keys Escape; sleep 0.1).

E2E_SOCKET="kithly-e2e-$$"
E2E_DIR=""
E2E_OWN_DIR=""
E2E_CONFIG=""
E2E_STATUS=""

e2e_tmux() {
  tmux -L "$E2E_SOCKET" "$@"
}

e2e_start() {
  program="$1"
  if [ -n "${2:-}" ]; then
    E2E_DIR="$2"
  else
    E2E_DIR="$(mktemp -d)"
    E2E_OWN_DIR="$E2E_DIR"
  fi
  E2E_CONFIG="$(mktemp)"
  E2E_STATUS="$(mktemp)"
  rm -f "$E2E_STATUS"
  cat > "$E2E_CONFIG" <<'CONFIG'
set -sg escape-time 10
set -s extended-keys on
set -g status off
set -g remain-on-exit on
CONFIG
  trap e2e_stop EXIT
  e2e_tmux -f "$E2E_CONFIG" new-session -d -s app -x 80 -y "${E2E_LINES:-25}" -c "$E2E_DIR" \
    "env TERM=${E2E_TERM:-tmux-256color} LANG=${E2E_LANG:-C.UTF-8} LC_ALL= '$program' -d '$E2E_DIR'; echo \$? > '$E2E_STATUS'" ||
    e2e_fail "cannot start tmux"
}

e2e_keys() {
  e2e_tmux send-keys -t app "$@"
}

e2e_type() {
  e2e_tmux send-keys -t app -l "$1"
}

e2e_screen() {
  e2e_tmux capture-pane -p "$@" -t app
}

e2e_cursor() {
  e2e_tmux display -p -t app '#{cursor_x},#{cursor_y}'
}

e2e_running() {
  [ "$(e2e_tmux display -p -t app '#{pane_dead}' 2>/dev/null)" = "0" ]
}

# The pane's shell writes the exit code to a file of its own: tmux can mark a pane dead
# before it has recorded how its process ended.
e2e_exit_status() {
  limit=$(( ${1:-5} * 10 ))
  tries=0
  while [ ! -s "$E2E_STATUS" ]; do
    tries=$((tries + 1))
    [ "$tries" -ge "$limit" ] && e2e_fail "the program did not end"
    sleep 0.1
  done
  cat "$E2E_STATUS"
}

e2e_fail() {
  echo "FAIL: $1" >&2
  if e2e_tmux has-session -t app 2>/dev/null; then
    echo "---- screen ----" >&2
    e2e_screen >&2
    echo "----------------" >&2
  fi
  exit 1
}

# Polls the screen ten times a second rather than sleeping a fixed time.
e2e_wait_for() {
  limit=$(( ${2:-5} * 10 ))
  tries=0
  while ! e2e_screen | grep -qF -- "$1"; do
    tries=$((tries + 1))
    [ "$tries" -ge "$limit" ] && e2e_fail "\"$1\" did not appear"
    sleep 0.1
  done
  return 0
}

e2e_wait_gone() {
  limit=$(( ${2:-5} * 10 ))
  tries=0
  while e2e_screen | grep -qF -- "$1"; do
    tries=$((tries + 1))
    [ "$tries" -ge "$limit" ] && e2e_fail "\"$1\" did not go away"
    sleep 0.1
  done
  return 0
}

e2e_stop() {
  e2e_tmux kill-server 2>/dev/null || true
  [ -n "$E2E_CONFIG" ] && rm -f "$E2E_CONFIG"
  [ -n "$E2E_STATUS" ] && rm -f "$E2E_STATUS"
  E2E_STATUS=""
  [ -n "$E2E_OWN_DIR" ] && rm -rf "$E2E_OWN_DIR"
  E2E_CONFIG=""
  E2E_OWN_DIR=""
}
