#!/usr/bin/env bash
# The web edition's tests: the labels of every figure kept clear on a surface with wide digits,
# the WebAssembly core against a native build of the same sources under Node, the core's facts
# against the C++ headers and the page's module bundler, then the page in three browser
# engines: Debian's Chromium and Firefox ESR, headless, driven by puppeteer-core (pinned by
# package-lock.json; it uses the system's browsers and downloads none), and WebKitGTK's
# MiniBrowser on Xvfb, driven by WebKitWebDriver. None of them is ever left out.
set -euo pipefail
cd "$(dirname "$0")/.."
# One native build of this tree serves the page's artwork and the tests here (the record, the
# labels' test, the desktop program and its libraries): $DRILL_HOST_BUILD_DIR, configured with
# the tests (scripts/test.sh hands over its build/), or else build-web/host, configured here.
if [[ -z "${DRILL_HOST_BUILD_DIR:-}" ]]; then
    scripts/install-deps.sh test
    cmake -S . -B build-web/host -DDRILL_BUILD_TESTS=ON -DDRILL_BUILD_BENCH=OFF >/dev/null
    export DRILL_HOST_BUILD_DIR=build-web/host
fi
host="$DRILL_HOST_BUILD_DIR"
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

cmake --build "$host" --parallel "${DRILL_JOBS:-6}" --target figure-record wide-digits-test
cmake --build build-web/wasm --parallel "${DRILL_JOBS:-6}" --target figure-record
echo "--- the labels kept clear with narrow and with wide digits"
"$host/tests/web/wide-digits-test"
echo "--- the WebAssembly core against the native build"
node tests/web/core_test.mjs "$host/tests/web/figure-record" build-web/wasm/figure-record.js
echo "--- the core's facts against the headers, and the page's module bundler"
node_tests tests/web/facts_test.mjs tests/web/modules_test.mjs

# The desktop program, whose sheets the page's must match.
cmake --build "$host" --parallel "${DRILL_JOBS:-6}" --target pythagoras-drill
npm ci --no-audit --no-fund --loglevel=error
export DRILL_DESKTOP="$host/window/pythagoras-drill"
# Where the desktop puts every figure's labels, on its own drawing code, for the page's to be
# held to.
mkdir -p build-web/desktop-placements
# shellcheck disable=SC2046 # pkg-config's flags are words
c++ -std=c++20 -O1 -fPIC -I. -Itests tests/web/desktop_placements.cpp \
    "$host/drawing/libdrawing.a" "$host/figure/libfigure.a" "$host/problem/libproblem.a" \
    $(pkg-config --cflags --libs Qt6Gui) -o build-web/desktop-placements/desktop-placements
export DRILL_DESKTOP_PLACEMENTS=build-web/desktop-placements/desktop-placements

# The page's browser tests, written on tests/web/browser.mjs: every file here runs in each
# engine that puppeteer drives.
# Each engine runs whatever the one before it found; the run fails at the end if any did.
browser_tests=(tests/web/page_test.mjs tests/web/sheet_test.mjs tests/web/practice_test.mjs tests/web/bigview_test.mjs)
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
    node_tests tests/web/webkit_test.mjs
) || failed+=(webkit)
echo "--- webkit: $((SECONDS - started)) s"
# The served site: installed, then started with its server gone, through Chromium's own checks
# of an installable app (the DevTools protocol's manifest and installability).
echo "--- the served site in Chromium"
DRILL_BROWSER=chromium node_tests tests/web/site_test.mjs || failed+=(site)
if ((${#failed[@]} > 0)); then
    echo "the page's browser tests failed in: ${failed[*]}" >&2
    exit 1
fi
