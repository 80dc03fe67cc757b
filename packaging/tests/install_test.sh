#!/bin/sh
# Installs the game into a staging tree and checks it as a distribution
# would: every file in its place, the desktop entry, the AppStream metainfo
# and the manual pages valid; then the player's side: the launcher, run as
# an unprivileged player with a fresh home, copies nothing, keeps the list in
# the player's own directory, never writes to the install tree and answers
# its command line at once; then builds the Debian package and lints it.
#
# usage: install_test.sh BUILD_DIR HEADLESS_RUNNER HARDENED
# The headless runner stands in for the game (through KVIZOTEK_BINARY): it
# runs the same program on a script that presses the end button. HARDENED
# is 1 when the build took the hardening flags.
set -u
build=$1
headless=$2
hardened=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)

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
empty() { [ ! -s "$1" ]; }
has_symbols() { readelf -S "$1" | grep -q '[.]symtab'; }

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
app_id=$(sed -n 's/^KVZ_APP_ID:STRING=//p' "$build/CMakeCache.txt")
# Every file the install makes, and nothing else.
{
  echo games/kvizotek
  echo libexec/kvizotek/kvizotek
  for name in $shipped; do echo "share/games/kvizotek/$name"; done
  echo share/doc/kvizotek/copyright
  echo share/doc/kvizotek/changelog.gz
  echo share/man/man6/kvizotek.6.gz
  echo share/man/sr/man6/kvizotek.6.gz
  echo "share/applications/$app_id.desktop"
  echo "share/metainfo/$app_id.metainfo.xml"
  for size in 16 24 32 48 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/kvizotek.png"; done
} | sort >"$tmp/files.expected"
(cd "$root" && find . -type f | sed 's|^[.]/||' | sort) >"$tmp/files.installed"
if same "$tmp/files.expected" "$tmp/files.installed"; then pass; else
  diff "$tmp/files.expected" "$tmp/files.installed" >"$tmp/out"
  fail "the installed files are these and in these places"
fi
check "the launcher in games is executable" test -x "$root/games/kvizotek"
for name in $shipped; do
  check "share/games/kvizotek/$name is the built data file" same "$root/share/games/kvizotek/$name" "$build/data/$name"
done
check "a plain install keeps the program's symbols" has_symbols "$root/libexec/kvizotek/kvizotek"
DESTDIR=$tmp/stripped cmake --install "$build" --prefix /usr --strip >/dev/null 2>&1
check "cmake --install --strip strips the program" test ! -e "$tmp/stripped/usr/libexec/kvizotek/kvizotek" -o \
  -z "$(readelf -S "$tmp/stripped/usr/libexec/kvizotek/kvizotek" | grep '[.]symtab')"
rm -rf "$tmp/stripped"

# The copyright file in the machine-readable format, with years; the
# changelog compressed as Debian wants it (no name, no time stamp).
copyright=$root/share/doc/kvizotek/copyright
check "the copyright file is DEP-5" grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright"
check "the copyright file states years" grep -qE '^Copyright: [0-9]{4}' "$copyright"
check "changelog.gz is the repository's changelog" \
  sh -c 'gzip -dc "$1" | cmp -s - "$2"' sh "$root/share/doc/kvizotek/changelog.gz" "$source_dir/changelog"

# The desktop entry and the metainfo, as the validators see them.
desktop=$root/share/applications/$app_id.desktop
desktop-file-validate "$desktop" >"$tmp/out" 2>&1
check "desktop-file-validate: no error, warning or hint" empty "$tmp/out"
for line in 'Name=KVIZOTEK' 'Name[sr]=КВИЗОТЕК' 'Name[sr@latin]=KVIZOTEK' 'Exec=kvizotek' 'Icon=kvizotek' \
            'Categories=Game;'; do
  check "the desktop entry has the line $line" grep -qxF -- "$line" "$desktop"
done
for key in 'Comment' 'Comment[sr]' 'Comment[sr@latin]' 'Keywords' 'Keywords[sr]' 'Keywords[sr@latin]'; do
  check "the desktop entry has $key" grep -qF -- "$key=" "$desktop"
done
metainfo=$root/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >"$tmp/out" 2>&1
check "appstreamcli validate passes the installed metainfo" test $? = 0
for part in "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" '<content_rating type="oars-1.1"/>' \
            '<release version="' '<summary xml:lang="sr">' '<project_license>LicenseRef-KVIZOTEK</project_license>'; do
  check "the metainfo has $part" grep -qF -- "$part" "$metainfo"
