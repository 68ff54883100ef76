#!/usr/bin/env bash
# Formats every C and C++ source of the repository in the style of .clang-format, in place.
#   scripts/format.sh            formats them
#   scripts/format.sh --check    changes nothing: names each file out of style, exit 1 if any
# The style is clang-format 14's (Debian 12): another version lays some lines out otherwise, so
# it is refused rather than let reformat the tree.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format.sh: clang-format 14 is missing: sudo apt-get install -y clang-format" >&2
  exit 2
fi
if ! "$format" --version | grep -q 'version 14\.'; then
  echo "format.sh: $("$format" --version) is not clang-format 14" >&2
  exit 2
fi

# The tracked sources, and those not yet added; what .gitignore leaves out is no source.
mapfile -d '' sources < <(git ls-files -z --cached --others --exclude-standard -- \
  '*.c' '*.cpp' '*.h' | sort -zu)
present=()
for file in "${sources[@]}"; do
  [ -f "$file" ] && present+=("$file")
done
[ ${#present[@]} -eq 0 ] && exit 0

if ! $check; then
  printf '%s\0' "${present[@]}" | xargs -0 -n 50 "$format" -i --style=file
  exit 0
fi

status=0
for file in "${present[@]}"; do
  if ! "$format" --style=file "$file" | cmp -s - "$file"; then
    echo "$file"
    status=1
  fi
done
exit $status
