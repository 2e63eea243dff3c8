#!/bin/sh
# kithly-tool's vCard, mutt query and iCalendar output read by Debian's khard, abook and
# khal, and the cards those address books write read back by kithly-tool.
# Usage: peers.sh KITHLY_TOOL
set -eu
tool="$1"
samples="$(cd "$(dirname "$0")/peers" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
mkdir -p "$XDG_CONFIG_HOME/khard" "$XDG_CONFIG_HOME/khal" "$XDG_DATA_HOME" "$work/book" \
  "$work/peers"
failures=0
checks=0

check() {  # NAME FILE LINE: FILE has LINE as a whole line
  checks=$((checks + 1))
  if ! grep -qxF -- "$3" "$2"; then
    echo "FAIL $1: no line '$3' in:"
    sed 's/^/    /' "$2"
    failures=$((failures + 1))
  fi
}

khard_book() {  # DIR: khard's only address book
  cat > "$XDG_CONFIG_HOME/khard/khard.conf" <<CONF
[addressbooks]
[[book]]
path = $1
[general]
default_action = list
CONF
}

check_start() {  # NAME FILE START: a line of FILE starts with START
  checks=$((checks + 1))
  if ! grep -qF -- "$3" "$2" || [ "$(grep -F -- "$3" "$2" | head -n 1 | cut -c1-${#3})" != "$3" ]; then
    echo "FAIL $1: no line starting '$3' in:"
    sed 's/^/    /' "$2"
    failures=$((failures + 1))
  fi
}

# One file a card, as khard keeps them.
split_cards() {  # FILE DIR
  mkdir -p "$2"
  awk -v dir="$2" '/^BEGIN:VCARD/ { n++; file = sprintf("%s/card%d.vcf", dir, n) } { print > file }' "$1"
}

# Exported cards read by khard and abook. The people came from a file, so each card comes back
# as it came (numbers and category as the file spelled them), in its own version.
"$tool" import "$work/book" "$samples/people.vcf" > /dev/null
for version in 3.0 4.0; do
  out="$work/khard-$version"
  "$tool" export "$work/book" --vcard --vcard-version "$version" > "$work/export-$version.vcf"
  split_cards "$work/export-$version.vcf" "$out/cards"
  khard_book "$out/cards"
  khard email --parsable > "$out/email" 2>&1
  check "khard $version e-mail" "$out/email" "anne@example.org	Anne B Smith	internet"
  check "khard $version e-mail" "$out/email" "anne.smith@acme.example	Anne B Smith	internet"
  khard phone --parsable > "$out/phone" 2>&1
  check "khard $version home phone" "$out/phone" "202-555-0147	Anne B Smith	home, voice"
  check "khard $version work phone" "$out/phone" "(202) 555-0100	Anne B Smith	work"
  check "khard $version mobile" "$out/phone" "+44 7700 900123	Anne B Smith	cell"
  check "khard $version labelled phone" "$out/phone" "202.555.0111	Anne B Smith	Grandma"
  khard postaddress --parsable > "$out/address" 2>&1
  check "khard $version address" "$out/address" "{'box': '', 'extended': 'Apt 2', 'street': '1 Main St', 'code': '62701', 'city': 'Springfield', 'region': 'IL', 'country': 'USA'}	Anne B Smith	home"
  khard birthdays --parsable > "$out/birthdays" 2>&1
  check "khard $version birthday" "$out/birthdays" "1970.02.28	Anne B Smith"
  khard show Bob > "$out/show-bob" 2>&1
  check "khard $version birthday without a year" "$out/show-bob" "    Birthday: --07-04"
  khard show --format yaml Anne > "$out/show" 2>&1
  check "khard $version company" "$out/show" "  -   - Acme"
  check "khard $version category" "$out/show" "Categories: friends"
  check "khard $version web" "$out/show" "Webpage: https://anne.example.org"
  check "khard $version nickname" "$out/show" "Nickname: Annie"
  check "khard $version note" "$out/show" "Note: Likes tea, not coffee"
done

# abook reads vCard 3.0 dates; it leaves the escapes of a note as they stand.
abook --convert --informat vcard --infile "$work/export-3.0.vcf" --outformat abook \
  --outfile "$work/abook" > /dev/null 2>&1
