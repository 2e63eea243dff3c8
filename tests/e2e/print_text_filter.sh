#!/bin/sh
# A report printed in a real terminal goes through CUPS's own text filter with the options
# the README gives (|lp -o cpi=12 -o lpi=6): on A4 and on Letter each report page is one
# sheet, and the widest lines (the 79-column rule, the time stamp at the right) stay whole.
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
kithly="$(e2e_program "$1")"
filter=/usr/lib/cups/filter/texttopdf
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
[ -x "$filter" ] && [ -f "$ppd" ] || e2e_fail "CUPS's text filter is not installed (cups-filters)"

dir="$(mktemp -d)"
cleanup() {
  e2e_stop
  rm -rf "$dir"
}
trap cleanup EXIT
{
  echo "LNAME,FNAME,ADDRESS,CITY,STATE,ZIP"
  for n in 1 2 3 4 5 6 7 8 9 10; do echo "Smith$n,Anne,$n Main Street,Springfield,IL,62701"; done
} > "$dir/people.csv"
"$(dirname "$kithly")/kithly-tool" -d "$dir/book" import "$dir/people.csv" > /dev/null

e2e_start "$kithly" "$dir/book"
trap cleanup EXIT
e2e_wait_for "Today's date is:"
e2e_keys Enter
e2e_wait_for "Your Name:"
e2e_keys F4
e2e_wait_for "Main Menu"
e2e_type r
e2e_keys Enter
e2e_wait_for " Reports "
e2e_type a
e2e_keys Enter
tries=0
while [ "$(grep -c "$(printf '\f')" "$dir/book/KITHLY.PRN" 2>/dev/null || echo 0)" -lt 2 ]; do
  tries=$((tries + 1))
  [ "$tries" -ge 50 ] && e2e_fail "the report did not reach KITHLY.PRN"
  sleep 0.1
done
e2e_keys F4
e2e_wait_for "Printed at "
e2e_wait_for "2 pages to "
e2e_wait_for "/book/KITHLY.PRN"
e2e_keys F4
e2e_wait_for_exit

for media in A4 Letter; do
  iconv -f CP437 -t UTF-8 "$dir/book/KITHLY.PRN" |
    PPD="$ppd" "$filter" 1 user report 1 "media=$media cpi=12 lpi=6" > "$dir/$media.pdf" 2> /dev/null
  pages="$(pdfinfo "$dir/$media.pdf" | sed -n 's/^Pages: *//p')"
  [ "$pages" = 2 ] || e2e_fail "$media: $pages sheets for a report of 2 pages"
  pdftotext -layout "$dir/$media.pdf" "$dir/$media.txt"
  rule="$(printf '%079d' 0 | tr 0 _)"
  [ "$(grep -c "^$rule\$" "$dir/$media.txt")" = 2 ] || e2e_fail "$media: the rule was broken"
  grep -qE '^ ?[0-9]+/[0-9]+/[0-9]+ +[0-9 ]?[0-9]:[0-9][0-9][AP]M$' "$dir/$media.txt" ||
    e2e_fail "$media: the date and time line was broken"
  grep -q "PAGE   2" "$dir/$media.txt" || e2e_fail "$media: no second page"
done
echo "print_text_filter: ok"
