#!/bin/sh
# Fails when a source file includes a header of a layer that may not be below it.
# The rules come from the build's declaration of the layers: each line of the rules file is a
# folder, then the folders its files may include, its own among them.
set -eu
given="${1:?usage: check_includes.sh LAYERS_FILE [SOURCE_ROOT]}"
if [ ! -f "$given" ]; then
  echo "$given: no such rules file; configure the build to write it"
  exit 2
fi
rules="$(cd "$(dirname "$given")" && pwd)/$(basename "$given")"
root="${2:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root"

allowed() {
  awk -v folder="$1" '$1 == folder { $1 = ""; print; found = 1 } END { exit !found }' "$rules"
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
