#!/bin/sh
# Makes the Debian package in a build folder and checks it without installing it: lintian
# finds no error, the files are the ones cmake --install puts in place, owned by root with
# the usual modes, and the control fields name the maintainer and the linked libraries.
set -eu
build="$1"
fail() {
  echo "FAIL: $1" >&2
  exit 1
}

rm -f "$build"/kithly_*.deb
if ! said="$(cd "$build" && cpack -G DEB 2>&1)"; then
  echo "$said" >&2
  fail "cpack -G DEB failed"
fi
set -- "$build"/kithly_*.deb
[ -f "$1" ] || fail "no package was made"
deb="$1"

lintian --fail-on error "$deb" 2>/dev/null || fail "lintian reports errors on $deb"

listing="$(mktemp)"
trap 'rm -f "$listing"' EXIT
dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' > "$listing"
grep -v '^d' "$listing" | sort > "$listing.files"
cat > "$listing.wanted" <<'FILES'
-rw-r--r-- root/root ./usr/share/bash-completion/completions/kithly-tool
-rw-r--r-- root/root ./usr/share/doc/kithly/README.md
-rw-r--r-- root/root ./usr/share/doc/kithly/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/kithly/copyright
-rw-r--r-- root/root ./usr/share/doc/kithly/file-format.md
-rw-r--r-- root/root ./usr/share/kithly/KITHLY.HLP
-rw-r--r-- root/root ./usr/share/man/man1/kithly-tool.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/kithly.1.gz
-rwxr-xr-x root/root ./usr/bin/kithly
-rwxr-xr-x root/root ./usr/bin/kithly-tool
FILES
sort "$listing.wanted" -o "$listing.wanted"
if ! cmp -s "$listing.files" "$listing.wanted"; then
  diff "$listing.wanted" "$listing.files" >&2 || true
  rm -f "$listing.files" "$listing.wanted"
  fail "the package holds other files than these"
fi
rm -f "$listing.files" "$listing.wanted"
grep '^d' "$listing" | grep -v '^drwxr-xr-x root/root ' && fail "a folder has unusual modes"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libncursesw6 libasound2 libcairo2 libstdc++6 libc6 fonts-dejavu-core; do
  case "$depends, " in
    *"$library "* | *"$library,"*) ;;
    *) fail "Depends does not name $library: $depends" ;;
  esac
done
# ICU's library carries its version in its name.
case "$depends" in
  *libicu[0-9]*) ;;
  *) fail "Depends does not name ICU's library: $depends" ;;
esac
dpkg-deb -f "$deb" Maintainer | grep -q '^.* <.*@.*>$' || fail "no maintainer with an address"
dpkg-deb -f "$deb" Description | grep -q '^ \.$' || fail "the description has no long part"
echo "package: ok ($(basename "$deb"))"
