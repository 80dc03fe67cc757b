# Sourced with root (the sources) and out (the web build) set: installs
# puppeteer-core, as package-lock.json pins it, into $out/browser-test and
# points NODE_PATH there. It downloads no browser: it drives Debian's Chromium.
modules="$out/browser-test"
mkdir -p "$modules"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$modules/"
if ! cmp -s "$root/tests/web/package-lock.json" "$modules/node_modules/.installed-lock.json" 2>/dev/null; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$modules" --no-audit --no-fund --loglevel=error
  cp "$root/tests/web/package-lock.json" "$modules/node_modules/.installed-lock.json"
fi
export NODE_PATH="$modules/node_modules"
