#!/bin/bash
# Completes kithly-tool command lines as bash does and checks what is offered: the
# commands from the tool's own help, the options of each, folders for DIR, files for import.
set -u
tool="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
. /usr/share/bash-completion/bash_completion
. "$(dirname "$0")/../../packaging/kithly-tool.bash"

dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/book"
touch "$dir/people.csv"
cd "$dir" || exit 1

# Offers for a line of words, the last being completed, sorted on one line.
offers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _kithly_tool "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

status=0
expect() {
  local wanted="$1"
  shift
  local got
  got="$(offers "$tool" "$@")"
  if [ "$got" != "$wanted" ]; then
    echo "kithly-tool $*: offered '$got', wanted '$wanted'"
    status=1
  fi
}

expect "add-email birthdays check export find import pdf query rebuild sync " ""
expect "check " "ch"
expect "add-email birthdays check export find import pdf query rebuild sync " "-d" "book" ""
expect "--dir= --help --version " "--"
expect "book " "-d" ""
expect "book " "check" ""
expect "book " "--dir" "book" "export" ""
expect "book " "add-email" ""
expect "book people.csv " "import" ""
# Each command's own options, from its usage line, and the values it names.
expect "--all-or-nothing --dir= --from --help --ignore-unknown --skip-existing --vcard --verbose --version " \
  "import" "--"
expect "abook " "import" "people.csv" "--from" ""
expect "--verbose --version " "import" "people.csv" "--ve"
expect "--dir= --help --ics --vcard --vcard-version --version " "export" "--"
expect "--dir= --help --no-header --version " "query" "smith" "--"
expect "--vcard --verbose --version " "import" "book" "people.csv" "--v"
expect "--days --dir= " "birthdays" "--d"
expect "3.0 4.0 " "export" "--vcard" "--vcard-version" ""
expect "4.0 " "export" "--vcard-version" "4"
expect " " "birthdays" "--days" ""  # N is only named
expect "book people.csv " "import" "--skip-existing" ""
[ "$status" -eq 0 ] && echo "completion: ok"
exit "$status"
