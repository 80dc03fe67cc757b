#!/bin/sh
# Installs the game into a staging tree and plays the player's side of it: the
# launcher fills a per-user data directory, refreshes it after an upgrade,
# keeps the ranking list, never writes to the install tree, and says clearly
# why it cannot start. Then builds the Debian package and looks inside.
#
# usage: install_test.sh BUILD_DIR HEADLESS_RUNNER
# The headless runner stands in for the game (through KVIZOTEK_BINARY): it
# runs the same program from the current directory on a script that presses
# the end button.
set -u
build=$1
headless=$2

tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() {
  failed=$((failed + 1))
  printf 'FAIL: %s\n' "$*"
  for log in "$tmp/out" "$tmp/err"; do
    [ -s "$log" ] && sed 's/^/  | /' "$log"
  done
  return 0
}
check() {  # DESCRIPTION COMMAND...
  description=$1
  shift
  if "$@"; then pass; else fail "$description"; fi
}
same() { cmp -s -- "$1" "$2"; }

# --- install -----------------------------------------------------------------
stage=$tmp/stage
root=$stage/usr
if ! DESTDIR=$stage cmake --install "$build" --prefix /usr >"$tmp/out" 2>"$tmp/err"; then
  fail "cmake --install"
  exit 1
fi
: >"$tmp/out"
: >"$tmp/err"

shipped="C14.FNT PITANJA.DAT OPANAK.IMG MERAC.IMG"
check "the launcher is in bin and executable" test -x "$root/bin/kvizotek"
check "the program is in libexec/kvizotek" test -x "$root/libexec/kvizotek/kvizotek"
no_symbols() { ! readelf -S "$1" | grep -qE '[.](symtab|debug_info)'; }
check "the installed program is stripped" no_symbols "$root/libexec/kvizotek/kvizotek"
for name in $shipped; do
  check "share/kvizotek/$name is the built data file" same "$root/share/kvizotek/$name" "$build/data/$name"
done
check "no ranking list is shipped" test ! -e "$root/share/kvizotek/lista.dat"
check "the terms of use are in share/doc/kvizotek/copyright" grep -q "without any charge" "$root/share/doc/kvizotek/copyright"

desktop=$root/share/applications/kvizotek.desktop
for line in '[Desktop Entry]' 'Type=Application' 'Name=КВИЗОТЕК' 'Categories=Game;Education;' \
            'Exec=/usr/bin/kvizotek' 'Icon=kvizotek' 'Terminal=false'; do
  check "the desktop entry has the line $line" grep -qxF -- "$line" "$desktop"
done

