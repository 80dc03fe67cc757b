#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for SECONDS each, starting from
# its committed seeds, its saved regressions and the real data files, in a
# temporary copy so that the committed corpus stays as it is. Fails when any
# target crashes, hangs or runs out of memory; the input that did it is kept
# in fuzz/regressions/<target>/, where the ordinary test suite replays it.
#
#   fuzz/run-all.sh BUILD_DIR SECONDS [TARGET...]
#
# BUILD_DIR is a build configured with -DKVZ_FUZZ=ON and clang, with the
# kvz_fuzz target built (it also builds the data files in BUILD_DIR/data).
set -u

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
seconds=$2
shift 2
case $seconds in '' | *[!0-9]*) echo "$0: SECONDS must be a whole number" >&2; exit 2 ;; esac

fuzz_dir=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$fuzz_dir")
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for dir in "$fuzz_dir"/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# The real files each reader is meant for, where the build or the sources have them.
real_inputs() {
  case $1 in
    bank) echo "$build/data/PITANJA.DAT" ;;
    font_file) echo "$build/data/C14.FNT" ;;
    picture) echo "$build/data/OPANAK.IMG $build/data/MERAC.IMG" ;;
    bank_source) echo "$root"/data/questions/*.txt ;;
    font_source) echo "$root/data/font/c14.txt" ;;
    xpm) echo "$root"/data/pictures/*.xpm ;;
  esac
}

# Inputs longer than this are cut when read, which keeps the slower readers
# quick enough to explore; a picture needs room for the whole picture buffer.
max_len() {
  case $1 in
    picture) echo 65536 ;;
    bank_source) echo 4096 ;;
    *) echo 16384 ;;
  esac
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kvz-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
for target in "${targets[@]}"; do
  binary=$build/fuzz/fuzz-$target
  if [ ! -x "$binary" ]; then
    echo "fuzz-$target: not built in $build (cmake --build $build --target kvz_fuzz)" >&2
    failed=$((failed + 1))
    continue
  fi
  corpus=$work/$target/corpus
  artifacts=$work/$target/artifacts
  mkdir -p "$corpus" "$artifacts"
  for dir in "$fuzz_dir/corpus/$target" "$fuzz_dir/regressions/$target"; do
    [ -d "$dir" ] && cp -- "$dir"/* "$corpus"/ 2>/dev/null
  done
  for file in $(real_inputs "$target"); do
    [ -f "$file" ] && cp -- "$file" "$corpus"/
  done

  echo "== fuzz-$target for ${seconds}s"
  log=$work/$target/log
  (cd "$work/$target" && "$binary" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus") >"$log" 2>&1
  status=$?
  grep -E '^(Done|stat::number_of_executed_units|#[0-9]+ +DONE)' "$log" | tail -2

  kept=()
  for artifact in "$artifacts"/crash-* "$artifacts"/timeout-* "$artifacts"/oom-* "$artifacts"/leak-*; do
    [ -f "$artifact" ] || continue
    mkdir -p "$fuzz_dir/regressions/$target"
    cp -- "$artifact" "$fuzz_dir/regressions/$target/"
    kept+=("fuzz/regressions/$target/$(basename "$artifact")")
  done
  if [ $status -ne 0 ] || [ ${#kept[@]} -gt 0 ]; then
    failed=$((failed + 1))
    echo "fuzz-$target: FAILED (status $status); the report:" >&2
    grep -A40 -E '^==[0-9]+==ERROR|SUMMARY|check failed|ALARM|out-of-memory|deadly signal' "$log" | head -60 >&2
    for k in "${kept[@]}"; do echo "fuzz-$target: input kept as $k" >&2; done
  else
    passed=$((passed + 1))
  fi
done

echo "fuzz: $passed passed, $failed failed"
[ $failed -eq 0 ]
