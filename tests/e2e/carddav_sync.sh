#!/bin/sh
# The book kept in step with a CardDAV server through a card folder: Debian's Radicale on
# 127.0.0.1, vdirsyncer between it and the folder, khard editing the folder. A person added in
# KITHLY reaches the server, a card put on the server reaches KITHLY with all it holds, an
# edit with khard and one in KITHLY both get through, a card deleted on the server leaves the
# book; then a large book goes to the server and back into an empty book, every card the same.
# KITHLY_E2E_PEOPLE sets the size of the large book (2000 unless told).
set -eu
here="$(dirname "$0")"
. "$here/lib/tmux.sh"
. "$here/lib/program.sh"
. "$here/lib/radicale.sh"
kithly="$(e2e_program "$1")"
tool="$(dirname "$kithly")/kithly-tool"
people="${KITHLY_E2E_PEOPLE:-2000}"

work="$(mktemp -d)"
cleanup() {
  e2e_stop
  radicale_stop
  rm -rf "$work"
}
trap cleanup EXIT
# Killed from outside (a time limit, Ctrl-C, a closed pipe), the session still stops the server.
trap 'exit 1' HUP INT TERM PIPE
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export VDIRSYNCER_CONFIG="$work/vdirsyncer.conf"
unset KITHLY_DIR
mkdir -p "$XDG_CONFIG_HOME/khard" "$work/status" "$work/cards" "$work/big-cards" \
  "$work/big-back"