done
check "the copyright file states the licence the metainfo names" grep -qx 'License: KVIZOTEK' "$copyright"
# With a web page the metainfo links it and the screenshots the runner made.
cmake -DTEMPLATE="$source_dir/kvizotek.metainfo.xml.in" -DCHANGELOG="$source_dir/changelog" \
  -DOUTPUT="$tmp/with-page.xml" -DAPP_ID="$app_id" -DHOMEPAGE=https://kvizotek.example.org \
  -P "$source_dir/metainfo.cmake" >/dev/null 2>&1
appstreamcli validate --no-net --pedantic "$tmp/with-page.xml" >"$tmp/out" 2>&1
check "appstreamcli validate passes the metainfo with a web page" test $? = 0
check "the metainfo with a web page shows the title screenshot" \
  grep -qF 'https://kvizotek.example.org/screenshots/title.png</image>' "$tmp/with-page.xml"
for shot in title question; do
  check "the runner made the screenshot $shot.png" test -s "$build/packaging/screenshots/$shot.png"
done

# The manual pages render without a warning, each in its language.
for page in man6/kvizotek.6.gz:EXIT sr/man6/kvizotek.6.gz:ИЗЛАЗНИ; do
  file=$root/share/man/${page%%:*}
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l --warnings "$file" >"$tmp/page" 2>"$tmp/err"
  check "man -l renders $file" test $? = 0
  check "man -l gives no warning for $file" empty "$tmp/err"
  check "$file has its exit statuses" grep -q "${page#*:}" "$tmp/page"
done
: >"$tmp/err"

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

# launch [VAR=VALUE...] -- ARGUMENTS...: the launcher with a clean environment
# (no display), within a second.
launch() {
  # The arguments go round once, "--" turning into the launcher's command.
  count=$#
  while [ "$count" -gt 0 ]; do
    argument=$1
    shift
    count=$((count - 1))
    if [ "$argument" = -- ]; then
      # shellcheck disable=SC2086
      set -- "$@" timeout 1 $as_player "$root/games/kvizotek"
    else
      set -- "$@" "$argument"
    fi
  done
  env -i PATH="$PATH" HOME="$home" "$@" >"$tmp/out" 2>"$tmp/err"
}
list_dir=$home/.local/share/kvizotek
files_in_home() { (cd "$home" && find . -type f | sort | tr '\n' ' '); }

# The command line, answered at once and with nothing written.
launch -- --help
check "--help: status 0" test $? = 0
check "--help: the usage" grep -q '^Usage: kvizotek \[OPTION\]' "$tmp/out"
launch -- --version
check "--version: status 0" test $? = 0
check "--version: the version" grep -qx 'kvizotek [0-9.]*' "$tmp/out"
launch -- --no-such-option
check "an unknown option: status 2" test $? = 2
check "an unknown option: named, with the usage" grep -qF "unknown option '--no-such-option'" "$tmp/err"
launch --
status=$?
check "without a display the game ends with status 1 ($status)" test $status = 1
check "without a display the game says so" grep -qF 'there is no display' "$tmp/err"
check "no file in the player's home before a game" test -z "$(files_in_home)"

# A game through the launcher: the list made in the player's directory at
# its first save, nothing else written.
launch KVIZOTEK_BINARY="$headless" -- "$script"
check "a game: status 0" test $? = 0
check "a game: lista.dat is the one file written ($(files_in_home))" \
  test "$(files_in_home)" = "./.local/share/kvizotek/lista.dat "
if [ -d "$list_dir" ]; then
  check "the list's directory is the player's alone" test "$(stat -c %a "$list_dir")" = 700
fi

# The ranking list survives the next game ("PERA", 42 points, as stored).
printf '[Q_O9\r\n' >"$list_dir/lista.dat"
cp "$list_dir/lista.dat" "$tmp/lista.expected"
launch KVIZOTEK_BINARY="$headless" -- "$script"
check "a second game: status 0" test $? = 0
check "the ranking list is kept" same "$list_dir/lista.dat" "$tmp/lista.expected"

# XDG_DATA_HOME, when absolute, holds the list's directory; a launcher
# started through a symbolic link still finds the install tree.
xdg="$tmp/xdg data"
mkdir "$xdg"
[ -n "$as_player" ] && chown 65534:65534 "$xdg"
ln -s "$root/games/kvizotek" "$tmp/kvizotek link"
env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$xdg" KVIZOTEK_BINARY="$headless" \
  $as_player "$tmp/kvizotek link" "$script" >"$tmp/out" 2>"$tmp/err"
