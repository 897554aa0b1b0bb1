#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the ordinary build (build/),
# then once more with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/).
# The clipboard and window tests need a real X server: one is started here on a free display
# and stopped at the end. Set DRILL_SKIP_SANITIZE=1 to run only the ordinary pass; extra
# arguments go to ctest (for example -R Clipboard).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
scripts/install-deps.sh test

source scripts/xvfb.sh
start_xvfb 90 140

BUILD_DIR=build scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=ON -DDRILL_SANITIZE=OFF
(cd build && ctest --output-on-failure --parallel "$(nproc)" "$@")

if [[ "${DRILL_SKIP_SANITIZE:-0}" != 1 ]]; then
    echo "--- the same tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    BUILD_DIR=build-sanitize scripts/build.sh -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=OFF \
        -DDRILL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    (cd build-sanitize && ctest --output-on-failure --parallel "$(nproc)" "$@")
fi