# An icon is an RGBA PNG of its directory's size: the signature, then IHDR
# with width and height (big-endian), bit depth 8 and colour type 6.
icon_header() {
  od -An -tu1 -N26 "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}
for size in 16 32 48 64 128 256; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/kvizotek.png
  expected="137 80 78 71 13 10 26 10 0 0 0 13 73 72 68 82 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256)) 8 6"
  if [ -f "$icon" ] && [ "$(icon_header "$icon")" = "$expected" ]; then pass; else fail "icon $icon is a ${size}x${size} RGBA PNG"; fi
done

# --- the player's side -------------------------------------------------------
# The install tree stays read-only from here on; as root that means nothing,
# so the player runs as nobody where that is possible, and in any case the
# tree must come out byte for byte as it went in.
chmod -R a-w "$stage"
tree_state() {
  (cd "$stage" && find . -printf '%p %M %s\n' | sort && find . -type f -exec cksum {} + | sort)
}
tree_state >"$tmp/tree.before"

home="$tmp/home of \"O'Brien\" \$HOME \`x\`"
mkdir -p "$home"
script="$tmp/end button *.txt"
printf 'move 290 -25\nclick\nwait 2100\nkey enter\n' >"$script"
chmod 644 "$script"

as_player=
if [ "$(id -u)" = 0 ] && setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$headless" 2>/dev/null; then
  as_player="setpriv --reuid=65534 --regid=65534 --clear-groups"
  chown 65534:65534 "$home" "$tmp"
fi

# play [VAR=VALUE...]: the launcher with a clean environment and the script.
play() {
  env -i PATH="$PATH" HOME="$home" KVIZOTEK_BINARY="$headless" "$@" \
    $as_player "$root/bin/kvizotek" "$script" >"$tmp/out" 2>"$tmp/err"
}
data=$home/.local/share/kvizotek

play
check "first start: the game ends with status 0" test $? = 0
for name in $shipped; do
  check "first start: $name is copied into the data directory" same "$data/$name" "$root/share/kvizotek/$name"
done
check "first start: the game wrote lista.dat in the data directory" test -f "$data/lista.dat"

# An upgrade changes a shipped file; the player's copy of another one is
# damaged; the ranking list holds one entry ("PERA", 42 points, as stored).
chmod u+w "$root/share/kvizotek" "$root/share/kvizotek/C14.FNT"
printf '\377' | dd of="$root/share/kvizotek/C14.FNT" bs=1 seek=3839 conv=notrunc 2>/dev/null
chmod a-w "$root/share/kvizotek" "$root/share/kvizotek/C14.FNT"
tree_state >"$tmp/tree.before"
: >"$data/PITANJA.DAT"
printf '[Q_O9\r\n' >"$data/lista.dat"
cp "$data/lista.dat" "$tmp/lista.expected"

play
check "after an upgrade: the game ends with status 0" test $? = 0
check "after an upgrade: the changed C14.FNT is copied again" same "$data/C14.FNT" "$root/share/kvizotek/C14.FNT"
check "a damaged copy of PITANJA.DAT is replaced" same "$data/PITANJA.DAT" "$root/share/kvizotek/PITANJA.DAT"
check "the ranking list survives the upgrade" same "$data/lista.dat" "$tmp/lista.expected"
check "no partial copies are left behind" test -z "$(find "$data" -name '.*' ! -name . -print)"

# XDG_DATA_HOME, when absolute, holds the data directory; a launcher started
# through a symbolic link still finds the install tree.
xdg="$tmp/xdg data"
mkdir "$xdg"
[ -n "$as_player" ] && chown 65534:65534 "$xdg"
ln -s "$root/bin/kvizotek" "$tmp/kvizotek link"
env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$xdg" KVIZOTEK_BINARY="$headless" \
  $as_player "$tmp/kvizotek link" "$script" >"$tmp/out" 2>"$tmp/err"
check "through a link with XDG_DATA_HOME: status 0" test $? = 0
check "XDG_DATA_HOME holds the data directory" same "$xdg/kvizotek/MERAC.IMG" "$root/share/kvizotek/MERAC.IMG"

rm -f "$data/lista.dat"
play XDG_DATA_HOME=relative/dir
check "a relative XDG_DATA_HOME is ignored" test -f "$data/lista.dat"

tree_state >"$tmp/tree.after"
check "the install tree is left as it was" same "$tmp/tree.before" "$tmp/tree.after"

# Failures end with status 1 and one line that says what is wrong.
: >"$tmp/a file"
play XDG_DATA_HOME="$tmp/a file/below"
status=$?
check "an impossible data directory: status 1" test $status = 1
check "an impossible data directory is named" grep -qF "kvizotek: cannot create the data directory $tmp/a file/below/kvizotek" "$tmp/err"
env -i PATH="$PATH" HOME="$home" KVIZOTEK_BINARY="$tmp/no such game" \
  $as_player "$root/bin/kvizotek" >"$tmp/out" 2>"$tmp/err"
status=$?
check "a missing program: status 1" test $status = 1
check "a missing program is named" grep -qF "kvizotek: the game program $tmp/no such game is missing" "$tmp/err"
: >"$tmp/out"
: >"$tmp/err"

# --- the Debian package ------------------------------------------------------
if cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >"$tmp/out" 2>"$tmp/err"; then
  pass
  deb=$(ls "$tmp"/deb/kvizotek_*.deb)
  dpkg-deb -c "$deb" >"$tmp/contents"
  for path in ./usr/bin/kvizotek ./usr/libexec/kvizotek/kvizotek ./usr/share/applications/kvizotek.desktop \
              ./usr/share/icons/hicolor/48x48/apps/kvizotek.png ./usr/share/icons/hicolor/256x256/apps/kvizotek.png \
              ./usr/share/doc/kvizotek/copyright; do
    check "the package holds $path" grep -q " $path\$" "$tmp/contents"
  done
  for name in $shipped; do
    check "the package holds $name" grep -q " ./usr/share/kvizotek/$name\$" "$tmp/contents"
  done
  check "the package's launcher is executable" grep -q '^-rwxr-xr-x .* ./usr/bin/kvizotek$' "$tmp/contents"
  check "the package is named kvizotek" test "$(dpkg-deb -f "$deb" Package)" = kvizotek
  check "the package's maintainer" test "$(dpkg-deb -f "$deb" Maintainer)" = "Tim KVIZOTEK"
  depends=$(dpkg-deb -f "$deb" Depends)
  check "the package depends on SDL2 ($depends)" expr "$depends" : '.*libsdl2-2\.0-0' >/dev/null

  # The unpacked package's launcher works as it stands.
  dpkg-deb -x "$deb" "$tmp/unpacked"
  rm -rf "$data"
  root=$tmp/unpacked/usr
  play
  check "the packaged launcher starts the game" test $? = 0
  check "the packaged launcher fills the data directory" same "$data/OPANAK.IMG" "$root/share/kvizotek/OPANAK.IMG"
else
  fail "cpack -G DEB"
fi

printf '%d passed, %d failed\n' "$passed" "$failed"
[ "$failed" = 0 ]