check "through a link with XDG_DATA_HOME: status 0" test $? = 0
check "XDG_DATA_HOME holds the list's directory" test -f "$xdg/kvizotek/lista.dat"

rm -f "$list_dir/lista.dat"
launch XDG_DATA_HOME=relative/dir KVIZOTEK_BINARY="$headless" -- "$script"
check "a relative XDG_DATA_HOME is ignored" test -f "$list_dir/lista.dat"

tree_state >"$tmp/tree.after"
check "the install tree is left as it was" same "$tmp/tree.before" "$tmp/tree.after"

# Failures end with status 1 and one line that says what is wrong.
: >"$tmp/a file"
launch XDG_DATA_HOME="$tmp/a file/below" KVIZOTEK_BINARY="$headless" -- "$script"
status=$?
check "an impossible list directory: status 1" test $status = 1
check "an impossible list directory is named" \
  grep -qF "kvizotek: cannot create the directory $tmp/a file/below/kvizotek for the ranking list" "$tmp/err"
launch KVIZOTEK_BINARY="$tmp/no such game" --
status=$?
check "a missing program: status 1" test $status = 1
check "a missing program is named" grep -qF "kvizotek: the game program $tmp/no such game is missing" "$tmp/err"
: >"$tmp/out"
: >"$tmp/err"

# --- the Debian package ------------------------------------------------------
if cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb" >"$tmp/out" 2>"$tmp/err"; then
  pass
  deb=$(ls "$tmp"/deb/kvizotek_*.deb)
  dpkg-deb -c "$deb" >"$tmp/listing"
  awk '$1 !~ /^d/ { sub(/^[.]\/usr\//, "", $6); print $6 }' "$tmp/listing" | sort >"$tmp/contents"
  check "the package holds the installed files" same "$tmp/files.expected" "$tmp/contents"
  check "the package's launcher is executable" grep -q '^-rwxr-xr-x .* ./usr/games/kvizotek$' "$tmp/listing"
  check "the package is compressed with xz" sh -c 'ar t "$1" | grep -qx data.tar.xz' sh "$deb"
  maintainer=$(dpkg-deb -f "$deb" Maintainer)
  check "the maintainer is Name <address> ($maintainer)" expr "$maintainer" : '[^<>]* <[^<>@ ]*@[^<>@ ]*>$' >/dev/null
  depends=$(dpkg-deb -f "$deb" Depends)
  check "the dependencies are versioned, SDL2 among them ($depends)" \
    expr "$depends" : '.*libsdl2-2\.0-0 (>= [0-9.]*)' >/dev/null
  dpkg-deb -x "$deb" "$tmp/unpacked"
  check "the packaged program is stripped" sh -c '! readelf -S "$1" | grep -q "[.]symtab"' sh \
    "$tmp/unpacked/usr/libexec/kvizotek/kvizotek"

  # lintian: no error and no warning; the hardening flags are all there.
  lintian --pedantic -I -E --no-tag-display-limit "$deb" >"$tmp/lintian" 2>&1
  grep -E '^(E|W): ' "$tmp/lintian" >"$tmp/out"
  check "lintian --pedantic: no error or warning" empty "$tmp/out"
  if [ "$hardened" = 1 ]; then
    # hardening-no-fortify-functions is left out: a program built with
    # fortify may still call none of the functions it replaces (Clang at
    # -O3 turns them all into inline code).
    grep -E 'hardening-' "$tmp/lintian" | grep -v 'hardening-no-fortify-functions' >"$tmp/out"
    check "lintian finds the program hardened" empty "$tmp/out"
  fi

  # DEB_BUILD_OPTIONS=nostrip keeps the symbols.
  DEB_BUILD_OPTIONS=nostrip cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/deb-nostrip" >/dev/null 2>&1
  dpkg-deb -x "$(ls "$tmp"/deb-nostrip/kvizotek_*.deb)" "$tmp/unpacked-nostrip"
  check "with nostrip the packaged program keeps its symbols" \
    has_symbols "$tmp/unpacked-nostrip/usr/libexec/kvizotek/kvizotek"

  # The unpacked package's launcher works as it stands.
  root=$tmp/unpacked/usr
  rm -rf "$list_dir"
  launch KVIZOTEK_BINARY="$headless" -- "$script"
  check "the packaged launcher starts the game" test $? = 0
  check "the packaged launcher keeps the list in the player's directory" test -f "$list_dir/lista.dat"
else
  fail "cpack -G DEB"
fi

printf '%d passed, %d failed\n' "$passed" "$failed"
[ "$failed" = 0 ]
