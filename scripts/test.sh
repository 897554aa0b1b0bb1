#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the ordinary build (build/),
# then once more with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/).
# The clipboard and window tests need a real X server: one is started here on a free display
# and stopped at the end. Between the two passes, the Windows build (scripts/build-windows.sh) runs its
# tests, the portable ZIP and the installer under Wine on the same X server. Set
# DRILL_SKIP_WINDOWS=1 or DRILL_SKIP_SANITIZE=1 to leave either out; extra arguments go to ctest
# (for example -R Clipboard).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
scripts/install-deps.sh test

source scripts/xvfb.sh
start_xvfb 90 140

BUILD_DIR=build scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=ON -DDRILL_SANITIZE=OFF
(cd build && ctest --output-on-failure --parallel "$(nproc)" "$@")
scripts/test-web.sh # the web edition: its core under Node, the page in headless Chromium

if [[ "${DRILL_SKIP_WINDOWS:-0}" != 1 ]]; then
    echo "--- the Windows build under Wine: its tests, the portable ZIP and the installer"
    scripts/build-windows.sh
    trap 'WINEPREFIX="$root/build-windows/build/wine-prefix" wineserver -k 2>/dev/null || true
        kill "$xvfb_pid" 2>/dev/null || true' EXIT
    (cd build-windows/build && ctest --output-on-failure "$@")
fi

if [[ "${DRILL_SKIP_SANITIZE:-0}" != 1 ]]; then
    echo "--- the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    BUILD_DIR=build-sanitize scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=OFF \
        -DDRILL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    (cd build-sanitize && ctest --output-on-failure --parallel "$(nproc)" "$@")
fi
