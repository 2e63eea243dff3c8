#!/bin/sh
# Installs what the tests need, builds KITHLY with its tests and benchmark, then runs the
# whole test suite: the normal build (the end-to-end sessions in tmux among its tests), the
# sanitizer build, a short fuzzing run and a check of the Debian package. Every build treats
# warnings as errors.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh" test
jobs="$(nproc)"

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKITHLY_TESTS=ON \
  -DKITHLY_BENCH=ON -DKITHLY_WERROR=ON
cmake --build build

echo "== tests, the end-to-end sessions in tmux among them (ctest -L e2e)"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== tests with address and undefined-behaviour sanitizers"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKITHLY_SANITIZE=ON \
  -DKITHLY_TESTS=ON -DKITHLY_BENCH=OFF -DKITHLY_WERROR=ON
cmake --build build-sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE e2e

if ls tests/fuzz/*_fuzz.cpp >/dev/null 2>&1; then
  echo "== short fuzzing run"
  # Optimised, so that the targets run fast enough to get deep; the sanitizers and the
  # assertions stay on.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKITHLY_FUZZ=ON -DKITHLY_TESTS=OFF -DKITHLY_BENCH=OFF -DKITHLY_WERROR=ON
  cmake --build build-fuzz
  for target in build-fuzz/*_fuzz; do
    corpus="$(mktemp -d)"
    # The readers of contact files start from the contact files of the corpus.
    seeds=""
    case "$target" in *csv_fuzz | *vcard_fuzz) seeds="tests/exchange/corpus" ;; esac
    # shellcheck disable=SC2086
    "$target" -max_total_time=20 -rss_limit_mb=1024 "$corpus" $seeds 2>&1 | tail -n 3
    rm -rf "$corpus"
  done
fi

echo "== the Debian package"
sh tests/packaging/check_deb.sh build

echo "== all tests passed"
