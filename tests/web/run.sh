#!/bin/sh
# The browser test: the site in build-web/site/ served on 127.0.0.1 and
# played in Debian's Chromium, headless, driven by puppeteer-core.
#   run.sh [BUILD_DIR [--only WALK]]   default: build-web beside the
#                        sources, as scripts/build-web.sh leaves it
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-web}
[ $# -gt 0 ] && shift
. "$root/tests/web/node-modules.sh"
exec node "$root/tests/web/browser_test.js" \
  --site "$out/site" --runner "$out/host/kvizotek-headless" --data "$out/host/data" "$@"
