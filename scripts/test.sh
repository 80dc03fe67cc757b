#!/bin/sh
# Builds everything and runs the whole test suite: the tests (the format and
# layering checks among them) and the clang-tidy checks, the browser build
# played in headless Chromium, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the quick tests of the builds packagers
# make (GCC and Clang Release, Debian's own flags), then each fuzz target for
# a bounded time. Every build treats warnings as errors. Fails on the first
# failing step.
#   FUZZ_SECONDS   how long each fuzz target runs (default 60)
#   JOBS           parallel build and test jobs (default: the processors)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-60}
"$root/scripts/setup-debian.sh" test

step() { printf '\n=== %s\n' "$*"; }

step "build and tests"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVZ_WERROR=ON -DBUILD_TESTING=ON
cmake --build "$root/build" -j "$jobs"
(cd "$root/build" && ctest -j "$jobs" --output-on-failure)

step "clang-tidy"
run-clang-tidy -p "$root/build" -j "$jobs" -quiet "$root/(src|tools|packaging|tests)/" >"$root/build/clang-tidy.log" 2>&1 || {
  grep -E 'error:|warning:' "$root/build/clang-tidy.log" >&2
  exit 1
}

step "the game in a web browser: build the site, play it in headless Chromium"
"$root/scripts/build-web.sh" "$root/build-web"
"$root/tests/web/run.sh" "$root/build-web"

step "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DKVZ_SANITIZE=ON -DKVZ_WERROR=ON
cmake --build "$root/build-sanitize" -j "$jobs"
(cd "$root/build-sanitize" &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest -j "$jobs" --output-on-failure)

# A build as a packager makes it, free of warnings, and its quick tests: the
# real window (the slow one) and the source checks (the same in every build)
# were run above. Each build has a directory of its own.
packager_build() {  # DIRECTORY CMAKE-ARGUMENTS...
  dir=$1
  shift
  cmake -S "$root" -B "$dir" -DKVZ_WERROR=ON -DBUILD_TESTING=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest -j "$jobs" --output-on-failure -LE 'slow|source')
}
step "GCC Release build and its quick tests"
packager_build "$root/build-gcc-release" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
step "Clang Release build and its quick tests"
packager_build "$root/build-clang-release" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++
step "build with the flags of dpkg-buildflags and its quick tests"
debian_flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
packager_build "$root/build-debian-flags" -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_FLAGS="$(debian_flags CPPFLAGS) $(debian_flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(debian_flags LDFLAGS)"

step "fuzzing, $fuzz_seconds s a target"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKVZ_FUZZ=ON -DKVZ_WITH_SDL=OFF -DKVZ_WERROR=ON
cmake --build "$root/build-fuzz" -j "$jobs"
"$root/fuzz/run-all.sh" "$root/build-fuzz" "$fuzz_seconds"

step "all tests passed"
