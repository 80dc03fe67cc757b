#!/bin/sh
# Makes sure the Debian packages a build needs are there.
#   setup-debian.sh play   what building and playing the game needs
#   setup-debian.sh test   that, and what the whole test suite needs
# As root it installs what is missing with apt-get; otherwise it names the
# command to run and fails.
set -eu

play="g++ make cmake pkg-config libsdl2-dev libpng-dev libgtest-dev"
test="$play python3 xvfb xdotool imagemagick libx11-dev clang libclang-rt-14-dev dpkg-dev file clang-format clang-tidy"

case "${1:-}" in
  play) wanted=$play ;;
  test) wanted=$test ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  case "$status" in
    *" installed") ;;
    *) missing="$missing $package" ;;
  esac
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
else
  echo "These Debian packages are missing:$missing" >&2
  echo "Install them with:  sudo apt-get install$missing" >&2
  exit 1
fi
