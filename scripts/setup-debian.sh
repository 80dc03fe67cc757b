#!/bin/sh
# Makes sure the Debian packages a build needs are there.
#   setup-debian.sh play   what building and playing the game needs
#   setup-debian.sh web    what building the game for a web browser needs
#   setup-debian.sh test   all of that, and what the whole test suite needs
# As root it installs what is missing with apt-get; otherwise it names the
# command to run and fails.
set -eu

play="g++ make cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev"
web="$play emscripten"
test="$web libgtest-dev python3 xvfb xdotool xclip x11-utils imagemagick libx11-dev clang libclang-rt-14-dev dpkg-dev file lintian appstream desktop-file-utils man-db chromium clang-format clang-tidy"

case "${1:-}" in
  play) wanted=$play ;;
  web) wanted=$web ;;
  test) wanted=$test ;;
  *) echo "usage: $0 play|web|test" >&2; exit 2 ;;
esac
# The browser test's driver comes from npm; a Node.js from elsewhere that
# brings its own npm is used as it is.
if [ "$1" = test ] && ! command -v npm >/dev/null 2>&1; then wanted="$wanted npm"; fi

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
