#!/usr/bin/env bash
# Formats every C++ file of the tree with clang-format 19 and the repository's
# .clang-format. With --check, changes nothing and fails on any file that differs.
#   scripts/format.sh           format in place
#   scripts/format.sh --check   list the files that differ and exit 1 if there are any
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=${CLANG_FORMAT:-clang-format-19}
command -v "$fmt" >/dev/null 2>&1 || { echo "format.sh: $fmt not found (apt-get install clang-format-19)" >&2; exit 2; }

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || exit 0

if [ "${1:-}" = --check ]; then
  bad=()
  for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    "$fmt" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    echo "These files differ from their clang-format-19 form (run bash scripts/format.sh):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files match clang-format-19"
else
  printf '%s\0' "${files[@]}" | xargs -0 "$fmt" -i
fi
