#!/bin/sh
# Fails when a source file includes a header of a layer that may not be below it.
# Each folder lists the folders its files may include, its own among them.
set -eu
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root"

allowed() {
  case "$1" in
    src/base) echo "base" ;;
    src/platform) echo "base platform" ;;
    src/store) echo "base platform store" ;;
    src/screen) echo "base platform screen" ;;
    src/book) echo "base platform store screen book" ;;
    src/print) echo "base platform store screen book print" ;;
    src/browse | src/forms | src/reports)
      echo "base platform store screen book print browse forms reports" ;;
    src/app) echo "base platform store screen book print browse forms reports app" ;;
    tools/exchange) echo "base platform store book exchange" ;;
    tools) echo "base platform store book exchange" ;;
    *) return 1 ;;
  esac
}

status=0
for file in $(find src tools -name '*.h' -o -name '*.cpp' | sort); do
  folder="$(dirname "$file")"
  if ! layers="$(allowed "$folder")"; then
    echo "$file: folder $folder belongs to no layer"
    status=1
    continue
  fi
  for header in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
    case "$header" in
      */*) layer="${header%%/*}" ;;
      *) continue ;;  # a header beside the file
    esac
    case " $layers " in
      *" $layer "*) ;;
      *)
        echo "$file includes $header: $layer is not below $folder"
        status=1
        ;;
    esac
  done
done
exit "$status"
