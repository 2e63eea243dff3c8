#!/bin/sh
# add-email from mutt, bound to a key as the README shows: the sender of the message under
# the cursor, in the index and in the pager, comes into the book once.
set -eu
. "$(dirname "$0")/lib/tmux.sh"
. "$(dirname "$0")/lib/program.sh"
kithly="$(e2e_program "$1")"
tool="$(dirname "$kithly")/kithly-tool"
mails="$(cd "$(dirname "$0")/../exchange/mails" && pwd)"

dir="$(mktemp -d)"
cleanup() {
  e2e_stop
  rm -rf "$dir"
}
trap cleanup EXIT

{
  echo "From joerg@example.de Mon Dec 14 09:12:44 2026"
  cat "$mails/mutt.eml"
  echo
  echo "From lukasz.zolkiewski@webmail.example Wed Dec 16 18:30:00 2026"
  tr -d '\r' < "$mails/webmail.eml"
  echo
} > "$dir/mbox"
cat > "$dir/muttrc" <<MUTTRC
set folder=$dir
set spoolfile=$dir/mbox
set sort=date
set mbox_type=mbox
set beep=no
set quit=yes
set confirmappend=no
unset header_cache
macro index,pager A "<pipe-message>kithly-tool add-email<enter>" "add the sender to KITHLY"
MUTTRC
cat > "$dir/mail-program" <<PROGRAM
#!/bin/sh
exec mutt -n -F '$dir/muttrc' -R -f '$dir/mbox'
PROGRAM
chmod +x "$dir/mail-program"

export KITHLY_DIR="$dir/book"
PATH="$(dirname "$tool"):$PATH"
export PATH
e2e_start "$dir/mail-program" "$dir"
trap cleanup EXIT
e2e_wait_for "Zdjecia"
e2e_keys A
e2e_wait_for "kithly-tool: added Jörg Müller <joerg@example.de>"
e2e_wait_for "Press any key to continue"
e2e_keys Enter
e2e_wait_for "Zdjecia"
e2e_keys j Enter
e2e_wait_for "Czesc!"
e2e_keys A
e2e_wait_for "kithly-tool: added Lukasz Zólkiewski <lukasz.zolkiewski@webmail.example>"
e2e_keys Enter
e2e_wait_for "Czesc!"
e2e_keys A
e2e_wait_for "kithly-tool: lukasz.zolkiewski@webmail.example is already in the book as Lukasz"
e2e_keys Enter
e2e_wait_for "Czesc!"
e2e_keys q q
e2e_wait_for_exit

"$tool" query "$dir/book" --no-header example > "$dir/found"
[ "$(cat "$dir/found")" = "$(printf 'joerg@example.de\tJörg Müller\t\nlukasz.zolkiewski@webmail.example\tLukasz Zólkiewski\t')" ] ||
  e2e_fail "the book has other addresses: $(cat "$dir/found")"
echo "mutt_add_email: ok"
