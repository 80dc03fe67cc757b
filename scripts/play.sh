#!/bin/sh
# Builds the game and starts it, with the built data files as its directory.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup-debian.sh" play
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build "$root/build" -j "$(nproc)" --target kvizotek kvz_data
cd "$root/build/data"
exec ../kvizotek "$@"
