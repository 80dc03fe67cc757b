#!/bin/sh
# Builds the game for a web browser into build-web/site/: index.html, the
# program (kvizotek.js, kvizotek.wasm) and the four data files, made by the
# project's own tools from data/. Serve that folder with any web server.
#   build-web.sh [BUILD_DIR]   default: build-web beside the sources
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-web}
jobs=${JOBS:-$(nproc)}
"$root/scripts/setup-debian.sh" web

# Debian's emcc runs its JavaScript tools with node; a node that is not
# Debian's own does not look in Debian's module folder by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# The data tools (and the scripted runner the browser test compares with)
# run on this machine.
cmake -S "$root" -B "$out/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVZ_WITH_SDL=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out/host" -j "$jobs" --target kvz_data kvizotek-headless

emcmake cmake -S "$root" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DKVZ_HOST_BUILD="$out/host" >/dev/null
cmake --build "$out/wasm" -j "$jobs"

site="$out/site"
rm -rf "$site"
mkdir -p "$site"
cp "$root/src/platform/web/index.html" "$out/wasm/kvizotek.js" "$out/wasm/kvizotek.wasm" "$site/"
for f in C14.FNT PITANJA.DAT OPANAK.IMG MERAC.IMG; do cp "$out/host/data/$f" "$site/"; done
echo "The site is in $site"
