#!/bin/sh
# Fails when a file includes a subsystem its layer must not see: the file
# formats see only themselves and the fixed screen texts only the formats;
# the platform layer sees the formats and the texts (its backends' program
# entries also the shell that they start); the kit (ui) sees the platform and the texts;
# the quiz, the ranking and the screens see the kit but not one another; the
# shell sees everything; the data tools see only the formats and the texts.
# SDL is included only in src/platform/sdl.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
status=0

allowed() {
  case "$1" in
    src/formats/*) echo "formats" ;;
    src/texts/*) echo "texts formats" ;;
    src/platform/*/main.cpp) echo "platform texts formats shell" ;;
    src/platform/*) echo "platform texts formats" ;;
    src/ui/*) echo "ui texts platform formats" ;;
    src/quiz/*) echo "quiz ui texts platform formats" ;;
    src/ranking/*) echo "ranking ui texts platform formats" ;;
    src/screens/*) echo "screens ui texts platform formats" ;;
    src/shell/*) echo "shell screens ranking quiz ui texts platform formats" ;;
    tools/*) echo "texts formats" ;;
    *) echo "*" ;;
  esac
}

for file in $(find src tools -name '*.cpp' -o -name '*.h' | sort); do
  if grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]SDL' "$file"; then
    case "$file" in
      src/platform/sdl/*) ;;
      *) echo "$file: includes SDL outside src/platform/sdl" >&2; status=1 ;;
    esac
  fi
  may=$(allowed "$file")
  [ "$may" = "*" ] && continue
  # Project headers are named from src/: "subsystem/file.h".
  for used in $(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/p' "$file" | sort -u); do
    case " $may " in
      *" $used "*) ;;
      *) echo "$file: includes $used/, which its layer must not see" >&2; status=1 ;;
    esac
  done
done
exit $status
