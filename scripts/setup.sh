#!/bin/sh
# Installs the Debian packages that are missing: `setup.sh run` what building and running
# KITHLY needs, `setup.sh test` that and what the whole test suite needs.
set -eu

# libcairo2-dev and fonts-dejavu-core make the PDF of printed reports; libicu-dev writes
# imported text of any script in the letters of code page 437 and folds case for query.
run_packages="build-essential cmake ninja-build pkg-config libncurses-dev libasound2-dev \
libcairo2-dev fonts-dejavu-core libicu-dev"
# libclang-rt-dev is the runtime of Debian's default clang, for the fuzzing build; file and
# lintian make and check the Debian package; cups-filters and poppler-utils print a report
# through CUPS's text filter and read the pages back (poppler-utils also the PDF reports);
# khard, abook and khal read and write the contact files; mutt runs add-email from a key;
# locales builds a Latin-1 locale for the terminal sessions; strace makes a disk's write or
# sync fail under kithly-tool; radicale, vdirsyncer and curl keep a card folder in step with
# a CardDAV server of the test's own.
test_packages="$run_packages libgtest-dev libgmock-dev libsqlite3-dev tmux faketime \
clang libclang-rt-dev bash-completion file lintian cups-filters poppler-utils \
khard abook khal mutt locales strace radicale vdirsyncer curl"

case "${1:-}" in
  run) packages="$run_packages" ;;
  test) packages="$test_packages" ;;
  *)
    echo "usage: setup.sh run|test" >&2
    exit 2
    ;;
esac

missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $package"
done
if [ -n "$missing" ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi
