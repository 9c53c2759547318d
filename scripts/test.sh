#!/usr/bin/env bash
# Installs what is missing, builds everything warning-free, and runs every
# test: unit, scenario and integration tests (the real program under Xvfb) in
# the normal build, then the Debian package (built twice, which must give the
# same files, and checked with lintian; kept in build/package/), then the unit
# and scenario tests again under AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, then the
# browser build with its test in headless Chromium, then a short run of every
# fuzz target (each its share of FUZZ_SECONDS, side by side). Says how long
# each stage took.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

stage_name=
stage_start=$SECONDS
# stage <name>: ends the stage under way, saying how long it took, and starts the next.
stage() {
    [[ -z "$stage_name" ]] || echo "== $stage_name took $((SECONDS - stage_start)) s"
    stage_name=$1
    stage_start=$SECONDS
    [[ -z "$stage_name" ]] || echo "== $stage_name"
}

stage packages
"$root/scripts/deps.sh" test

stage build
cmake -S "$root" -B "$root/build" -DBRACKENFOLD_WERROR=ON -DBRACKENFOLD_TESTS=ON \
    -DBRACKENFOLD_BENCH=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
stage tests
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

stage package
"$root/tests/integration/with-xvfb.sh" "$root/tests/integration/package_test.sh" "$root" \
    "$root/build/package"

stage sanitizers
cmake -S "$root" -B "$root/build-sanitize" -DBRACKENFOLD_WERROR=ON -DBRACKENFOLD_SANITIZE=ON \
    -DBRACKENFOLD_TESTS=ON -DBRACKENFOLD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -L "unit|scenario|sanitized"

stage web
BRACKENFOLD_WEB_BUILD="$root/build-web" "$root/scripts/web.sh" tests
"$root/tests/browser/run.sh" "$root/build" "$root/build-web" "$root/build/browser-shots"

stage fuzzing
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DBRACKENFOLD_FUZZ=ON \
    -DBRACKENFOLD_TESTS=OFF -DBRACKENFOLD_BENCH=OFF >/dev/null
"$root/fuzz/run.sh" "$root/build-fuzz" "${FUZZ_SECONDS:-120}"
stage ""
echo "== all stages took $SECONDS s"
