#!/bin/sh
# Runs the long replay scripts (make_scripts.py) with one build and keeps
# what each run leaves: its shots, sound log, files, output and exit status.
# Two recordings compared with `diff -r` show whether a change of the code
# changed anything a player sees or hears.
#   tests/replay/record.sh BUILD OUTDIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$2
rm -rf "$out"
mkdir -p "$out/scripts"
out=$(cd "$out" && pwd)
scripts=$out/scripts
python3 "$here/make_scripts.py" "$scripts"
for script in "$scripts"/*.txt; do
  name=$(basename "$script" .txt)
  dir=$out/$name
  mkdir -p "$dir"
  cp "$build"/data/* "$dir"/
  if [ -d "$scripts/$name.files" ]; then cp "$scripts/$name.files"/* "$dir"/; fi
  status=0
  (cd "$dir" && "$build/kvizotek-headless" "$script" >stdout.txt 2>stderr.txt) || status=$?
  echo "$status" >"$dir/status.txt"
  # The data files the run left as they were need no comparing.
  for f in "$build"/data/*; do
    if cmp -s "$f" "$dir/$(basename "$f")"; then rm "$dir/$(basename "$f")"; fi
  done
done
