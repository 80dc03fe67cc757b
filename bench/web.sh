#!/bin/sh
# The browser figures: the site's size as served, the time from navigation
# to the title screen on the canvas and the browser's CPU while the game
# idles, each beside a minimal page measured in the same run.
#   bench/web.sh [BUILD_DIR]   default: build-web, as scripts/build-web.sh leaves it
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-web}
. "$root/tests/web/node-modules.sh"
exec node "$root/bench/web.js" "$out/site"
