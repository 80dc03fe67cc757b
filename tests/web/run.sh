#!/bin/sh
# The browser test: the site in build-web/site/ served on 127.0.0.1 and
# played in Debian's Chromium, headless, driven by puppeteer-core (pinned in
# package-lock.json; it drives the installed browser and downloads none).
#   run.sh [BUILD_DIR]   default: build-web beside the sources, as
#                        scripts/build-web.sh leaves it
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build-web}
modules="$out/browser-test"
mkdir -p "$modules"
cp "$here/package.json" "$here/package-lock.json" "$modules/"
if ! cmp -s "$here/package-lock.json" "$modules/node_modules/.package-lock.json.installed" 2>/dev/null; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$modules" --no-audit --no-fund --loglevel=error
  cp "$here/package-lock.json" "$modules/node_modules/.package-lock.json.installed"
fi
NODE_PATH="$modules/node_modules" exec node "$here/browser_test.js" \
  --site "$out/site" --runner "$out/host/kvizotek-headless" --data "$out/host/data"
