#!/bin/sh
# Fails when a C++ file of the project differs from what clang-format 14 makes
# of it with the repository's .clang-format; names the files. Other versions
# of clang-format lay out the same code differently, so with none but those
# the check is skipped (status 77) and says so.
#   check-format.sh [--fix]   --fix rewrites them instead
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
fix=false
[ "${1:-}" = "--fix" ] && fix=true
wanted=14
format=
for candidate in clang-format-$wanted clang-format; do
  command -v "$candidate" >/dev/null 2>&1 || continue
  version=$("$candidate" --version | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
  if [ "$version" = "$wanted" ]; then
    format=$candidate
    break
  fi
done
if [ -z "$format" ]; then
  need="clang-format $wanted (as clang-format-$wanted or clang-format)"
  if $fix; then
    echo "nothing rewritten: the format is $need's" >&2
    exit 1
  fi
  echo "format check skipped: it needs $need" >&2
  exit 77
fi
status=0
for file in $(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tools tests bench fuzz -name '*.cpp' -o -name '*.h'); do
  [ -f "$file" ] || continue
  if $fix; then
    "$format" -i "$file"
  elif ! "$format" "$file" | cmp -s "$file" -; then
    echo "not formatted: $file (scripts/check-format.sh --fix)" >&2
    status=1
  fi
done
exit $status
