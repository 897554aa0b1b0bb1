#!/usr/bin/env bash
# The web edition's tests: the labels of every figure kept clear on a surface with wide digits,
# the WebAssembly core against a native build of the same sources under Node, the core's facts
# against the C++ headers and the one file as the bundle put it together, then the page in three browser
# engines: Debian's Chromium and Firefox ESR, headless, driven by puppeteer-core (pinned by
# package-lock.json; it uses the system's browsers and downloads none), and WebKitGTK's
# MiniBrowser on Xvfb, driven by WebKitWebDriver. None of them is ever left out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
source scripts/xvfb.sh
export NODE_PATH=/usr/share/nodejs

# node_tests FILE...: node's test runner, its report on the terminal; fails, as a failure does,
# when any test was skipped or left to do.
tap="$(mktemp)"
trap 'rm -f "$tap"' EXIT
# Its status is node's, whether or not it is called where a failure does not stop the script.
node_tests() {
    local status=0
    node --test --test-reporter=spec --test-reporter-destination=stdout \
        --test-reporter=tap --test-reporter-destination="$tap" "$@" || status=$?
    local unrun
    unrun="$(grep -E '^ *ok .* # (SKIP|TODO)' "$tap" || true)"
    if [[ -n "$unrun" ]] || ! grep -qE '^# skipped 0$' "$tap" || ! grep -qE '^# todo 0$' "$tap"; then
        echo "skipped or left to do, and a skip is not a pass:" >&2
        echo "${unrun:-  (see the report above)}" >&2
        return 1
    fi
    return "$status"
}

cmake -S web -B build-web/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/native --parallel "${DRILL_JOBS:-6}" --target figure-record wide-digits-test
cmake --build build-web/wasm --parallel "${DRILL_JOBS:-6}" --target figure-record
echo "--- the labels kept clear with narrow and with wide digits"
build-web/native/wide-digits-test
echo "--- the WebAssembly core against the native build"
node tests/web/core_test.mjs build-web/native/figure-record build-web/wasm/figure-record.js
echo "--- the core's facts against the headers, and the one file: its budget, pictures and facts"
node_tests tests/web/facts_test.mjs tests/web/bundle_test.mjs

# The desktop program, whose sheets the page's must match.
cmake --build build-web/host --parallel "${DRILL_JOBS:-6}" --target pythagoras-drill
npm ci --no-audit --no-fund --loglevel=error
export DRILL_DESKTOP=build-web/host/window/pythagoras-drill
# Where the desktop puts every figure's labels, on its own drawing code, for the page's to be
# held to.
mkdir -p build-web/desktop-placements
# shellcheck disable=SC2046 # pkg-config's flags are words
c++ -std=c++20 -O1 -fPIC -I. -Itests tests/web/desktop_placements.cpp \
    build-web/host/drawing/libdrawing.a build-web/host/figure/libfigure.a build-web/host/problem/libproblem.a \
    $(pkg-config --cflags --libs Qt6Gui) -o build-web/desktop-placements/desktop-placements
export DRILL_DESKTOP_PLACEMENTS=build-web/desktop-placements/desktop-placements

# The page's browser tests, written on tests/web/browser.mjs: every file here runs in each
# engine that puppeteer drives.
# Each engine runs whatever the one before it found; the run fails at the end if any did.
browser_tests=(tests/web/page_test.mjs tests/web/sheet_test.mjs tests/web/practice_test.mjs tests/web/bigview_test.mjs
    tests/web/slips_test.mjs tests/web/limits_test.mjs tests/web/loading_test.mjs)
browser_tests+=(tests/web/devices_test.mjs)
failed=()
for engine in chromium firefox; do
    echo "--- the page in $engine, headless"
    started=$SECONDS
    DRILL_BROWSER=$engine node_tests "${browser_tests[@]}" || failed+=("$engine")
    echo "--- $engine: $((SECONDS - started)) s"
done

# WebKit has no puppeteer: its own test file, through the WebDriver client, on an X server.
echo "--- the page in WebKitGTK (MiniBrowser on Xvfb)"
started=$SECONDS
(
    start_xvfb 90 140
    # One after the other, each MiniBrowser on the server alone; all run whatever the first found.
    webkit_status=0
    node_tests tests/web/webkit_test.mjs || webkit_status=1
    node_tests tests/web/slips_webkit_test.mjs || webkit_status=1
    node_tests tests/web/devices_webkit_test.mjs || webkit_status=1
    exit "$webkit_status"
) || failed+=(webkit)
echo "--- webkit: $((SECONDS - started)) s"
# The served site: installed, then started with its server gone, through Chromium's own checks
# of an installable app (the DevTools protocol's manifest and installability).
echo "--- the served site in Chromium"
DRILL_BROWSER=chromium node_tests tests/web/site_test.mjs || failed+=(site)
# The page's start against a minimal page's, and its size, printed: times are not tested (the
# size's budget is, in bundle_test.mjs).
echo "--- the page's benchmark in Chromium"
node bench/web_bench.mjs 15
if ((${#failed[@]} > 0)); then
    echo "the page's browser tests failed in: ${failed[*]}" >&2
    exit 1
fi
