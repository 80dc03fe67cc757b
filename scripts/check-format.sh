#!/bin/sh
# Fails when a C++ file of the project differs from what clang-format makes
# of it with the repository's .clang-format; names the files.
#   check-format.sh [--fix]   --fix rewrites them instead
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fix=false
[ "${1:-}" = "--fix" ] && fix=true
status=0
for file in $(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tools tests bench fuzz -name '*.cpp' -o -name '*.h'); do
  [ -f "$file" ] || continue
  if $fix; then
    clang-format -i "$file"
  elif ! clang-format "$file" | cmp -s "$file" -; then
    echo "not formatted: $file (scripts/check-format.sh --fix)" >&2
    status=1
  fi
done
exit $status