for line in "name=Anne B. Smith" "email=anne@example.org,anne.smith@acme.example" \
  "address=1 Main St" "address2=Apt 2" "city=Springfield" "state=IL" "zip=62701" \
  "country=USA" "phone=202-555-0147" "workphone=(202) 555-0100" "mobile=+44 7700 900123" \
  "nick=Annie" "url=https://anne.example.org" "anniversary=1970-02-28" "name=Bob Jones" \
  "notes=Year of birth unknown" "anniversary=--07-04"; do
  check "abook" "$work/abook" "$line"
done

# Cards written by khard and abook come in with nothing lost.
khard_book "$work/khard-new"
mkdir -p "$work/khard-new"
khard new -a book --vcard-version 4.0 -i "$samples/peer-khard.yaml" > /dev/null 2>&1
khard new -a book --vcard-version 4.0 -i "$samples/peer-khard-long.yaml" > /dev/null 2>&1
abook --convert --informat abook --infile "$samples/peer.abook" --outformat vcard \
  --outfile "$work/abook.vcf" > /dev/null 2>&1
for card in "$work"/khard-new/*.vcf "$work/abook.vcf" "$samples/phone-export-2.1.vcf"; do
  "$tool" import "$work/peers" "$card" > /dev/null
done
"$tool" export "$work/peers" > "$work/peers.csv"
check_start "khard card" "$work/peers.csv" "Dana Q. Ortiz,Dana,Q,Ortiz,4 Elm St,Unit 9,San Francisco,CA,94105,San Francisco CA 94105,1900-07-04,7,July,4,(202)555-0161,(202)555-0162,,,,,COLLEAGUES,Initech,1,"
check_start "khard card of long values" "$work/peers.csv" "Maximilian T. Wolfeschlegelsteinha,Maximilian,T,Wolfeschlegelsteinha,1 Main St,Suite 5,Springfield,IL,62701,Springfield IL 62701,,0,0,0,(202)555-0190,,(202)555-0191,Boat,,,,Worldwide Consolidated Ho,,"
check_start "abook card" "$work/peers.csv" "Carla Diaz,Carla,,Diaz,12 Oak Ave,Suite 5,Portland,OR,97201,Portland OR 97201,1985-07-14,7,July,14,(503)555-0123,(503)555-0188,,,,,,,,"
check_start "2.1 card" "$work/peers.csv" "Jörg Müller,Jörg,,Müller,,,,,,,,0,0,0,(202)555-0170,,,,,,,,,"
tr -d '\r' < "$work/peers.csv" | sed 's/^.*,"//' > "$work/peers-lines"
for line in "Nickname: Dee" "Middle name: Quinn" "E-mail: dana@example.com" "E-mail: dana.ortiz@initech.example" \
  "Mobile: +49 30 901820" "Country: USA" "Title: Engineer" "Web: https://dana.example.com" \
  "Bring the blue folder\"" "E-mail: carla@example.net" "E-mail: cd@work.example" \
  "Mobile: +33 1 23 45 67 89" "Nickname: Cee" "Web: https://carla.example.net" \
  "Met at the conference\"" "E-mail: joerg@example.de" "Grüße aus Köln\"" \
  "Address: 1 Main St, Suite 5, PO Box 7, Springfield, Illinois, 62701" \
  "Last name: Wolfeschlegelsteinhausen" "First name: Maximiliane" "Middle name: Theresia" \
  "Company: Worldwide Consolidated Holdings" "Department: Research" \
  "E-mail: maximiliane.wolfeschlegelsteinhausen@worldwide-consolidated-holdings" ".example" \
  "Web: https://example.org/a/very/long/path/that/goes/on/and/on/past/the/width" \
  "/of/a/memo/line" "Likes   tea\""; do
  check "memo of the peers' cards" "$work/peers-lines" "$line"
done

# Cards in Chinese and Greek, as khard and abook write them, come in in the book's letters,
# and query finds them by their own capitals.
khard_book "$work/khard-chinese"
mkdir -p "$work/khard-chinese" "$work/scripts"
khard new -a book --vcard-version 4.0 -i "$samples/peer-khard-chinese.yaml" > /dev/null 2>&1
abook --convert --informat abook --infile "$samples/peer-greek.abook" --outformat vcard \
  --outfile "$work/greek.vcf" > /dev/null 2>&1
for card in "$work"/khard-chinese/*.vcf "$work/greek.vcf"; do
  "$tool" import "$work/scripts" "$card" > /dev/null
done
"$tool" export "$work/scripts" > "$work/scripts.csv"
check_start "khard card in Chinese" "$work/scripts.csv" "Xiao Ming Wang,Xiao Ming,,Wang,"
check_start "abook card in Greek" "$work/scripts.csv" "Sophia Papadopoulou,Sophia,,Papadopoulou,"
tr -d '\r' < "$work/scripts.csv" | sed 's/^.*,"//' > "$work/scripts-lines"
for line in "Mobile: 138 0013 8000" "E-mail: xiaoming@example.cn" "Da Xue Tong Xue ?\"" \
  "E-mail: sofia@example.gr" "Phile apo ten Athena\""; do
  check "memo of the cards in Chinese and Greek" "$work/scripts-lines" "$line"
done
"$tool" query "$work/scripts" ΣΟΦΊΑ > "$work/query-greek"
check "query in Greek capitals" "$work/query-greek" "sofia@example.gr	Sophia Papadopoulou	"
"$tool" query "$work/scripts" 王 > "$work/query-chinese"
check "query in Chinese" "$work/query-chinese" "xiaoming@example.cn	Xiao Ming Wang	"

# The corpus of contact files as other programs write them (tests/exchange/corpus), brought in
# and exported: khard and abook find every person, each file's person by name, with an e-mail
# address. The same for the real exports in the folder KITHLY_CORPUS_EXTRA names, if any.
corpus="$(cd "$(dirname "$0")/corpus" && pwd)"
check_count() {  # NAME WANT GOT
  checks=$((checks + 1))
  if [ "$2" -ne "$3" ]; then
    echo "FAIL $1: $3 people, not $2"
    failures=$((failures + 1))
  fi
}
check_both() {  # NAME FILE TEXT TEXT: a line of FILE holds both texts
  checks=$((checks + 1))
  if ! grep -F -- "$3" "$2" | grep -qF -- "$4"; then
    echo "FAIL $1: no line with '$3' and '$4' in:"
    sed 's/^/    /' "$2"
    failures=$((failures + 1))
  fi
}
# FILE imported into a book of its own in OUT and exported: khard and abook find PEOPLE people
# (as many as the export holds when PEOPLE is empty) and, when NAME is given, that person with
# the e-mail address EMAIL.
check_corpus_file() {  # FILE OUT PEOPLE NAME EMAIL OPTIONS
  label="$(basename "$1")"
  mkdir -p "$2/cards"
  # shellcheck disable=SC2086
  "$tool" import "$2/book" "$1" $6 > "$2/import" 2>&1 || true
  "$tool" export "$2/book" --vcard > "$2/export-4.0.vcf" 2> /dev/null || true
  "$tool" export "$2/book" --vcard --vcard-version 3.0 > "$2/export-3.0.vcf" 2> /dev/null || true
  people="${3:-$(grep -c '^BEGIN:VCARD' "$2/export-4.0.vcf" || true)}"
  split_cards "$2/export-4.0.vcf" "$2/cards"
  khard_book "$2/cards"
  khard list --parsable > "$2/khard-list" 2>&1 || true
  check_count "khard $label" "$people" "$(grep -c "	book$" "$2/khard-list" || true)"
  khard email --parsable > "$2/khard-email" 2>&1 || true
  [ -z "$5" ] || check_both "khard $label" "$2/khard-email" "$5	" "$4"
  : > "$2/abook"
  abook --convert --informat vcard --infile "$2/export-3.0.vcf" --outformat abook \
    --outfile "$2/abook" > /dev/null 2>&1 || true
  check_count "abook $label" "$people" "$(grep -c '^\[[0-9]*\]$' "$2/abook" || true)"
  [ -z "$4" ] || check_both "abook $label" "$2/abook" "name=" "$4"
  [ -z "$5" ] || check_both "abook $label" "$2/abook" "email=" "$5"
}
# file | people | a last name | that person's e-mail address | import options
while IFS='|' read -r file people name email options; do
  check_corpus_file "$corpus/$file" "$work/corpus/$file" "$people" "$name" "$email" "$options"
done <<'FILES'
khard-scripts.vcf|4|Сидоров|ivan@example.ru|
abook.vcf|3|Ελύτης|odysseas@example.gr|
abook.csv|7|Сидоров|ivan@example.ru|--from abook
rfc2426-3.0.vcf|2|Howes|howes@netscape.com|
rfc6350-4.0.vcf|1|Perreault|simon.perreault@viagenie.ca|
android-2.1.vcf|4|山田|hanako.yamada@example.jp|
iphone-3.0.vcf|2|Okafor|chidi.okafor@example.ng|
google-3.0.vcf|2|Raman|priya.raman@example.net|
outlook-2.1.vcf|2|Müller|j.mueller@koehler-maschinenbau.example|
macos-contacts-3.0.vcf|1|Lindqvist|astrid@nordljus.example|
evolution-3.0.vcf|1|Moreau|camille@atelier-moreau.example|
nextcloud-4.0.vcf|2|حداد|layla.haddad@example.org|
long-note-3.0.vcf|1|Prates|joana@sailing-school.example.org|
google-old.csv|3|Smith|anne@example.org|
google-new.csv|3|Müller|joerg@example.de|
outlook.csv|2|Jones|bob@example.com|
thunderbird.csv|3|Smith|anne@example.org|
FILES
# A vCard file's people are its cards; a CSV file's, those of its export.
if [ -n "${KITHLY_CORPUS_EXTRA:-}" ]; then
  extra_files=0
  for file in "$KITHLY_CORPUS_EXTRA"/*; do
    case "$file" in
      *.[vV][cC][fF]) people="$(tr -d '\r' < "$file" | grep -ci '^begin:vcard' || true)" ;;
      *.[cC][sS][vV]) people="" ;;
      *) continue ;;
    esac
    extra_files=$((extra_files + 1))
    check_corpus_file "$file" "$work/extra/$(basename "$file")" "$people" "" "" ""
  done
  checks=$((checks + 1))
  if [ "$extra_files" -eq 0 ]; then
    echo "FAIL corpus extra: no .vcf or .csv file in $KITHLY_CORPUS_EXTRA"
    failures=$((failures + 1))
  fi
fi

# mutt's query format: a first line, then address, name and other, tab-separated.
"$tool" query "$work/book" SMITH > "$work/query"
check "query" "$work/query" "anne@example.org	Anne B. Smith	Acme"
check "query" "$work/query" "anne.smith@acme.example	Anne B. Smith	Acme"
checks=$((checks + 1))
if [ "$(wc -l < "$work/query")" -ne 3 ] || [ "$(tail -n +2 "$work/query" | awk -F '\t' 'NF != 3' | wc -l)" -ne 0 ]; then
  echo "FAIL query: not a first line and two lines of three fields:"
  cat "$work/query"
  failures=$((failures + 1))
fi

# The birthdays as a calendar that khal reads and shows on the right days.
cat > "$XDG_CONFIG_HOME/khal/config" <<CONF
[calendars]
[[birthdays]]
path = $work/calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
[sqlite]
path = $work/khal.db
CONF
mkdir -p "$work/calendar"
"$tool" export "$work/book" --ics > "$work/birthdays.ics"
khal printics "$work/birthdays.ics" > "$work/printics" 2>&1
check "khal printics" "$work/printics" "2 events found in $work/birthdays.ics"
khal import --batch -a birthdays "$work/birthdays.ics" > /dev/null 2>&1
khal list --format "{start-date} {title}" 2031-02-28 1d > "$work/feb" 2>&1
check "khal birthday" "$work/feb" "2031-02-28 Birthday: Anne B. Smith (1970)"
khal list --format "{start-date} {title}" 2031-07-04 1d > "$work/jul" 2>&1
check "khal birthday without a year" "$work/jul" "2031-07-04 Birthday: Bob Jones"

# A summary longer than a line of 75 octets, folded between two letters, read back whole.
long_name="Åäöüéçñáíó É. Ñúñéz-Mülérçàèìòùâê"
printf 'FNAME,MNAME,LNAME,BDAY\nÅäöüéçñáíó,É,Ñúñéz-Mülérçàèìòùâê,1970-03-15\n' > "$work/long.csv"
"$tool" import "$work/long" "$work/long.csv" > /dev/null
"$tool" export "$work/long" --ics > "$work/long.ics"
checks=$((checks + 1))
if [ "$(grep -c '^ ' "$work/long.ics")" -ne 1 ]; then
  echo "FAIL calendar folding: the summary is not folded once:"
  cat "$work/long.ics"
  failures=$((failures + 1))
fi
khal import --batch -a birthdays "$work/long.ics" > /dev/null 2>&1
khal list --format "{start-date} {title}" 2031-03-15 1d > "$work/mar" 2>&1
check "khal folded summary" "$work/mar" "2031-03-15 Birthday: $long_name (1970)"

echo "peers: $((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
