#!/bin/sh
# Builds the game for a web browser into build-web/site/: index.html with
# its loader, the program (kvizotek.js, kvizotek.wasm), the four data files,
# the web app's manifest, icons and service worker, made by the project's
# own tools from data/. Serve that folder with any web server.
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
cmake --build "$out/host" -j "$jobs" --target kvz_data kvz_web_icons kvizotek-headless

emcmake cmake -S "$root" -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DKVZ_HOST_BUILD="$out/host" >/dev/null
cmake --build "$out/wasm" -j "$jobs"

site="$out/site"
web="$root/src/platform/web"
rm -rf "$site"
mkdir -p "$site"
cp "$out/wasm/kvizotek.js" "$out/wasm/kvizotek.wasm" "$web/manifest.webmanifest" "$out/host/web-icons/"*.png "$site/"
for f in C14.FNT PITANJA.DAT OPANAK.IMG MERAC.IMG; do cp "$out/host/data/$f" "$site/"; done
# The version is the content of the whole site: the page asks for every file
# with it and the service worker keeps each version whole, apart.
version=$( (cd "$site" && cat $(ls | LC_ALL=C sort) "$web/index.html" "$web/loader.js" "$web/sw.js") | sha256sum | cut -c1-12)
# The loader is written into the page, so that it starts with the page.
sed -e "/@LOADER@/r $web/loader.js" -e "/@LOADER@/d" "$web/index.html" | sed "s/@VERSION@/$version/g" >"$site/index.html"
files="'./'"
for f in $(cd "$site" && ls | LC_ALL=C sort); do
  case $f in
    kvizotek.js | kvizotek.wasm | *.FNT | *.DAT | *.IMG) files="$files, '$f?v=$version'" ;;
    *) files="$files, '$f'" ;;
  esac
done
sed -e "s/@VERSION@/$version/g" -e "s|@FILES@|$files|" "$web/sw.js" >"$site/sw.js"
echo "The site is in $site (version $version)"