fail() {
  echo "FAIL: $1" >&2
  for log in "$work"/*.log; do
    [ -f "$log" ] || continue
    echo "---- $(basename "$log") ----" >&2
    tail -n 20 "$log" >&2
  done
  exit 1
}

radicale_start
radicale_address_book book
radicale_address_book big

# The configuration the README gives. This server takes any name and password, so the
# password command only prints a word.
storage() {  # NAME URL-OR-FOLDER: a storage of the configuration
  case "$2" in
    http*)
      printf '[storage %s]\ntype = "carddav"\nurl = "%s"\nusername = "user"\n' "$1" "$2"
      printf 'password.fetch = ["command", "echo", "any"]\n\n'
      ;;
    *) printf '[storage %s]\ntype = "filesystem"\npath = "%s"\nfileext = ".vcf"\n\n' "$1" "$2" ;;
  esac
}
pair() {  # NAME A B
  printf '[pair %s]\na = "%s"\nb = "%s"\ncollections = null\n\n' "$1" "$2" "$3"
}
{
  printf '[general]\nstatus_path = "%s"\n\n' "$work/status"
  pair book book_server book_folder
  storage book_server "$RADICALE_URL/user/book/"
  storage book_folder "$work/cards"
  pair big big_server big_folder
  storage big_server "$RADICALE_URL/user/big/"
  storage big_folder "$work/big-cards"
  pair big_back big_back_server big_back_folder
  storage big_back_server "$RADICALE_URL/user/big/"
  storage big_back_folder "$work/big-back"
} > "$VDIRSYNCER_CONFIG"
vdirsyncer discover < /dev/null > "$work/vdirsyncer.log" 2>&1 || fail "vdirsyncer discover failed"

cat > "$XDG_CONFIG_HOME/khard/khard.conf" <<CONF
[addressbooks]
[[book]]
path = $work/cards
[general]
default_action = list
CONF

vdirsyncer_sync() {  # PAIR
  vdirsyncer sync "$1" >> "$work/vdirsyncer.log" 2>&1 || fail "vdirsyncer sync $1 failed"
}
kithly_sync() {  # BOOK FOLDER
  "$tool" sync -d "$1" "$2" >> "$work/sync.log" 2>&1 || fail "kithly-tool sync $1 $2 failed"
}
# What a user runs: the server's changes into the folder, the folder and the book in step,
# then the book's changes to the server.
round() {
  vdirsyncer_sync book
  kithly_sync "$work/book" "$work/cards"
  vdirsyncer_sync book
}
# A card's lines whole, as a server may fold them at any width.
unfolded() {  # FILE
  tr -d '\r' < "$1" | awk '/^[ \t]/ { line = line substr($0, 2); next }
    NR > 1 { print line } { line = $0 } END { if (NR) print line }'
}
server_has() {  # PATTERN: a line of a card on the server is PATTERN, a basic regular expression
  radicale_cards book > "$work/server.vcf"
  unfolded "$work/server.vcf" | grep -qx -- "$1" || fail "no line '$1' on the server"
}
server_lacks() {  # TEXT
  radicale_cards book > "$work/server.vcf"
  if grep -qF -- "$1" "$work/server.vcf"; then fail "'$1' still on the server"; fi
}
book_finds() {  # TEXT LINE: find TEXT prints a line starting with LINE
  "$tool" find -d "$work/book" "$1" > "$work/found" 2>&1 || fail "find $1: nobody, $(cat "$work/found")"
  grep -q "^$2" "$work/found" || fail "find $1 gave $(cat "$work/found"), not $2"
}
book_cards_have() {  # LINE...: the book's vCards have each LINE
  "$tool" export -d "$work/book" --vcard > "$work/export.vcf" 2> "$work/export.log" ||
    fail "export failed"
  for line in "$@"; do
    unfolded "$work/export.vcf" | grep -qxF -- "$line" || fail "the book's cards lack $line"
  done
}

# Added in KITHLY, on the server after a round.
printf 'LNAME,FNAME,CITY,STATE,ZIP,CATEGORY,MEMO\n%s\n%s\n' \
  'Smith,Anne,Springfield,IL,62701,FRIENDS,E-mail: anne@example.org' \
  'Jones,Bob,Portland,OR,97201,WORK,' > "$work/people.csv"
"$tool" import "$work/book" "$work/people.csv" > "$work/import.log" 2>&1 || fail "import failed"
round
server_has "FN:Anne Smith"
server_has "EMAIL[^:]*:anne@example\\.org"
server_has "FN:Bob Jones"

# Put on the server, in the book after a round, with its photo and its own property kept.
photo='iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=='
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:carol-white-e2e\r\nFN:Carol White\r\nN:White;Carol;;;\r\nTEL;TYPE=work:(312) 555-0199\r\nEMAIL;TYPE=work:carol@white.example\r\nPHOTO;ENCODING=b;TYPE=PNG:%s\r\nX-MANAGER:Dan Brown\r\nEND:VCARD\r\n' \
  "$photo" > "$work/carol.vcf"
radicale_put book "$work/carol.vcf" carol-white-e2e.vcf
round
book_finds White "Carol White	(312)555-0199 work"
book_cards_have "UID:carol-white-e2e" "PHOTO;ENCODING=b;TYPE=PNG:$photo" "X-MANAGER:Dan Brown"

# khard gives Carol a company and a mobile (from her card shown as YAML, changed and read
# back, as khard's editor would); KITHLY renames Bob in its names form.
khard show --format yaml uid:carol-white-e2e > "$work/carol.yaml" 2>&1 || fail "khard show failed"
awk '/^Organisation:$/ { print "Organisation: Acme Tools"; next } { print }
  /^Phone:$/ { print "    cell: +44 7700 900123" }' "$work/carol.yaml" > "$work/carol-edited.yaml"
echo y | khard edit -i "$work/carol-edited.yaml" uid:carol-white-e2e > "$work/khard.log" 2>&1 ||
  fail "khard edit failed: $(cat "$work/khard.log")"
grep -q '^ORG:Acme Tools' "$work/cards/carol-white-e2e.vcf" || fail "khard did not write the card"

e2e_start "$kithly" "$work/book"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Your Name:"
e2e_type "Ann Smith"
e2e_keys F10
e2e_wait_for "Main Menu"
e2e_keys Enter
e2e_wait_for "Bob Jones"
e2e_keys Enter
e2e_wait_for "Record will be Changed"
e2e_keys Enter DC DC DC
e2e_type "Robert"
e2e_keys F10
e2e_wait_for "Robert Jones"
e2e_keys F4
e2e_wait_for "Main Menu"
e2e_keys F4
e2e_wait_for_exit
e2e_stop

round
server_has "FN:Robert Jones"
server_has "N:Jones;Robert;;;"
server_has "ORG:Acme Tools"
server_has "TEL;TYPE=cell:+44 7700 900123"
server_has "PHOTO;ENCODING=b;TYPE=PNG:$photo"
server_has "X-MANAGER:Dan Brown"
book_finds "Acme Tools" "Carol White"
book_cards_have "ORG:Acme Tools" "PHOTO;ENCODING=b;TYPE=PNG:$photo" "X-MANAGER:Dan Brown"
book_finds Robert "Robert Jones"
round
[ "$(tail -n 1 "$work/sync.log")" = "kithly-tool: sync: folder: 0 added, 0 changed, 0 deleted; book: 0 added, 0 changed, 0 deleted; 0 in conflict" ] ||
  fail "a round with nothing changed changed something"

# Deleted on the server, gone from the folder and the book.
radicale_delete book carol-white-e2e.vcf
round
[ ! -e "$work/cards/carol-white-e2e.vcf" ] || fail "Carol's card is still in the folder"
if "$tool" find -d "$work/book" White > "$work/found" 2>&1; then
  fail "Carol is still in the book: $(cat "$work/found")"
fi
server_lacks "Carol White"
book_finds Smith "Anne Smith"

# A large book to the server and back into an empty book: every card the same, and the same
# people. The folder's cards are 3.0, which every card of the book that came back came as, so
# the two books are compared in 3.0.
python3 "$here/lib/many_people.py" "$people" "$work/many.csv" "$work/many.vcf"
"$tool" import "$work/big-book" "$work/many.csv" > "$work/import.log" 2>&1 || fail "import failed"
"$tool" import "$work/big-book" "$work/many.vcf" >> "$work/import.log" 2>&1 || fail "import failed"
started="$(date +%s)"
kithly_sync "$work/big-book" "$work/big-cards"
vdirsyncer_sync big
uploaded="$(date +%s)"
vdirsyncer_sync big_back
kithly_sync "$work/big-back-book" "$work/big-back"
ended="$(date +%s)"
echo "carddav_sync: $people people to the server in $((uploaded - started)) s, back in $((ended - uploaded)) s"
python3 "$here/lib/same_cards.py" "$work/big-cards" "$work/big-back" > "$work/same.log" ||
  fail "the server gave back other cards: $(cat "$work/same.log")"
"$tool" export -d "$work/big-book" --vcard-version 3.0 > "$work/big-book.vcf" 2> "$work/export.log" ||
  fail "export failed"
"$tool" export -d "$work/big-back-book" --vcard-version 3.0 > "$work/big-back-book.vcf" 2> "$work/export.log" ||
  fail "export failed"
python3 "$here/lib/same_cards.py" "$work/big-book.vcf" "$work/big-back-book.vcf" > "$work/same.log" ||
  fail "the book came back with other cards: $(cat "$work/same.log")"
"$tool" export -d "$work/big-book" > "$work/big-book.csv" 2> "$work/export.log" || fail "export failed"
"$tool" export -d "$work/big-back-book" > "$work/big-back-book.csv" 2> "$work/export.log" ||
  fail "export failed"
python3 "$here/lib/same_people.py" "$work/big-book.csv" "$work/big-back-book.csv" > "$work/same.log" ||
  fail "the people came back otherwise: $(cat "$work/same.log")"
[ "$(grep -c '^BEGIN:VCARD' "$work/big-back-book.vcf")" = "$people" ] ||
  fail "$(grep -c '^BEGIN:VCARD' "$work/big-back-book.vcf") people came back, not $people"
echo "carddav_sync: ok"
